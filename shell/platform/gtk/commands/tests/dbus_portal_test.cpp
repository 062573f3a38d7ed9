// The portal client against a stand-in portal service on a private session
// bus: the call it makes, and how each of the portal's answers comes back.

#include "dbus_screenshot_portal.hpp"
#include "scratch_dir.hpp"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <string>

namespace fs = std::filesystem;
using namespace markleaf::commands;
using markleaf::gtk::DbusScreenshotPortal;
using markleaf::testing::ScratchDir;

namespace {

// A child process whose first stdout lines the test reads; ended with the scope.
class Child {
 public:
  // Stdout is always piped so that line() can read it, and the caller's flags are added to that.
  // Each env entry overrides the inherited value. If the spawn fails, process_ stays null, and
  // every later line() returns an empty string instead of blocking.
  Child(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env = {},
        GSubprocessFlags extra = G_SUBPROCESS_FLAGS_NONE) {
    GSubprocessLauncher* launcher =
        g_subprocess_launcher_new(static_cast<GSubprocessFlags>(G_SUBPROCESS_FLAGS_STDOUT_PIPE | extra));
    for (const auto& [name, value] : env) g_subprocess_launcher_setenv(launcher, name.c_str(), value.c_str(), TRUE);
    std::vector<const char*> args;
    for (const auto& word : argv) args.push_back(word.c_str());
    // spawnv needs a null-terminated argv. The c_str pointers stay valid because `argv` outlives
    // the call.
    args.push_back(nullptr);
    process_ = g_subprocess_launcher_spawnv(launcher, args.data(), nullptr);
    g_object_unref(launcher);
    if (process_ != nullptr) out_ = g_data_input_stream_new(g_subprocess_get_stdout_pipe(process_));
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  // The child is force-exited and then waited for, so no process outlives the test scope. Either
  // pointer may be null after a failed spawn.
  ~Child() {
    if (out_ != nullptr) g_object_unref(out_);
    if (process_ != nullptr) {
      g_subprocess_force_exit(process_);
      g_subprocess_wait(process_, nullptr, nullptr);
      g_object_unref(process_);
    }
  }
  std::string line() {
    if (out_ == nullptr) return {};
    char* text = g_data_input_stream_read_line(out_, nullptr, nullptr, nullptr);
    std::string read = text != nullptr ? text : "";
    g_free(text);
    return read;
  }

 private:
  GSubprocess* process_ = nullptr;
  GDataInputStream* out_ = nullptr;
};

// A session bus of our own: nothing on it but what the test starts.
class PrivateBus {
 public:
  // Members initialise in declaration order: dir_, config_, daemon_, address_. So the scratch
  // directory exists before the config is written into it, and the daemon is running before its
  // first stdout line, the printed bus address, is read. Reordering the fields below would break
  // this.
  PrivateBus()
      : config_(write_config(dir_.path())),
        // Its stderr only ever says it may not raise its file limit here.
        daemon_({"dbus-daemon", "--config-file=" + config_.string(), "--nofork", "--print-address"}, {},
                G_SUBPROCESS_FLAGS_STDERR_SILENCE),
        address_(daemon_.line()) {}
  [[nodiscard]] const std::string& address() const { return address_; }
  [[nodiscard]] const fs::path& dir() const { return dir_.path(); }

 private:
  static fs::path write_config(const fs::path& dir) {
    const auto path = dir / "bus.conf";
    std::ofstream(path) << "<busconfig><type>session</type><listen>unix:dir=" << dir.string()
                        << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                           "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                           "<allow own=\"*\"/></policy></busconfig>\n";
    return path;
  }
  ScratchDir dir_;
  fs::path config_;
  Child daemon_;
  std::string address_;
};

// Only the names in `values` are answered; any other name gives nullopt. An empty map therefore
// behaves as an empty environment.
EnvironmentLookup variables(std::map<std::string, std::string> values) {
  return [values = std::move(values)](const std::string& name) -> std::optional<std::string> {
    const auto found = values.find(name);
    return found == values.end() ? std::nullopt : std::optional(found->second);
  };
}

// Flattens the answer so a case can be compared as one string. For example,
// PortalFailure{reached=false, reason="x"} becomes "not reached: x".
std::string describe(const PortalAnswer& answer) {
  if (const auto* picture = std::get_if<PortalPicture>(&answer)) return "picture " + picture->uri;
  if (std::holds_alternative<PortalCancelled>(answer)) return "cancelled";
  const auto& failure = std::get<PortalFailure>(answer);
  return std::string(failure.reached ? "failed: " : "not reached: ") + failure.reason;
}

}  // namespace

TEST(DbusScreenshotPortal, AsksInteractivelyAndReadsEachAnswerFromTheResponseSignal) {
  PrivateBus bus;
  ASSERT_FALSE(bus.address().empty());
  const fs::path state = bus.dir() / "portal";
  fs::create_directory(state);
  std::ofstream(state / "shot.png") << "png";
  Child portal({"/usr/bin/python3", PORTAL_STAND_IN, state.string()}, {{"DBUS_SESSION_BUS_ADDRESS", bus.address()}});
  ASSERT_EQ(portal.line(), "ready");
  const auto env = variables({{"DBUS_SESSION_BUS_ADDRESS", bus.address()}});

  const std::pair<std::string, std::string> cases[] = {
      {"png", "picture file://" + (state / "pictures" / "Screenshot%201.png").string()},
      {"cancel", "cancelled"},
      {"fail", "failed: the desktop could not take the screenshot (response 2)"},
      {"vanish", "failed: the desktop portal stopped before answering"},
  };
  for (const auto& [mode, answer] : cases) {
    std::ofstream(state / "mode") << mode;
    DbusScreenshotPortal client(env);  // one per capture, as the command makes them
    EXPECT_EQ(client.screenshot_version(), 2u) << mode;
    EXPECT_EQ(describe(client.take_screenshot("x11:1a00007")), answer) << mode;
  }
  EXPECT_TRUE(fs::exists(state / "pictures" / "Screenshot 1.png"));

  std::ifstream calls(state / "calls");
  std::string line;
  int count = 0;
  while (std::getline(calls, line)) {
    const auto call = nlohmann::json::parse(line);
    EXPECT_EQ(call["parent_window"], "x11:1a00007");
    EXPECT_EQ(call["options"]["interactive"], true);
    EXPECT_EQ(call["options"]["modal"], true);
    const std::string token = call["options"]["handle_token"];
    EXPECT_TRUE(token.starts_with("markleaf")) << token;
    ++count;
  }
  EXPECT_EQ(count, 4);
}

// Three unreachable setups: no address, a disabled address, and a live bus with no portal on it.
// Each must report version 0 and a failure marked not reached, with a non-empty reason.
TEST(DbusScreenshotPortal, WithoutABusOrAPortalNothingIsOfferedAndTheRequestNeverLeaves) {
  PrivateBus empty_bus;
  const std::pair<std::string, EnvironmentLookup> cases[] = {
      {"no bus named", variables({})},
      {"bus disabled", variables({{"DBUS_SESSION_BUS_ADDRESS", "disabled:"}})},
      {"no portal on the bus", variables({{"DBUS_SESSION_BUS_ADDRESS", empty_bus.address()}})},
  };
  for (const auto& [name, env] : cases) {
    DbusScreenshotPortal client(env);
    EXPECT_EQ(client.screenshot_version(), 0u) << name;
    const auto answer = client.take_screenshot("");
    ASSERT_TRUE(std::holds_alternative<PortalFailure>(answer)) << name;
    EXPECT_FALSE(std::get<PortalFailure>(answer).reached) << name;
    EXPECT_FALSE(std::get<PortalFailure>(answer).reason.empty()) << name;
  }
}
