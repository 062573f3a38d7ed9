/*
 * Checks which capture route `choose_capture_route` picks from the desktop, the session type, the
 * user's capture command and the tools found on PATH. Each case supplies the environment through a
 * lookup callback and the portal version through a second callback that records whether it was
 * called. Some cases assert the portal was never asked. Folders of empty executable scripts stand
 * in for installed tools.
 */
#include "commands/capture/capture_route.hpp"
#include "scratch_dir.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace fs = std::filesystem;
using namespace markleaf::commands;
using markleaf::testing::ScratchDir;

namespace {

// A PATH folder with stand-ins for the named tools.
std::string tools_folder(ScratchDir& dir, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    // An executable shell script is enough for a PATH lookup to count the tool as present.
    std::ofstream(dir.path() / name) << "#!/bin/sh\n";
    // `owner_all` makes each script readable, writable and executable by its owner only.
    fs::permissions(dir.path() / name, fs::perms::owner_all);
  }
  return dir.path().string();
}

// Reduces a route to one label: "portal", "nothing" for the no-capture failure, "fails: " plus any
// other failure, or the file name of the plan's first argv word.
std::string describe(const CaptureRoute& route) {
  if (std::holds_alternative<PortalRoute>(route)) return "portal";
  if (const auto* failure = std::get_if<LaunchFailure>(&route)) {
    return failure->message == nothing_can_capture ? "nothing" : "fails: " + failure->message;
  }
  return fs::path(std::get<CapturePlan>(route).capture_argv.front()).filename().string();
}

}  // namespace

TEST(CaptureRoute, DesktopSessionPortalAndToolsDecideTheRoute) {
  ScratchDir none_dir, gnome_dir, wlroots_dir, x11_dir, kde_dir;
  const auto none = tools_folder(none_dir, {});
  const auto gnome = tools_folder(gnome_dir, {"gnome-screenshot"});
  const auto wlroots = tools_folder(wlroots_dir, {"grim", "slurp"});
  const auto x11 = tools_folder(x11_dir, {"maim", "import"});
  const auto kde = tools_folder(kde_dir, {"spectacle"});

  struct Case {
    std::string desktop, session, user_command;
    unsigned portal_version;
    std::string path, route;
    bool must_not_ask = false;  // the portal is not asked when the answer does not depend on it
  };
  // In these cases portal versions 2 and 4 take the portal route on Wayland and version 1 falls
  // through to tools. On X11 a found tool is chosen without asking the portal.
  const Case cases[] = {
      // Wayland: the portal first when it takes `interactive`, then the tools.
      {"GNOME", "wayland", "", 2, none, "portal"},
      {"GNOME", "wayland", "", 4, gnome, "portal"},
      {"KDE", "wayland", "", 1, kde, "spectacle"},
      {"GNOME", "wayland", "", 1, none, "nothing"},
      {"sway", "wayland", "", 0, wlroots, "grim"},
      {"sway", "wayland", "", 0, x11, "nothing"},
      // X11: the tools first, then the portal.
      {"GNOME", "x11", "", 2, gnome, "gnome-screenshot", true},
      {"XFCE", "x11", "", 2, x11, "maim", true},
      {"XFCE", "x11", "", 2, none, "portal"},
      {"XFCE", "x11", "", 0, wlroots, "nothing"},
      {"", "", "", 0, none, "nothing"},
      // The user's command wins everywhere; a broken one is reported as such.
      {"GNOME", "wayland", "shoot {file}", 2, gnome, "shoot", true},
      {"XFCE", "x11", "shoot 'x", 2, none,
       "fails: MARKLEAF_CAPTURE_COMMAND has an unclosed quote or a trailing backslash", true},
      {"GNOME", "wayland", "  ", 2, none, "portal"},
  };
  for (const auto& c : cases) {
    // The lookup sees only these variables. An empty `user_command` leaves the variable unset,
    // while the blank "  " case sets it and still reaches the portal.
    std::map<std::string, std::string> variables{{"PATH", c.path}, {"XDG_CURRENT_DESKTOP", c.desktop},
                                                 {"XDG_SESSION_TYPE", c.session}};
    if (!c.user_command.empty()) variables["MARKLEAF_CAPTURE_COMMAND"] = c.user_command;
    bool asked = false;
    // The first callback answers variable lookups from the map; the second returns the portal
    // version and records that it was asked.
    const auto route = choose_capture_route(
        [&](const std::string& name) -> std::optional<std::string> {
          const auto found = variables.find(name);
          return found == variables.end() ? std::nullopt : std::optional(found->second);
        },
        [&] {
          asked = true;
          return c.portal_version;
        });
    const std::string label = c.desktop + "/" + c.session + "/v" + std::to_string(c.portal_version) + " " + c.route;
    EXPECT_EQ(describe(route), c.route) << label;
    EXPECT_FALSE(c.must_not_ask && asked) << label << ": the portal was asked";
  }
  // Without a way to ask a portal, only the tools remain.
  const std::map<std::string, std::string> wayland{{"PATH", none}, {"XDG_SESSION_TYPE", "wayland"}};
  const auto variable = [&](const std::string& name) -> std::optional<std::string> {
    const auto found = wayland.find(name);
    return found == wayland.end() ? std::nullopt : std::optional(found->second);
  };
  // A null portal callback leaves only tools, and with an empty PATH that means nothing can
  // capture.
  EXPECT_EQ(describe(choose_capture_route(variable, nullptr)), "nothing");
}
