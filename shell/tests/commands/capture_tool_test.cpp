/*
 * Tests the screenshot capture command in three parts: splitting a user's command text into words,
 * choosing a capture plan from environment variables and the executables on PATH, and running a
 * plan through a runner that logs each launch. ToolFolder builds temporary PATH folders of empty
 * executable scripts, and lookup wraps a map as the environment, so choose_capture_plan sees only
 * what a case sets up. describe_plan flattens the chosen plan or failure into one comparable line.
 * The run tests script FakeRunner's exits, then inspect its EventLog and the output file.
 */
#include "commands/capture/capture_tool.hpp"
#include "capture_fakes.hpp"
#include "scratch_dir.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace fs = std::filesystem;
using namespace markleaf::commands;
using markleaf::testing::EventLog;
using markleaf::testing::exited;
using markleaf::testing::FakeRunner;
using markleaf::testing::ScratchDir;
using ::testing::ElementsAre;

namespace {

using Words = std::vector<std::string>;

// A PATH folder holding stand-ins named like the real tools.
class ToolFolder {
 public:
  // Writes a file holding only a shebang line and gives the owner read, write and execute, so the
  // name exists on PATH as an executable.
  void install(const std::string& name) {
    const auto path = dir_.path() / name;
    std::ofstream(path) << "#!/bin/sh\n";
    fs::permissions(path, fs::perms::owner_all);
  }
  [[nodiscard]] std::string program(const std::string& name) const { return (dir_.path() / name).string(); }
  [[nodiscard]] std::string path() const { return dir_.path().string(); }

 private:
  ScratchDir dir_;
};

// The map is moved into the returned function, so the lookup outlives the caller's map; a name
// absent from the map answers nullopt, which is not the same as a variable set to empty text.
EnvironmentLookup lookup(std::map<std::string, std::string> variables) {
  return [variables = std::move(variables)](const std::string& name) -> std::optional<std::string> {
    const auto found = variables.find(name);
    return found == variables.end() ? std::nullopt : std::optional(found->second);
  };
}

// Region words are cut to their file name and joined to the capture words by '| ', so expectations
// don't depend on the temporary folder; region {"/tmp/x/slurp"} with capture {"/tmp/x/grim", "-g",
// "{region}", "{file}"} gives "slurp | grim -g {region} {file}".
std::string describe_plan(const std::variant<CapturePlan, LaunchFailure>& chosen) {
  if (const auto* failure = std::get_if<LaunchFailure>(&chosen)) return "fails: " + failure->message;
  const auto& plan = std::get<CapturePlan>(chosen);
  std::string text;
  for (const auto& word : plan.region_argv) text += fs::path(word).filename().string() + " ";
  if (!plan.region_argv.empty()) text += "| ";
  for (const auto& word : plan.capture_argv) text += (word.starts_with('/') ? fs::path(word).filename().string() : word) + " ";
  text.pop_back();
  return text;
}

}  // namespace

// The cases expect quotes to group and vanish, a backslash to keep the next character, runs of
// spaces to split words, '' to give an empty word, and '$' and ';' to stay literal; an open quote
// or a final backslash gives nullopt.
TEST(CaptureTool, SplitsTheUserCommandLikeShellWordsWithoutAShell) {
  const std::pair<std::string, std::optional<Words>> cases[] = {
      {"tool -a  {file}", Words{"tool", "-a", "{file}"}},
      {"'/opt/my tool' --out=\"{file}\" x\\ y", Words{"/opt/my tool", "--out={file}", "x y"}},
      {"a \"q\\\"uote\" '' $HOME;rm", Words{"a", "q\"uote", "", "$HOME;rm"}},
      {"  ", Words{}},
      {"tool 'open", std::nullopt},
      {"tool \"open", std::nullopt},
      {"tool \\", std::nullopt},
  };
  for (const auto& [text, words] : cases) EXPECT_EQ(split_command_line(text), words) << text;
}

// The cases expect a non-blank MARKLEAF_CAPTURE_COMMAND to win over PATH, gaining a trailing
// {file} only when its text has none, while a blank one falls back to PATH. The fallback follows a
// fixed preference list, not PATH folder order, and a Wayland session without its needed tools
// fails with the system's not-found reason rather than using import.
TEST(CaptureTool, ChoosesTheUserCommandOrTheDesktopsToolFromPath) {
  ToolFolder all;
  for (const char* tool : {"gnome-screenshot", "spectacle", "grim", "slurp", "maim", "import"}) all.install(tool);
  ToolFolder x11_only;
  x11_only.install("import");
  ToolFolder grim_without_slurp;
  grim_without_slurp.install("grim");
  ScratchDir empty;

  struct Case {
    std::map<std::string, std::string> variables;
    std::string plan;
  };
  const Case cases[] = {
      {{{"MARKLEAF_CAPTURE_COMMAND", "shoot --region"}, {"PATH", all.path()}}, "shoot --region {file}"},
      {{{"MARKLEAF_CAPTURE_COMMAND", "shoot -o {file}.tmp"}}, "shoot -o {file}.tmp"},
      {{{"MARKLEAF_CAPTURE_COMMAND", "shoot 'x"}},
       "fails: MARKLEAF_CAPTURE_COMMAND has an unclosed quote or a trailing backslash"},
      {{{"MARKLEAF_CAPTURE_COMMAND", " "}, {"PATH", all.path()}, {"XDG_CURRENT_DESKTOP", "ubuntu:GNOME"}},
       "gnome-screenshot -a -f {file}"},
      {{{"PATH", all.path()}, {"XDG_CURRENT_DESKTOP", "KDE"}, {"WAYLAND_DISPLAY", "wayland-0"}},
       "spectacle -r -b -n -o {file}"},
      {{{"PATH", all.path()}, {"XDG_CURRENT_DESKTOP", "sway"}, {"WAYLAND_DISPLAY", "wayland-1"}},
       "gnome-screenshot -a -f {file}"},
      {{{"PATH", x11_only.path() + ":" + all.path()}}, "gnome-screenshot -a -f {file}"},  // list order, not PATH order
      {{{"PATH", x11_only.path()}}, "import {file}"},
      {{{"PATH", grim_without_slurp.path()}, {"WAYLAND_DISPLAY", "wayland-1"}},
       "fails: No such file or directory (os error 2)"},
      {{{"PATH", x11_only.path()}, {"XDG_SESSION_TYPE", "wayland"}}, "fails: No such file or directory (os error 2)"},
      {{{"PATH", ":" + empty.path().string()}}, "fails: No such file or directory (os error 2)"},
  };
  for (const auto& c : cases) EXPECT_EQ(describe_plan(choose_capture_plan(lookup(c.variables))), c.plan) << c.plan;

  // With only grim and slurp on PATH under Wayland, slurp becomes a region picker whose answer
  // fills {region}.
  ToolFolder wlroots;
  wlroots.install("grim");
  wlroots.install("slurp");
  EXPECT_EQ(describe_plan(choose_capture_plan(lookup({{"PATH", wlroots.path()}, {"WAYLAND_DISPLAY", "w"}}))),
            "slurp | grim -g {region} {file}");
  ToolFolder maim;
  maim.install("maim");
  maim.install("import");
  EXPECT_EQ(describe_plan(choose_capture_plan(lookup({{"PATH", maim.path()}, {"DISPLAY", ":1"}}))), "maim -s {file}");
}

// The picker's output, without its newline, becomes grim's region argument; a picker failure that
// reports a cancelled selection ends as status 0 without starting grim, and any other picker
// failure keeps its own status.
TEST(CaptureTool, RegionPickerFeedsTheCaptureAndItsCancelIsACancel) {
  const CapturePlan plan{"grim", {"slurp"}, {"grim", "-g", "{region}", "{file}"}, "cancel", true};
  {
    EventLog log;
    FakeRunner runner(log, [](const ProcessRequest& r) {
      EXPECT_TRUE(r.capture_output);
      return r.argv[0] == "slurp" ? exited(0, "", "10,20 300x400\n") : exited(0);
    });
    const auto result = run_capture_plan(runner, plan, "/t/a.png");
    EXPECT_TRUE(std::get<ProcessFinished>(result).status.success());
    EXPECT_THAT(log.events(), ElementsAre("run slurp", "run grim -g 10,20 300x400 /t/a.png"));
  }
  {
    EventLog log;
    FakeRunner runner(log, [](const ProcessRequest&) { return exited(1, "selection cancelled\n"); });
    EXPECT_EQ(std::get<ProcessFinished>(run_capture_plan(runner, plan, "/t/a.png")).status, ExitStatus::exited(0));
    EXPECT_THAT(log.events(), ElementsAre("run slurp"));
  }
  {
    EventLog log;
    FakeRunner runner(log, [](const ProcessRequest&) { return exited(1, "failed to connect to display\n"); });
    // Same exit code 1, but the message reports no cancel, so it passes through as a failure.
    EXPECT_EQ(std::get<ProcessFinished>(run_capture_plan(runner, plan, "/t/a.png")).status, ExitStatus::exited(1));
  }
}

TEST(CaptureTool, AToolThatFailsOnEscapeIsReadAsACancelAndLeavesNoFile) {
  ScratchDir temp;
  const fs::path file = temp.path() / "shot.png";
  const CapturePlan plan{"maim", {}, {"maim", "-s", "{file}"}, "cancel", true};
  EventLog log;
  // The runner writes a partial file before reporting a cancel; the cancel is read as success and
  // the partial file is deleted.
  FakeRunner runner(log, [&](const ProcessRequest&) {
    std::ofstream(file) << "partial";
    return exited(1, "Selection was cancelled by keystroke or right-click.\n");
  });
  EXPECT_EQ(std::get<ProcessFinished>(run_capture_plan(runner, plan, file)).status, ExitStatus::exited(0));
  EXPECT_FALSE(fs::exists(file));

  // A known tool's empty file is nothing captured; a user's command keeps it.
  FakeRunner empty_writer(log, [&](const ProcessRequest&) {
    // The brace-initialized temporary creates or truncates the file to zero bytes and closes it at
    // once.
    std::ofstream{file};
    return exited(0);
  });
  EXPECT_TRUE(std::get<ProcessFinished>(run_capture_plan(empty_writer, plan, file)).status.success());
  EXPECT_FALSE(fs::exists(file));
  // Differs from plan in name, command, an empty fourth field and a false final flag; after the
  // same empty write, its file stays.
  const CapturePlan user{"user", {}, {"shoot", "{file}"}, {}, false};
  EXPECT_TRUE(std::get<ProcessFinished>(run_capture_plan(empty_writer, user, file)).status.success());
  EXPECT_TRUE(fs::exists(file));
}
