/*
 * Converts window records to and from a JSON object keyed by window label, and reads or replaces
 * the file that holds it. Parsing is lenient per record: a malformed or partial record is skipped
 * while the others are kept. Serialising uses ordered_json so the members come out in the order
 * they are written, and writing goes through replace_file.
 */
#include "window_state/window_state_file.hpp"

#include "commands/files/whole_file.hpp"

#include <nlohmann/json.hpp>

#include <limits>
#include <optional>

namespace markleaf::window_state {
namespace {

using nlohmann::json;
using ordered_json = nlohmann::ordered_json;

// Accepts only integer JSON numbers that fit Int; width 4294967296 or x -2147483649 fails the
// record rather than wrapping.
template <typename Int>
bool read_int(const json& record, const char* key, Int& out) {
  const auto it = record.find(key);
  if (it == record.end() || !it->is_number_integer()) return false;
  // Unsigned JSON numbers are range-checked in unsigned 64 bits, so values above the int64 maximum
  // are refused rather than turned negative.
  if (it->is_number_unsigned()) {
    const auto value = it->get<std::uint64_t>();
    if (value > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) return false;
    out = static_cast<Int>(value);
    return true;
  }
  const auto value = it->get<std::int64_t>();
  if (value < static_cast<std::int64_t>(std::numeric_limits<Int>::min()) ||
      value > static_cast<std::int64_t>(std::numeric_limits<Int>::max()))
    return false;
  out = static_cast<Int>(value);
  return true;
}

bool read_bool(const json& record, const char* key, bool& out) {
  const auto it = record.find(key);
  if (it == record.end() || !it->is_boolean()) return false;
  out = it->get<bool>();
  return true;
}

std::optional<WindowRecord> read_record(const json& value) {
  if (!value.is_object()) return std::nullopt;
  WindowRecord r;
  // All ten members must be present and of the right type; && stops at the first failure and the
  // partly filled r is thrown away.
  const bool complete = read_int(value, "width", r.width) && read_int(value, "height", r.height) &&
                        read_int(value, "x", r.x) && read_int(value, "y", r.y) &&
                        read_int(value, "prev_x", r.prev_x) && read_int(value, "prev_y", r.prev_y) &&
                        read_bool(value, "maximized", r.maximized) && read_bool(value, "visible", r.visible) &&
                        read_bool(value, "decorated", r.decorated) && read_bool(value, "fullscreen", r.fullscreen);
  if (!complete) return std::nullopt;
  return r;
}

}  // namespace

WindowRecords parse_window_state(std::string_view text) {
  // With exceptions off, bad JSON yields a discarded value, which is not an object, so an empty
  // map results.
  const json document = json::parse(text, nullptr, /*allow_exceptions=*/false);
  WindowRecords records;
  if (!document.is_object()) return records;
  for (const auto& [label, value] : document.items())
    if (auto record = read_record(value)) records.emplace(label, *record);
  return records;
}

std::string serialize_window_state(const WindowRecords& records) {
  ordered_json document = ordered_json::object();
  for (const auto& [label, r] : records) {
    ordered_json record;
    record["width"] = r.width;
    record["height"] = r.height;
    record["x"] = r.x;
    record["y"] = r.y;
    record["prev_x"] = r.prev_x;
    record["prev_y"] = r.prev_y;
    record["maximized"] = r.maximized;
    record["visible"] = r.visible;
    record["decorated"] = r.decorated;
    record["fullscreen"] = r.fullscreen;
    document[label] = std::move(record);
  }
  return document.dump(2);
}

WindowRecords read_window_state_file(const std::filesystem::path& file) {
  // Read before the window exists: a pipe or a directory at the name must not
  // hold up or end the start. A real file is a few hundred bytes.
  constexpr std::size_t max_bytes = 1024 * 1024;
  const auto text = commands::read_whole_file(file, /*follow_links=*/true, max_bytes);
  // Any other alternative of the read result means the read failed, and gives no records.
  if (const auto* contents = std::get_if<std::string>(&text)) return parse_window_state(*contents);
  return {};
}

bool write_window_state_file(const std::filesystem::path& file, const WindowRecords& records) {
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  // Without the folder the replace cannot succeed, so failure is reported early.
  if (error) return false;
  // Replaced, never opened in place: a pipe at the name would block the exit.
  const std::string text = serialize_window_state(records);
  // A result of 0 from replace_file means success; the string's characters are passed unchanged as
  // bytes.
  return commands::replace_file(file, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())) == 0;
}

}  // namespace markleaf::window_state
