// The GTK adapters against a real X server (run under xvfb-run): the
// clipboard as another application sees it, the window requests from a
// worker thread, and a whole capture with a stub tool.

#include "commands/clipboard/clipboard_commands.hpp"
#include "bridge/binary_values.hpp"
#include "gtk_capture.hpp"
#include "gtk_clipboard_port.hpp"
#include "gtk_window_port.hpp"
#include "one_pixel_png.hpp"
#include "scratch_dir.hpp"

#include <glib-unix.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <random>
#include <utility>
#include <thread>

using namespace std::chrono_literals;
using markleaf::bridge::CommandError;
using markleaf::bridge::CommandOutcome;
using markleaf::commands::read_clipboard_png;
using markleaf::commands::write_clipboard_png;
using markleaf::gtk::GtkClipboardPort;
using markleaf::testing::kOnePixelPng;
using markleaf::testing::ScopedEnv;
using markleaf::testing::ScratchDir;
using ::testing::Contains;
using ::testing::Not;

namespace {

// Runs the main loop until `done` holds; the adapters need it to answer.
bool pump_until(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
  // Dispatches at most one pending event per pass without blocking, and sleeps 1 ms only when
  // nothing was dispatched, so the loop neither spins nor stalls. `done` is checked before the
  // deadline, so a condition already met still returns true. Otherwise it gives false after
  // `limit`, 10 s by default.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    if (!g_main_context_iteration(nullptr, FALSE)) std::this_thread::sleep_for(1ms);
  }
  return true;
}

// A clipboard_peer process, its output collected while our main loop runs
// (it may be asking us for the clipboard's data meanwhile).
class Peer {
 public:
  // g_spawn wants a mutable char** array, hence the const_cast on the program path. The word
  // pointers come from the by-value `arguments`, which outlives the spawn call.
  explicit Peer(std::vector<std::string> arguments) {
    std::vector<char*> argv{const_cast<char*>(CLIPBOARD_PEER)};
    for (auto& word : arguments) argv.push_back(word.data());
    argv.push_back(nullptr);
    gint out = -1;
    const gboolean spawned =
        g_spawn_async_with_pipes(nullptr, argv.data(), nullptr, G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr, &pid_,
                                 &in_, &out, nullptr, nullptr);
    if (!spawned) throw std::runtime_error("clipboard_peer did not start");
    // Non-blocking, so collect() sees EAGAIN instead of freezing the main loop on a spurious
    // wakeup.
    g_unix_set_fd_nonblocking(out, TRUE, nullptr);
    out_watch_ = g_unix_fd_add(out, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP), collect, this);
    g_child_watch_add(pid_, reaped, this);
  }
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;
  // Safe to run after an explicit finish(): in_ is already -1, and both flags are already set, so
  // the pump returns at once.
  ~Peer() { finish(); }

  // Searches everything collected so far, so text split across several reads still matches.
  bool wait_for_output(const std::string& text) {
    return pump_until([&] { return output_.find(text) != std::string::npos; });
  }
  // Closes its stdin, waits for it to exit and answers all it printed.
  std::string finish() {
    // exchange() makes sure the descriptor is closed at most once.
    if (in_ >= 0) close(std::exchange(in_, -1));
    EXPECT_TRUE(pump_until([&] { return exited_ && out_closed_; }));
    return output_;
  }

 private:
  // A positive count appends the bytes and keeps the watch, and EAGAIN also keeps it. End of file
  // (0) or any other error closes the pipe and marks the output complete.
  static gboolean collect(gint fd, GIOCondition, gpointer self) {
    auto& peer = *static_cast<Peer*>(self);
    char buffer[4096];
    const ssize_t count = read(fd, buffer, sizeof buffer);
    if (count > 0) {
      peer.output_.append(buffer, static_cast<std::size_t>(count));
      return G_SOURCE_CONTINUE;
    }
    if (count < 0 && errno == EAGAIN) return G_SOURCE_CONTINUE;
    close(fd);
    peer.out_closed_ = true;
    return G_SOURCE_REMOVE;
  }
  // Releases the pid, which the child watch requires, and records the exit that finish() waits
  // for.
  static void reaped(GPid pid, gint, gpointer self) {
    g_spawn_close_pid(pid);
    static_cast<Peer*>(self)->exited_ = true;
  }

  GPid pid_ = 0;
  gint in_ = -1;
  guint out_watch_ = 0;
  bool exited_ = false;
  bool out_closed_ = false;
  std::string output_;
};

// For commands that exit on their own (read-png, targets); finish() still closes stdin first.
std::string run_peer(std::vector<std::string> arguments) {
  Peer peer(std::move(arguments));
  return peer.finish();
}

// Lowercase two-digit hex, matching clipboard_peer's "%02x" output. For example, {0x89, 0x50}
// gives "8950".
std::string hex(const std::vector<std::uint8_t>& bytes) {
  std::string text;
  char pair[3];
  for (const auto byte : bytes) {
    std::snprintf(pair, sizeof pair, "%02x", byte);
    text += pair;
  }
  return text;
}

// Errors become "error: " plus the message; other outcomes become a JSON dump, such as "null" for
// a successful write or "[111,107]" for bytes.
std::string answer_text(const CommandOutcome& outcome) {
  if (const auto* error = std::get_if<CommandError>(&outcome)) return "error: " + error->message;
  return markleaf::bridge::with_byte_arrays(std::get<nlohmann::json>(outcome)).dump();
}

// Splits on '\n'. Text after the last newline is dropped, so "a\nb\n" gives {"a","b"} and "a\nb"
// gives {"a"}.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    result.push_back(text.substr(start, end - start));
  }
  return result;
}

}  // namespace

TEST(GtkClipboard, BytesRoundTripUnchangedAlsoForOtherApplications) {
  GtkClipboardPort clipboard;
  EXPECT_EQ(answer_text(write_clipboard_png(clipboard, kOnePixelPng)), "null");
  EXPECT_EQ(answer_text(read_clipboard_png(clipboard)), nlohmann::json(kOnePixelPng).dump());
  EXPECT_EQ(run_peer({"read-png"}), hex(kOnePixelPng) + "\n");

  // Large enough for the incremental transfer between X clients: a PNG's
  // opening, then noise.
  std::vector<std::uint8_t> large(700 * 1024 + 7);
  // A fixed seed of 7 keeps the 716807 bytes the same on every run. The first 33 bytes of the
  // one-pixel PNG are then copied over the start.
  std::mt19937 random(7);
  for (auto& byte : large) byte = static_cast<std::uint8_t>(random());
  std::copy(kOnePixelPng.begin(), kOnePixelPng.begin() + 33, large.begin());
  EXPECT_EQ(answer_text(write_clipboard_png(clipboard, large)), "null");
  EXPECT_EQ(run_peer({"read-png"}), hex(large) + "\n");
  const auto read_back = read_clipboard_png(clipboard);
  EXPECT_EQ(static_cast<const std::vector<std::uint8_t>&>(std::get<nlohmann::json>(read_back).get_binary()), large);
}

// Another process owns the clipboard with text. Reading a PNG must report no_image. An empty write
// must be rejected without touching the text. A real write must take ownership, leave no text
// target and offer exactly one image/ target.
TEST(GtkClipboard, TextOnlyClipboardHasNoImageAndAWriteReplacesTheText) {
  GtkClipboardPort clipboard;
  Peer text_owner({"hold-text", "some words"});
  ASSERT_TRUE(text_owner.wait_for_output("ready\n"));
  EXPECT_EQ(answer_text(read_clipboard_png(clipboard)), "error: no_image");

  EXPECT_EQ(answer_text(write_clipboard_png(clipboard, {})), "error: empty");
  gchar* still_text = gtk_clipboard_wait_for_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
  EXPECT_STREQ(still_text, "some words");
  g_free(still_text);

  EXPECT_EQ(answer_text(write_clipboard_png(clipboard, kOnePixelPng)), "null");
  // Once the PNG owns the clipboard, no text can be read back at all.
  EXPECT_EQ(gtk_clipboard_wait_for_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD)), nullptr);
  const auto targets = lines(run_peer({"targets"}));
  EXPECT_THAT(targets, Contains("image/png"));
  for (const char* text_type : {"UTF8_STRING", "STRING", "TEXT", "text/plain", "text/plain;charset=utf-8"}) {
    EXPECT_THAT(targets, Not(Contains(text_type)));
  }
  EXPECT_EQ(std::count_if(targets.begin(), targets.end(), [](const std::string& t) { return t.starts_with("image/"); }),
            1);
}

TEST(GtkClipboard, TextWrittenInThisProcessIsReplacedToo) {
  GtkClipboard* system = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
  gtk_clipboard_set_text(system, "ours", -1);
  GtkClipboardPort clipboard;
  EXPECT_EQ(answer_text(read_clipboard_png(clipboard)), "error: no_image");
  EXPECT_EQ(answer_text(write_clipboard_png(clipboard, kOnePixelPng)), "null");
  EXPECT_FALSE(gtk_clipboard_wait_is_text_available(system));
  EXPECT_EQ(run_peer({"read-png"}), hex(kOnePixelPng) + "\n");
}

// Each test gets a fresh toplevel from the member initialiser. TearDown destroys it.
class GtkWindowTest : public ::testing::Test {
 protected:
  GtkWidget* window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  bool map_seen_ = false;
  // The X server's map notice has come back: the window is on screen.
  bool mapped_on_server() const { return map_seen_; }
  void SetUp() override {
    // The unary + turns the captureless lambda into a plain function pointer for G_CALLBACK.
    // Returning FALSE lets other map-event handlers run too.
    g_signal_connect(window_, "map-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer self) {
                       static_cast<GtkWindowTest*>(self)->map_seen_ = true;
                       return FALSE;
                     }),
                     this);
    gtk_window_set_title(GTK_WINDOW(window_), "markleaf-capture-test-window");
    gtk_window_set_default_size(GTK_WINDOW(window_), 320, 200);
  }
  void TearDown() override { gtk_widget_destroy(window_); }
};

// The worker drives the port while the main thread only pumps the loop until the worker is done.
// The expected record is five {true, false} pairs and then a final true: 11 entries.
TEST_F(GtkWindowTest, RequestsFromAWorkerRunOnTheMainThread) {
  gtk_widget_show(window_);
  ASSERT_TRUE(pump_until([&] { return mapped_on_server(); }));
  markleaf::gtk::GtkWindowPort port(GTK_WINDOW(window_));
  std::vector<bool> seen;
  std::string parent;
  std::atomic<bool> done = false;
  std::thread worker([&] {
    parent = port.portal_parent();
    // Back to back, as captures started one after another do: each query
    // answers what was asked last, however late the server's notices come.
    for (int round = 0; round < 5; ++round) {
      seen.push_back(port.is_visible());
      port.hide();
      seen.push_back(port.is_visible());
      port.unminimize();
      port.show();
      port.focus();
    }
    seen.push_back(port.is_visible());
    done = true;
  });
  EXPECT_TRUE(pump_until([&] { return done.load(); }));
  worker.join();
  std::vector<bool> expected;
  for (int round = 0; round < 5; ++round) expected.insert(expected.end(), {true, false});
  expected.push_back(true);
  EXPECT_EQ(seen, expected);
  EXPECT_TRUE(gtk_widget_get_visible(window_));
  char xid[32];
  // Builds the expected handle as "x11:" followed by the window's X id in lowercase hex, for
  // example "x11:1a00007".
  std::snprintf(xid, sizeof xid, "x11:%lx", gdk_x11_window_get_xid(gtk_widget_get_window(window_)));
  EXPECT_EQ(parent, xid);
}

// The stub writes "shown" or "hidden" into the file it is given. The capture's answer is that
// file's bytes, so "hidden" proves the window was off screen while the tool ran.
TEST_F(GtkWindowTest, CaptureHidesTheWindowWhileTheToolRunsAndBringsItBack) {
  ScratchDir scratch;
  const auto tool = scratch.path() / "tool";
  // The stub asks the X server whether our window is on screen while it runs.
  std::ofstream(tool) << "#!/bin/sh\n"
                         "if xdotool search --onlyvisible --name markleaf-capture-test-window >/dev/null; then\n"
                         "  printf shown > \"$1\"\nelse\n  printf hidden > \"$1\"\nfi\n";
  // owner_all includes execute, so the script can be run directly.
  std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
  const ScopedEnv command("MARKLEAF_CAPTURE_COMMAND", tool.string());
  const ScopedEnv tmpdir("TMPDIR", scratch.path().string());

  gtk_widget_show(window_);
  ASSERT_TRUE(pump_until([&] { return gtk_widget_get_mapped(window_); }));
  // Waits until the X server has processed the map, so the probe run next sees the window.
  gdk_display_sync(gtk_widget_get_display(window_));
  // The probe itself works: run by hand now, it sees the window.
  const auto probe = scratch.path() / "probe";
  // Paths are single-quoted for the shell; system() returns 0 only if the script exited with 0.
  ASSERT_EQ(std::system(("'" + tool.string() + "' '" + probe.string() + "'").c_str()), 0);
  std::string probed;
  std::getline(std::ifstream(probe), probed);
  EXPECT_EQ(probed, "shown");
  std::filesystem::remove(probe);
  std::optional<std::string> answer;
  const auto main_thread = std::this_thread::get_id();
  markleaf::gtk::start_capture_screenshot(GTK_WINDOW(window_), [&](CommandOutcome outcome) {
    EXPECT_EQ(std::this_thread::get_id(), main_thread);
    answer = answer_text(outcome);
  });
  ASSERT_TRUE(pump_until([&] { return answer.has_value(); }));
  EXPECT_EQ(*answer, "[104,105,100,100,101,110]");  // "hidden"
  EXPECT_TRUE(gtk_widget_get_visible(window_));
  std::size_t left = 0;
  // The scratch directory is also TMPDIR, so one remaining entry means the capture's temporary
  // file was removed.
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(scratch.path())) ++left;
  EXPECT_EQ(left, 1u);  // just the tool
}

// No command, an empty PATH, a disabled bus and no runtime directory leave no way to capture. The
// error must list the options, and the window must still be shown again.
TEST_F(GtkWindowTest, NothingToCaptureWithStillBringsTheWindowBack) {
  ScratchDir empty;
  const ScopedEnv command("MARKLEAF_CAPTURE_COMMAND", std::nullopt);
  const ScopedEnv path("PATH", empty.path().string());
  const ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", "disabled:");
  const ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
  gtk_widget_show(window_);
  std::optional<std::string> answer;
  markleaf::gtk::start_capture_screenshot(GTK_WINDOW(window_), [&](CommandOutcome outcome) {
    answer = answer_text(outcome);
  });
  ASSERT_TRUE(pump_until([&] { return answer.has_value(); }));
  EXPECT_EQ(*answer,
            "error: Failed to launch screencapture: Install xdg-desktop-portal and your desktop's portal back end, "
            "or one of: gnome-screenshot, spectacle, grim and slurp, maim");
  EXPECT_TRUE(gtk_widget_get_visible(window_));
}

// In the command, $0 is the {file} argument, so the tool writes "ok" and the answer is [111,107].
// The main thread pumps while the worker blocks.
TEST_F(GtkWindowTest, TheBlockingBodyRunsOnACallersWorkerThread) {
  ScratchDir scratch;
  const ScopedEnv command("MARKLEAF_CAPTURE_COMMAND", "/bin/sh -c 'printf ok > \"$0\"' {file}");
  const ScopedEnv tmpdir("TMPDIR", scratch.path().string());
  gtk_widget_show(window_);
  std::optional<std::string> answer;
  std::atomic<bool> done = false;
  std::thread worker([&] {
    answer = answer_text(markleaf::gtk::capture_screenshot_blocking(GTK_WINDOW(window_)));
    done = true;
  });
  EXPECT_TRUE(pump_until([&] { return done.load(); }));
  worker.join();
  EXPECT_EQ(answer, "[111,107]");
  EXPECT_TRUE(gtk_widget_get_visible(window_));
  EXPECT_TRUE(std::filesystem::is_empty(scratch.path()));
}

// gtest parses its flags first; gtk_init_check then fails with exit code 1 if there is no display.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "no display: run under xvfb-run\n");
    return 1;
  }
  return RUN_ALL_TESTS();
}
