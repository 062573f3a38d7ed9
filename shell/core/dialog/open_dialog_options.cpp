/*
 * Turns the JSON `options` record of the open-dialog command into an OpenDialogOptions. Small
 * readers each check one member's type and write it into the struct, answering an error text
 * instead of throwing. parse_open_dialog_options runs them all and answers either the first error,
 * in a fixed member order, or the filled struct.
 */
#include "dialog/open_dialog_options.hpp"

#include "bridge/arg_decoding.hpp"

namespace markleaf::dialog {
namespace {

using nlohmann::json;

// Each reader returns an error description, or nothing when `out` was filled
// (or the member was absent).
std::optional<std::string> read_text(const json& record, const char* key, std::optional<std::string>& out) {
  const auto it = record.find(key);
  if (it == record.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) return std::string(key) + ": " + bridge::invalid_type(*it, "a string");
  out = it->get<std::string>();
  return std::nullopt;
}

std::optional<std::string> read_flag(const json& record, const char* key, bool& out) {
  const auto it = record.find(key);
  if (it == record.end() || it->is_null()) return std::nullopt;
  if (!it->is_boolean()) return std::string(key) + ": " + bridge::invalid_type(*it, "a boolean");
  out = it->get<bool>();
  return std::nullopt;
}

// A filter must be a map with a string `name` and an array `extensions` of strings; a `name` of
// the wrong type is reported as missing. For example {"name": "Images", "extensions": ["png",
// "jpg"]} gives a FileFilter with two extensions.
std::variant<FileFilter, std::string> read_filter(const json& entry) {
  if (!entry.is_object()) return "filters: " + bridge::invalid_type(entry, "a map");
  const auto name = entry.find("name");
  if (name == entry.end() || !name->is_string()) return std::string("filters: missing field `name`");
  const auto extensions = entry.find("extensions");
  if (extensions == entry.end() || !extensions->is_array())
    return std::string("filters: missing field `extensions`");
  FileFilter filter{name->get<std::string>(), {}};
  for (const json& extension : *extensions) {
    if (!extension.is_string()) return "filters: " + bridge::invalid_type(extension, "a string");
    filter.extensions.push_back(extension.get<std::string>());
  }
  return filter;
}

std::optional<std::string> read_filters(const json& record, std::vector<FileFilter>& out) {
  const auto it = record.find("filters");
  if (it == record.end() || it->is_null()) return std::nullopt;
  if (!it->is_array()) return "filters: " + bridge::invalid_type(*it, "a sequence");
  // Stops at the first bad entry. Filters read before it stay in `out`, but the caller then
  // answers only the error.
  for (const json& entry : *it) {
    auto filter = read_filter(entry);
    if (auto* error = std::get_if<std::string>(&filter)) return *error;
    out.push_back(std::move(std::get<FileFilter>(filter)));
  }
  return std::nullopt;
}

}  // namespace

std::variant<OpenDialogOptions, std::string> parse_open_dialog_options(const json& record) {
  if (!record.is_object()) return bridge::invalid_type(record, "a map");
  OpenDialogOptions options;
  // The braced list runs every reader, left to right, before the loop looks at any result, so
  // valid members are written even after an earlier failure. The loop then answers the first error
  // in this order, e.g. a bad `title` is reported rather than a bad `filters`.
  for (auto error : {read_text(record, "title", options.title), read_text(record, "defaultPath", options.default_path),
                     read_flag(record, "directory", options.directory), read_flag(record, "multiple", options.multiple),
                     read_filters(record, options.filters), read_flag(record, "recursive", options.recursive),
                     read_flag(record, "canCreateDirectories", options.can_create_directories)})
    if (error) return *error;
  return options;
}

}  // namespace markleaf::dialog
