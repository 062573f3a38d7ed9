// The window requests on a Wayland compositor (run inside a headless sway by
// tests/e2e/desktop/wayland-window.test.mjs): a hidden toplevel is unmapped,
// shown again it comes back, and the portal gets its xdg-foreign handle.

#include "gtk_window_port.hpp"

#include <gdk/gdkwayland.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

// How many client windows the compositor shows, from its own tree.
int compositor_views() {
  const char* socket = std::getenv("SWAYSOCK");
  if (socket == nullptr) return -1;
  const std::string command = "swaymsg -s '" + std::string(socket) + "' -t get_tree | grep -c '\"app_id\"'";
  FILE* out = ::popen(command.c_str(), "r");
  int count = -1;
  if (out != nullptr && std::fscanf(out, "%d", &count) != 1) count = -1;
  if (out != nullptr) ::pclose(out);
  return count;
}

// The compositor's count once it has settled on `want`, or what it shows
// after five seconds: a map or unmap reaches its tree a little after GTK's
// request returns.
int compositor_views_settled(int want) {
  int count = compositor_views();
  for (int tries = 0; count != want && tries < 100; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    count = compositor_views();
  }
  return count;
}

}  // namespace

TEST(GtkWaylandWindow, HiddenIsUnmappedShownComesBackAndThePortalGetsAHandle) {
  if (!GDK_IS_WAYLAND_DISPLAY(gdk_display_get_default())) GTEST_SKIP() << "not on a Wayland display";
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 320, 200);
  gtk_widget_show(window);
  while (!gtk_widget_get_mapped(window)) g_main_context_iteration(nullptr, TRUE);
  markleaf::gtk::GtkWindowPort port(GTK_WINDOW(window));

  std::string parent;
  std::vector<bool> seen;
  std::vector<int> views;
  std::atomic<bool> done = false;
  std::thread worker([&] {
    parent = port.portal_parent();
    for (int round = 0; round < 3; ++round) {
      seen.push_back(port.is_visible());
      port.hide();
      seen.push_back(port.is_visible());
      views.push_back(compositor_views_settled(0));
      port.unminimize();
      port.show();
      port.focus();
      views.push_back(compositor_views_settled(1));
    }
    seen.push_back(port.is_visible());
    done = true;
  });
  while (!done) {
    if (!g_main_context_iteration(nullptr, FALSE)) std::this_thread::yield();
  }
  worker.join();

  EXPECT_TRUE(parent.starts_with("wayland:") && parent.size() > 8) << parent;
  EXPECT_EQ(seen, (std::vector<bool>{true, false, true, false, true, false, true}));
  if (std::getenv("SWAYSOCK") != nullptr) {
    EXPECT_EQ(views, (std::vector<int>{0, 1, 0, 1, 0, 1}));
  }
  EXPECT_TRUE(gtk_widget_get_mapped(window));
  gtk_widget_destroy(window);
}

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "no display: run inside a Wayland compositor\n");
    return 1;
  }
  return RUN_ALL_TESTS();
}
