/*
 * Picks and runs an interactive region-capture command. choose_capture_plan tries the user's
 * MARKLEAF_CAPTURE_COMMAND first, split by split_command_line. Failing that, it walks the
 * known_tools table, locating each program on PATH with find_program and turning it into a
 * CapturePlan through plan_for. run_capture_plan then runs the optional region picker, fills in
 * the placeholders, runs the capture and folds each tool's way of reporting a cancel into exit
 * code 0 with no file. The environment is read anew on every call through the lookup passed in,
 * and nothing is kept between calls.
 */
#include "commands/capture/capture_tool.hpp"

#include "commands/system_error.hpp"
#include "commands/text/utf8.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <utility>

namespace markleaf::commands {
namespace {

// The placeholders are replaced inside arguments, not matched as whole words, so "--out={file}"
// works as well as a bare "{file}".
constexpr std::string_view file_placeholder = "{file}";
constexpr std::string_view region_placeholder = "{region}";
// Used only when PATH is unset; a PATH that is set but empty searches no folder at all.
constexpr std::string_view default_search_path = "/usr/local/bin:/usr/bin:/bin";

// Only these three count as separators; a carriage return or other whitespace stays part of a
// word.
[[nodiscard]] bool is_blank(char c) noexcept { return c == ' ' || c == '\t' || c == '\n'; }

void replace_all(std::string& text, std::string_view from, std::string_view to) {
  // Searching resumes after the inserted text. A replacement that itself contains the placeholder,
  // such as a path with "{file}" in it, is therefore not expanded again, and the loop ends.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// The cast through unsigned char keeps std::tolower's argument in its defined range for bytes
// above 127.
[[nodiscard]] std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Only the haystack is lowered, so `word` must already be lower case. An empty word never matches,
// which is how an empty cancel_word turns cancel detection off.
[[nodiscard]] bool contains_word(const std::string& haystack, std::string_view word) {
  return !word.empty() && lower(haystack).find(word) != std::string::npos;
}

// Compares each separator-delimited entry case-insensitively with `wanted`, which must be lower
// case: "ubuntu:GNOME" holds "gnome".
[[nodiscard]] bool has_element(std::string_view list, std::string_view wanted, char separator) {
  while (!list.empty()) {
    const auto end = list.find(separator);
    if (lower(std::string(list.substr(0, end))) == wanted) return true;
    if (end == std::string_view::npos) break;
    list.remove_prefix(end + 1);
  }
  return false;
}

// Appends "{file}" when no word mentions it: "mytool --out" becomes "mytool --out {file}". The
// plan has no region picker, no cancel word and no empty-file rule, so the command's exit code and
// file are taken as they are.
[[nodiscard]] CapturePlan user_plan(std::vector<std::string> words) {
  const bool has_placeholder = std::any_of(words.begin(), words.end(), [](const std::string& word) {
    return word.find(file_placeholder) != std::string::npos;
  });
  if (!has_placeholder) words.emplace_back(file_placeholder);
  return CapturePlan{std::string(capture_command_variable), {}, std::move(words), {}, false};
}

// The desktops' tools in the order they are tried; `preferred_on` puts a tool
// first on its own desktop.
struct KnownTool {
  std::string_view name;
  std::string_view preferred_on;  // lower-case XDG_CURRENT_DESKTOP entry
  bool wayland_only;
  bool x11_only;
};

// Order matters: in the second pass of installed_tool_plan, the first installed tool that suits
// the session wins.
constexpr KnownTool known_tools[] = {
    {"gnome-screenshot", "gnome", false, false},
    {"spectacle", "kde", false, false},
    {"grim", "", true, false},
    {"maim", "", false, true},
    {"import", "", false, true},
};

// Answers nothing when the tool, or for grim its slurp helper, is not on the search path, so the
// caller moves on to the next tool. argv[0] is the found full path, not the bare name.
[[nodiscard]] std::optional<CapturePlan> plan_for(std::string_view tool, std::string_view search_path) {
  const auto found = find_program(tool, search_path);
  if (!found) return std::nullopt;
  const std::string program = found->string();
  const std::string file(file_placeholder);
  if (tool == "gnome-screenshot") return CapturePlan{program, {}, {program, "-a", "-f", file}, "cancel", true};
  if (tool == "spectacle") {
    return CapturePlan{program, {}, {program, "-r", "-b", "-n", "-o", file}, "cancel", true};
  }
  if (tool == "grim") {
    // grim captures a given region only; slurp lets the user draw it.
    const auto slurp = find_program("slurp", search_path);
    if (!slurp) return std::nullopt;
    return CapturePlan{program, {slurp->string()}, {program, "-g", std::string(region_placeholder), file},
                       "cancel", true};
  }
  if (tool == "maim") return CapturePlan{program, {}, {program, "-s", file}, "cancel", true};
  // Only "import" reaches here. With no cancel word its exit code is taken as is, but an empty
  // file still counts as a cancel.
  return CapturePlan{program, {}, {program, file}, {}, true};
}

// A child ended by a signal is never a cancel, so a crashed or killed tool is reported as a
// failure. With an empty cancel_word, contains_word is false and no failed exit counts as a
// cancel.
[[nodiscard]] bool is_cancel(const CapturePlan& plan, const ProcessFinished& finished) {
  return !finished.status.success() && finished.status.signal == 0 &&
         contains_word(finished.standard_error, plan.cancel_word);
}

[[nodiscard]] bool is_empty_file(const std::filesystem::path& file) {
  struct stat status {};
  // lstat, not stat: a link at the path is not a regular file, so it is never taken for an empty
  // capture.
  return ::lstat(file.c_str(), &status) == 0 && S_ISREG(status.st_mode) && status.st_size == 0;
}

// The shape the caller reads as a cancel: exit 0, no output, and no file left at the path.
[[nodiscard]] ProcessResult cancelled() { return ProcessFinished{ExitStatus::exited(0), {}, {}}; }

}  // namespace

std::optional<std::vector<std::string>> split_command_line(std::string_view text) {
  enum class Quote { none, single, double_ };
  std::vector<std::string> words;
  std::string word;
  bool in_word = false;
  Quote quote = Quote::none;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    switch (quote) {
      case Quote::single:
        if (c == '\'') quote = Quote::none;
        else word += c;
        break;
      case Quote::double_:
        if (c == '"') {
          quote = Quote::none;
        } else if (c == '\\' && i + 1 < text.size() && (text[i + 1] == '"' || text[i + 1] == '\\')) {
          word += text[++i];
        } else {
          word += c;
        }
        break;
      case Quote::none:
        if (is_blank(c)) {
          if (in_word) words.push_back(std::exchange(word, {}));
          in_word = false;
          break;
        }
        in_word = true;
        if (c == '\'') {
          quote = Quote::single;
        } else if (c == '"') {
          quote = Quote::double_;
        } else if (c == '\\') {
          // A backslash as the last character has nothing to escape and makes the whole line
          // invalid.
          if (++i == text.size()) return std::nullopt;
          word += text[i];
        } else {
          word += c;
        }
        break;
    }
  }
  // An unclosed quote fails the whole split instead of closing silently at the end.
  if (quote != Quote::none) return std::nullopt;
  if (in_word) words.push_back(std::move(word));
  return words;
}

// Checks each PATH entry in order and returns the first hit. stat follows links, so a link to an
// executable counts, and access checks execute permission. Example: "/usr/bin::/bin" tries
// /usr/bin, skips the empty entry, then tries /bin.
std::optional<std::filesystem::path> find_program(std::string_view name, std::string_view search_path) {
  if (name.empty()) return std::nullopt;
  while (true) {
    const auto end = search_path.find(':');
    const std::string_view folder = search_path.substr(0, end);
    if (!folder.empty()) {
      const std::filesystem::path candidate = std::filesystem::path(folder) / name;
      struct stat status {};
      if (::stat(candidate.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
          ::access(candidate.c_str(), X_OK) == 0) {
        return candidate;
      }
    }
    if (end == std::string_view::npos) return std::nullopt;
    search_path.remove_prefix(end + 1);
  }
}

std::optional<std::variant<CapturePlan, LaunchFailure>> user_capture_plan(const EnvironmentLookup& variable) {
  const auto command = variable(std::string(capture_command_variable));
  if (!command) return std::nullopt;
  const auto words = split_command_line(*command);
  // A set variable that fails to split is an error and does not fall back to the installed tools;
  // only an unset or all-blank one falls back.
  if (!words) {
    return LaunchFailure{std::string(capture_command_variable) + " has an unclosed quote or a trailing backslash"};
  }
  if (words->empty()) return std::nullopt;
  return user_plan(*words);
}

bool is_wayland_session(const EnvironmentLookup& variable) {
  // Either sign is enough: a non-empty WAYLAND_DISPLAY, or an XDG_SESSION_TYPE of exactly
  // "wayland".
  return !variable("WAYLAND_DISPLAY").value_or("").empty() || variable("XDG_SESSION_TYPE").value_or("") == "wayland";
}

std::optional<CapturePlan> installed_tool_plan(const EnvironmentLookup& variable) {
  const std::string search_path = variable("PATH").value_or(std::string(default_search_path));
  const std::string desktops = variable("XDG_CURRENT_DESKTOP").value_or("");
  const bool wayland = is_wayland_session(variable);

  // First pass: only tools whose preferred_on entry appears in XDG_CURRENT_DESKTOP, with the
  // session type not checked. A preferred tool that is missing is simply met again in the second
  // pass.
  for (const auto& tool : known_tools) {
    if (tool.preferred_on.empty() || !has_element(desktops, tool.preferred_on, ':')) continue;
    if (auto plan = plan_for(tool.name, search_path)) return plan;
  }
  // Second pass: every tool the session allows, so on Wayland maim and import are skipped and on
  // X11 grim is.
  for (const auto& tool : known_tools) {
    if ((tool.wayland_only && !wayland) || (tool.x11_only && wayland)) continue;
    if (auto plan = plan_for(tool.name, search_path)) return plan;
  }
  return std::nullopt;
}

std::variant<CapturePlan, LaunchFailure> choose_capture_plan(const EnvironmentLookup& variable) {
  if (auto user = user_capture_plan(variable)) return *std::move(user);
  if (auto tool = installed_tool_plan(variable)) return *std::move(tool);
  // Finding no tool reads as a missing program (ENOENT), and that text becomes the LaunchFailure
  // message.
  return LaunchFailure{system_error_text(ENOENT)};
}

ProcessResult run_capture_plan(ProcessRunner& runner, const CapturePlan& plan,
                               const std::filesystem::path& file) {
  std::string region;
  // The picker's output is captured because it is the region. A launch failure or a failed exit
  // that is not a cancel is passed back as is, so the caller reports that step.
  if (!plan.region_argv.empty()) {
    auto picked = runner.run({plan.region_argv, true});
    auto* finished = std::get_if<ProcessFinished>(&picked);
    if (finished == nullptr) return picked;
    if (is_cancel(plan, *finished)) return cancelled();
    if (!finished->status.success()) return picked;
    region = std::string(trim_unicode_space(finished->standard_output));
    // A picker that exits cleanly but prints only whitespace has picked nothing.
    if (region.empty()) return cancelled();
  }

  std::vector<std::string> argv = plan.capture_argv;
  for (auto& word : argv) {
    replace_all(word, file_placeholder, file.string());
    replace_all(word, region_placeholder, region);
  }
  // Output is captured only when a cancel word must be looked for in standard error; otherwise the
  // tool inherits the streams.
  auto result = runner.run({std::move(argv), !plan.cancel_word.empty()});
  const auto* finished = std::get_if<ProcessFinished>(&result);
  if (finished == nullptr) return result;
  std::error_code ignored;
  if (is_cancel(plan, *finished)) {
    std::filesystem::remove(file, ignored);  // a half-written file is no capture
    return cancelled();
  }
  // Applies to known tools only. A failed exit skips this test, so its status reaches the caller.
  if (plan.empty_file_is_cancel && finished->status.success() && is_empty_file(file)) {
    std::filesystem::remove(file, ignored);
    return cancelled();
  }
  return result;
}

}  // namespace markleaf::commands
