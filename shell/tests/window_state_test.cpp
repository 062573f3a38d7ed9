/*
 * Tests the window-state file format, the restore plan and the store that follows a window.
 * Records pass from the store's updates through serialize and write to disk, and come back through
 * read and parse. plan_restore then weighs a record against the connected monitors. From that it
 * decides whether to keep the current window, which position and size to apply, and whether to
 * maximize and show. Each test builds its own records and monitors, and file tests use their own
 * scratch folder.
 */
#include "window_state/restore_plan.hpp"
#include "window_state/window_state_file.hpp"
#include "window_state/window_state_store.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace markleaf::window_state;
namespace fs = std::filesystem;

namespace {

// Its x of 2100 lies past the left monitor's 1920 pixels, so the restore tests can place it on the
// right monitor or on none. Its prev_x/prev_y differ from x/y, so a test can tell which pair was
// used.
WindowRecord sample() {
  WindowRecord r;
  r.width = 1200;
  r.height = 800;
  r.x = 2100;
  r.y = 140;
  r.prev_x = 40;
  r.prev_y = -12;
  r.maximized = false;
  r.visible = true;
  return r;
}

// A monitor with nothing reserved at its edges.
Monitor whole(PixelRect area) { return {area, area}; }

// The process id keeps parallel runs apart. remove_all clears what an earlier run with the same
// pid left, so the folder does not exist on return.
fs::path scratch_dir(const char* name) {
  const fs::path dir = fs::temp_directory_path() / ("markleaf-ws-" + std::to_string(::getpid())) / name;
  fs::remove_all(dir);
  return dir;
}

}  // namespace

TEST(WindowStateFile, WritesTheFixedLayoutAndReadsItBack) {
  const WindowRecords records{{"main", sample()}};
  EXPECT_EQ(serialize_window_state(records),
            "{\n"
            "  \"main\": {\n"
            "    \"width\": 1200,\n"
            "    \"height\": 800,\n"
            "    \"x\": 2100,\n"
            "    \"y\": 140,\n"
            "    \"prev_x\": 40,\n"
            "    \"prev_y\": -12,\n"
            "    \"maximized\": false,\n"
            "    \"visible\": true,\n"
            "    \"decorated\": true,\n"
            "    \"fullscreen\": false\n"
            "  }\n"
            "}");
  // Writing creates the missing folders; reading gives back the same records.
  const fs::path file = scratch_dir("roundtrip") / "a" / "b" / std::string(kStateFileName);
  // The a/b folders were never made, so this only passes if writing creates them.
  ASSERT_TRUE(write_window_state_file(file, records));
  EXPECT_EQ(read_window_state_file(file), records);
}

TEST(WindowStateFile, DamagedFilesGiveNoRecordsOrDropTheBadRecord) {
  const std::string good = serialize_window_state({{"main", sample()}});
  EXPECT_TRUE(parse_window_state("").empty());
  EXPECT_TRUE(parse_window_state("{ \"main\": {").empty()) << "truncated";
  EXPECT_TRUE(parse_window_state("[1, 2]").empty());
  // Half of a valid file ends inside the record, so nothing of it is kept.
  EXPECT_TRUE(parse_window_state(good.substr(0, good.size() / 2)).empty());
  // A record that lacks fields is dropped whole rather than filled in.
  EXPECT_TRUE(parse_window_state(R"({"main": {"width": 1200, "height": 800}})").empty()) << "partial record";
  EXPECT_TRUE(parse_window_state(R"({"main": {"width": -1, "height": 800, "x": 0, "y": 0, "prev_x": 0,
      "prev_y": 0, "maximized": false, "visible": true, "decorated": true, "fullscreen": false}})")
                  .empty())
      << "negative width";
  // find("{", 1) skips the outer brace and lands on main's object, so the tail also closes the
  // outer object. The number under "other" is no record and goes, while "main" stays.
  const auto mixed = parse_window_state(R"({"other": 3, "main": )" + good.substr(good.find("{", 1)));
  ASSERT_EQ(mixed.size(), 1u);
  EXPECT_EQ(mixed.at("main"), sample());
  EXPECT_TRUE(read_window_state_file(scratch_dir("missing") / "none.json").empty());
}

// Whatever sits at the file's name, the start goes on as a first start: no
// exception out of the read, no wait on a pipe.
TEST(WindowStateFile, ANameThatIsNoRegularFileGivesNoRecords) {
  const fs::path dir = scratch_dir("odd");
  fs::create_directories(dir / "a directory");
  // A read that opened the pipe would wait for a writer, and /dev/zero never ends, so the read
  // must refuse both before reading.
  ASSERT_EQ(::mkfifo((dir / "a pipe").c_str(), 0600), 0);
  for (const fs::path& file : {dir / "a directory", dir / "a pipe", fs::path("/dev/zero")})
    EXPECT_TRUE(read_window_state_file(file).empty()) << file;
  std::ofstream(dir / "bom.json", std::ios::binary) << "\xef\xbb\xbf" << serialize_window_state({{"main", sample()}});
  EXPECT_EQ(read_window_state_file(dir / "bom.json").size(), 1u) << "a byte-order mark is no damage";
}

// The right monitor starts at x 1920, where the left one ends.
TEST(RestorePlan, DecidesFromTheRecordAndTheConnectedMonitors) {
  const PixelRect left{0, 0, 1920, 1080};
  const PixelRect right{1920, 0, 2560, 1440};
  const Monitor both[] = {whole(left), whole(right)};
  const Monitor only_left[] = {whole(left)};

  const auto first = plan_restore(std::nullopt, both);
  EXPECT_TRUE(first.adopt_current);
  EXPECT_TRUE(first.show_and_focus);
  EXPECT_FALSE(first.position);
  // A default-built record is treated like no record at all.
  EXPECT_TRUE(plan_restore(WindowRecord{}, both).adopt_current) << "the empty record counts as none";

  const auto on_right = plan_restore(sample(), both);
  EXPECT_FALSE(on_right.adopt_current);
  EXPECT_EQ(on_right.position, (PixelPoint{2100, 140}));
  EXPECT_EQ(on_right.size, (PixelSize{1200, 800}));
  EXPECT_EQ(on_right.decorated, true);

  // With only the left monitor, x 2100 is off every screen.
  const auto right_gone = plan_restore(sample(), only_left);
  EXPECT_FALSE(right_gone.position) << "the position is not applied";
  EXPECT_EQ(right_gone.size, (PixelSize{1200, 800})) << "the size still is";

  WindowRecord straddling = sample();
  straddling.x = 1900;
  // 1900 + 1200 overlaps the left monitor's 0..1920 by 20 pixels.
  EXPECT_TRUE(plan_restore(straddling, only_left).position) << "a sliver on screen is enough";

  WindowRecord maximized = sample();
  maximized.maximized = true;
  const auto zoomed = plan_restore(maximized, both);
  // The position comes from prev_x/prev_y, not from x/y.
  EXPECT_EQ(zoomed.position, (PixelPoint{40, -12})) << "a maximized window returns to its earlier place";
  EXPECT_TRUE(zoomed.maximize);

  WindowRecord hidden = sample();
  hidden.visible = false;
  EXPECT_TRUE(plan_restore(hidden, both).show_and_focus) << "the only window is never left unreachable";
}

TEST(RestorePlan, ARecordedSizeNeverExceedsTheWorkArea) {
  // A panel takes the top 40 pixels of the left monitor.
  const Monitor monitors[] = {{{0, 0, 1920, 1080}, {0, 40, 1920, 1040}}, whole({1920, 0, 2560, 1440})};
  WindowRecord huge = sample();
  huge.x = 10;
  huge.y = 50;
  huge.width = 100000;
  huge.height = 100000;
  // (10, 50) is on the left monitor, whose work area is 1920 × 1040 below the panel.
  EXPECT_EQ(plan_restore(huge, monitors).size, (PixelSize{1920, 1040})) << "the monitor it is placed on";
  huge.x = 2000;
  // (2000, 50) is on the right monitor, which has no panel.
  EXPECT_EQ(plan_restore(huge, monitors).size, (PixelSize{2560, 1440}));
  huge.x = -500000;
  EXPECT_FALSE(plan_restore(huge, monitors).position);
  // With no monitor under the position, the size is clamped to the first monitor's work area.
  EXPECT_EQ(plan_restore(huge, monitors).size, (PixelSize{1920, 1040})) << "off screen: the first monitor";
  WindowRecord tall = sample();
  tall.x = 100;
  tall.height = 5000;
  // The width of 1200 fits and stays, while the height of 5000 is cut to 1040.
  EXPECT_EQ(plan_restore(tall, monitors).size, (PixelSize{1200, 1040})) << "each side on its own";
}

TEST(WindowStateStore, FollowsMovesResizesAndTheStateAtClose) {
  WindowStateStore store({{"main", sample()}});
  WindowSnapshot now{.width = 1000, .height = 700, .x = 2100, .y = 140};

  // The same place as recorded leaves prev unchanged.
  store.on_moved("main", 2100, 140, false);
  EXPECT_EQ(store.get("main")->prev_x, 40) << "a configure at the same place is no move";
  // A real move keeps the old place, 2100/140, as prev.
  store.on_moved("main", 300, 200, false);
  // A move while minimized changes nothing.
  store.on_moved("main", 900, 900, /*minimized=*/true);
  auto r = *store.get("main");
  EXPECT_EQ((PixelPoint{r.x, r.y}), (PixelPoint{300, 200}));
  EXPECT_EQ((PixelPoint{r.prev_x, r.prev_y}), (PixelPoint{2100, 140}));

  store.on_resized("main", now);
  now.maximized = true;
  now.width = 1920;
  store.on_resized("main", now);
  // Only the unmaximized resize, 1000 × 700, is kept.
  EXPECT_EQ(store.get("main")->width, 1000u) << "a maximized size is not the size to return to";

  now.x = 0;
  now.y = 0;
  now.visible = false;
  // The flags come from the snapshot. Size and place stay the last normal ones, so x remains 300
  // although the snapshot says 0.
  store.refresh("main", now);
  r = *store.get("main");
  EXPECT_TRUE(r.maximized);
  EXPECT_FALSE(r.visible);
  EXPECT_EQ((PixelSize{r.width, r.height}), (PixelSize{1000, 700}));
  EXPECT_EQ(r.x, 300);

  WindowStateStore fresh;
  // With no record yet, the snapshot is taken whole. visible is left at its default, which reads
  // back as true.
  fresh.refresh("main", {.width = 1200, .height = 800, .x = 10, .y = 20});
  EXPECT_EQ(fresh.get("main")->x, 10);
  EXPECT_TRUE(fresh.get("main")->visible);
}
