/*
 * Checks how the input dispatcher routes events to a recording tool tree, using a fake port that
 * supplies the clock, zoom, pen mode and crash flag and records wheels, pans, slides, pinches,
 * cursors and closed menus. Each test dispatches events, then moves the fake clock with at(),
 * which fires due timers, or frame(), which ticks and drains the queue. It then checks the logged
 * handler calls, the dispatcher's inputs and what the port recorded. The tests cover per-frame
 * queueing, coalesced samples, delayed modifier release, drag thresholds, long press, pen mode,
 * panning, pinch, cancel, crash, menus and native event marking.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "tools/tool_test_support.hpp"

namespace penvas::testing {
namespace {

using ::testing::ElementsAre;

class DispatcherTest : public ::testing::Test {
 protected:
  // tools is built in the initializer list from dispatcher and log, which are declared earlier and
  // so already exist; start then enters select, and the log is cleared so each test sees only its
  // own calls.
  DispatcherTest() : tools(build_tool_tree(dispatcher.root(), log)) {
    dispatcher.start("select");
    log.clear();
  }

  // Sets absolute time and fires due timers without ticking, so queued moves stay queued; after a
  // key_up at 1000, at(1150) is when the 150 ms release timer fires.
  void at(double t) {
    port.now = t;
    dispatcher.run_due_timers();
  }
  // A frame: the clock moves on and queued events are processed.
  void frame(double ms = 16) {
    port.now += ms;
    dispatcher.tick(ms);
  }
  // Keeps lines with the leaf prefix and drops per-frame tick lines; the default "idle:" matches
  // the idle leaf of whichever tool is current.
  [[nodiscard]] std::vector<std::string> leaf_log(std::string_view leaf = "idle:") const {
    std::vector<std::string> out;
    for (const auto& line : lines_containing(log, leaf)) {
      if (line.find(":tick") == std::string::npos) out.push_back(line);
    }
    return out;
  }

  // Declared before dispatcher, which holds it, so it is built first.
  FakeDispatchPort port;
  Dispatcher dispatcher{port};
  std::vector<std::string> log;
  ToolTree tools;
};

// ---- per-frame queue ----------------------------------------------------------

TEST_F(DispatcherTest, MovesWaitForTheFrameAndOtherEventsFlushTheQueueFirst) {
  // Moves and wheels only queue; the key_down then flushes all three in order before being handled
  // itself.
  dispatcher.dispatch(move(1, 1));
  dispatcher.dispatch(WheelEvent{{2, 2}, {0, -10, 0}, {}});
  dispatcher.dispatch(move(3, 3));
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(dispatcher.queued_event_count(), 3U);

  dispatcher.dispatch(key(KeyEventName::key_down, "a", "KeyA"));
  EXPECT_THAT(leaf_log(), ElementsAre("idle:pointer_move", "idle:wheel", "idle:pointer_move", "idle:key_down KeyA"));
  EXPECT_EQ(port.wheels, 1);
  // The current point comes from the last queued move, (3,3).
  EXPECT_EQ(dispatcher.inputs().current_screen_point, (ScreenPoint{3, 3, 0.5}));

  log.clear();
  dispatcher.dispatch(move(4, 4));
  dispatcher.dispatch(move(5, 5));
  frame(16);
  EXPECT_THAT(lines_containing(log, "idle:"), ElementsAre("idle:pointer_move", "idle:pointer_move", "idle:tick"));
  // After moves to (4,4) and (5,5), previous is the first and current the second.
  EXPECT_EQ(dispatcher.inputs().previous_screen_point, (ScreenPoint{4, 4, 0.5}));

  // A camera change re-reads the pointer at once, after what was queued.
  log.clear();
  dispatcher.dispatch(move(6, 6));
  // The queued (6,6) is handled first, then (7,7), so previous ends at (6,6).
  dispatcher.dispatch_immediately(move(7, 7));
  EXPECT_THAT(leaf_log(), ElementsAre("idle:pointer_move", "idle:pointer_move"));
  EXPECT_EQ(dispatcher.inputs().previous_screen_point, (ScreenPoint{6, 6, 0.5}));
}

TEST_F(DispatcherTest, CoalescedSamplesReachOnlyToolsThatAskForThem) {
  PointerEvent fast = move(30, 0);
  fast.coalesced = {{10, 0, 0.5}, {20, 0, 0.5}};

  dispatcher.dispatch(fast);
  frame();
  // Select's idle leaf does not ask for coalesced samples, so it gets one move and no more.
  EXPECT_EQ(leaf_log().size(), 1U);

  dispatcher.set_current_tool("draw");
  log.clear();
  std::vector<double> xs;
  tools.draw_idle->on_event = [&](const Event&) { xs.push_back(dispatcher.inputs().current_page_point.x); };
  dispatcher.dispatch(fast);
  frame();
  // Draw's idle leaf gets 10 and 20 from the coalesced samples, then 30 from the move itself, then
  // the tick reads 30 again.
  EXPECT_THAT(xs, ElementsAre(10, 20, 30, 30));  // three samples, then the tick
}

// ---- modifiers ----------------------------------------------------------------

TEST_F(DispatcherTest, AModifierReleaseCountsOnly150msLater) {
  Modifiers shift;
  shift.shift = true;
  dispatcher.dispatch(key(KeyEventName::key_down, "Shift", "ShiftRight", shift));
  EXPECT_TRUE(dispatcher.inputs().shift_key);
  // The right Shift key is expected to be stored, and later logged, as ShiftLeft.
  EXPECT_TRUE(dispatcher.inputs().keys.contains("ShiftLeft"));

  at(1000);
  dispatcher.dispatch(key(KeyEventName::key_up, "Shift", "ShiftRight"));
  // The key_up at 1000 counts only at 1000 + 150 = 1150, so at 1149 Shift still reads as held and
  // no key_up has reached the tools.
  at(1149);
  EXPECT_TRUE(dispatcher.inputs().shift_key);
  EXPECT_THAT(leaf_log(), ElementsAre("idle:key_down ShiftLeft"));

  at(1150);
  EXPECT_FALSE(dispatcher.inputs().shift_key);
  EXPECT_THAT(leaf_log(), ElementsAre("idle:key_down ShiftLeft", "idle:key_up ShiftLeft"));
}

TEST_F(DispatcherTest, AShortModifierReleaseDuringADragIsNotSeen) {
  Modifiers shift;
  shift.shift = true;
  PointerEvent press = down(0, 0);
  press.modifiers = shift;
  dispatcher.dispatch(press);

  std::vector<bool> shift_seen;
  tools.select_idle->on_event = [&](const Event& e) {
    if (const auto* p = std::get_if<PointerEvent>(&e)) shift_seen.push_back(p->modifiers.shift);
  };
  at(100);
  // This move lacks Shift and starts a release due at 250, but the move at 200 carries Shift again
  // and cancels it.
  dispatcher.dispatch(move(20, 0));  // Shift flickers up…
  frame();
  at(200);
  PointerEvent back = move(40, 0);  // …and is down again within 150 ms
  back.modifiers = shift;
  dispatcher.dispatch(back);
  frame();
  at(1000);
  // This move also lacks Shift, but its release would count only at 1150, so the third sample
  // still shows Shift held.
  dispatcher.dispatch(move(60, 0));
  frame();
  EXPECT_THAT(shift_seen, ElementsAre(true, true, true));
  EXPECT_TRUE(dispatcher.inputs().shift_key);
  EXPECT_TRUE(lines_containing(log, "key_up").empty());
}

// ---- dragging -------------------------------------------------------------------

struct DragCase {
  double zoom;
  bool coarse;
  double screen_distance;
  bool drags;
};

// Reuses the dispatcher fixture with one DragCase per instance.
class DragThresholdTest : public DispatcherTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragThresholdTest, TheThresholdIsInScreenPixelsAtEveryZoom) {
  const DragCase c = GetParam();
  port.zoom_level = c.zoom;
  port.coarse = c.coarse;
  // The camera offset makes page points differ from screen points, so only a screen-space
  // threshold gives the same answers at every zoom.
  port.camera_x = 100;
  dispatcher.dispatch(down(50, 50));
  dispatcher.dispatch(move(50 + c.screen_distance, 50));
  frame();
  // The cases pin the threshold: fine pointers drag beyond 4 px, coarse ones beyond 6 px, at zooms
  // from 0.25 to 4.
  EXPECT_EQ(dispatcher.inputs().is_dragging, c.drags);
}

INSTANTIATE_TEST_SUITE_P(Zooms, DragThresholdTest,
                         ::testing::Values(DragCase{0.25, false, 4, false}, DragCase{0.25, false, 4.1, true},
                                           DragCase{4, false, 4, false}, DragCase{4, false, 4.1, true},
                                           DragCase{1, true, 5.9, false}, DragCase{1, true, 6.1, true},
                                           DragCase{4, true, 6.1, true}),
                         [](const auto& case_info) {
                           const DragCase& c = case_info.param;
                           // Builds a test name from whole-number fields, e.g. {4, false, 4} gives
                           // "zoom400_fine_40tenthsPx".
                           return "zoom" + std::to_string(static_cast<int>(c.zoom * 100)) +
                                  (c.coarse ? "_coarse_" : "_fine_") +
                                  std::to_string(static_cast<int>(c.screen_distance * 10)) + "tenthsPx";
                         });

TEST_F(DispatcherTest, PointerUpEndsPointingAndDragging) {
  dispatcher.dispatch(down(0, 0));
  dispatcher.dispatch(move(30, 0));
  frame();
  EXPECT_TRUE(dispatcher.inputs().is_dragging);
  dispatcher.dispatch(up(30, 0));
  EXPECT_FALSE(dispatcher.inputs().is_pointing);
  EXPECT_FALSE(dispatcher.inputs().is_dragging);
  // The origin stays at the press point after release.
  EXPECT_EQ(dispatcher.inputs().origin_page_point, (PagePoint{0, 0, 0.5}));
}

// ---- long press -----------------------------------------------------------------

TEST_F(DispatcherTest, LongPressFiresAt500msAtTheOrigin) {
  std::optional<ScreenPoint> where;
  tools.select_idle->on_event = [&](const Event& e) {
    const auto* p = std::get_if<PointerEvent>(&e);
    if (p != nullptr && p->name == PointerEventName::long_press) where = p->point;
  };
  dispatcher.dispatch(down(10, 10));
  dispatcher.dispatch(move(12, 11));  // within the drag distance
  frame();
  at(499);
  EXPECT_FALSE(where);
  at(500);
  ASSERT_TRUE(where);
  EXPECT_EQ(*where, (ScreenPoint{10, 10, 0.5}));
  // Pressed at time 0, the long press fires at 500 with the press origin, although the pointer has
  // moved 2 px, still under the drag threshold.
  EXPECT_EQ(dispatcher.inputs().current_screen_point, (ScreenPoint{12, 11, 0.5}));
}

TEST_F(DispatcherTest, DraggingOrReleasingCancelsTheLongPress) {
  dispatcher.dispatch(down(10, 10));
  dispatcher.dispatch(move(30, 10));
  frame();
  // The drag past the threshold has already cancelled the first press's timer.
  at(600);
  dispatcher.dispatch(up(30, 10));
  dispatcher.dispatch(down(30, 10));
  at(700);
  // The second press, at 600, is released at 700, before its 1100 deadline.
  dispatcher.dispatch(up(30, 10));
  at(2000);
  EXPECT_TRUE(lines_containing(log, "long_press").empty());
}

// ---- pen ------------------------------------------------------------------------

TEST_F(DispatcherTest, APenTouchTurnsOnPenModeAndRejectsOtherInputAfterwards) {
  dispatcher.dispatch(down(5, 5, PointerType::pen));
  EXPECT_TRUE(port.pen_mode);
  // The first pen touch interrupts the active state before the pointer_down reaches it.
  EXPECT_THAT(leaf_log(), ElementsAre("idle:interrupt", "idle:pointer_down"));
  dispatcher.dispatch(up(5, 5, PointerType::pen));

  log.clear();
  dispatcher.dispatch(down(100, 100, PointerType::touch));
  dispatcher.dispatch(move(120, 100, PointerType::touch));
  frame();
  dispatcher.dispatch(up(120, 100, PointerType::touch));
  dispatcher.dispatch(down(200, 200, PointerType::mouse));
  EXPECT_TRUE(leaf_log().empty());
  // Rejected touch and mouse input does not even move the current point.
  EXPECT_EQ(dispatcher.inputs().current_screen_point, (ScreenPoint{5, 5, 0.5}));
  EXPECT_FALSE(dispatcher.inputs().is_pointing);

  dispatcher.dispatch(down(50, 50, PointerType::pen));
  EXPECT_THAT(leaf_log(), ElementsAre("idle:pointer_down"));

  // Leaving pen mode lets the finger draw again.
  dispatcher.dispatch(up(50, 50, PointerType::pen));
  // Pen mode lives in the port, so the test clears it there.
  port.pen_mode = false;
  log.clear();
  dispatcher.dispatch(down(100, 100, PointerType::touch));
  EXPECT_THAT(leaf_log(), ElementsAre("idle:pointer_down"));
}

TEST_F(DispatcherTest, ThePensEraserEndBorrowsTheEraser) {
  dispatcher.set_current_tool("draw");
  port.pen_mode = true;
  dispatcher.dispatch(down(5, 5, PointerType::pen, kPenEraserButton));
  // A press with the eraser button borrows eraser.idle; the release returns to draw.idle.
  EXPECT_EQ(dispatcher.path(), "eraser.idle");
  dispatcher.dispatch(up(5, 5, PointerType::pen, kPenEraserButton));
  EXPECT_EQ(dispatcher.path(), "draw.idle");
}

// ---- panning --------------------------------------------------------------------

TEST_F(DispatcherTest, MiddleButtonPansWithoutReachingTheTools) {
  port.cursor_type = "cross";
  dispatcher.dispatch(down(10, 10, PointerType::mouse, kMiddleButton));
  EXPECT_TRUE(dispatcher.inputs().is_panning);
  EXPECT_EQ(port.cursor_type, "grabbing");
  dispatcher.dispatch(move(20, 15, PointerType::mouse, kMiddleButton));
  frame();
  dispatcher.dispatch(move(40, 25, PointerType::mouse, kMiddleButton));
  frame();
  // Each frame pans by the change since the previous point: (10,5), then (20,10).
  EXPECT_THAT(port.pans, ElementsAre(ScreenVector{10, 5}, ScreenVector{20, 10}));
  dispatcher.dispatch(up(40, 25, PointerType::mouse, kMiddleButton));
  EXPECT_FALSE(dispatcher.inputs().is_panning);
  // Release restores the cursor that was set before panning began.
  EXPECT_EQ(port.cursor_type, "cross");
  ASSERT_EQ(port.slides.size(), 1U);
  EXPECT_GT(port.slides[0].second, 0);
  EXPECT_LE(port.slides[0].second, 2);
  EXPECT_TRUE(leaf_log().empty());
}

TEST_F(DispatcherTest, SpacebarPanningFollowsThePointerAndArrowsStepTheViewport) {
  dispatcher.dispatch(key(KeyEventName::key_down, " ", "Space"));
  EXPECT_TRUE(dispatcher.inputs().is_spacebar_panning);
  EXPECT_EQ(port.cursor_type, "grab");
  dispatcher.dispatch(key(KeyEventName::key_down, "ArrowRight", "ArrowRight"));
  // With Space held, ArrowRight steps the viewport by (1,0).
  EXPECT_THAT(port.viewport_steps, ElementsAre(std::pair{1, 0}));

  dispatcher.dispatch(down(0, 0));
  EXPECT_EQ(port.cursor_type, "grabbing");
  dispatcher.dispatch(move(8, 0));
  frame();
  dispatcher.dispatch(up(8, 0));
  EXPECT_THAT(port.pans, ElementsAre(ScreenVector{8, 0}));
  // Releasing the pointer ends the drag but not the panning, since Space is still held.
  EXPECT_TRUE(dispatcher.inputs().is_panning);  // Space is still held
  EXPECT_EQ(port.cursor_type, "grab");
  EXPECT_TRUE(lines_containing(log, "pointer_").empty());

  dispatcher.dispatch(key(KeyEventName::key_up, " ", "Space"));
  EXPECT_FALSE(dispatcher.inputs().is_panning);
  EXPECT_EQ(port.cursor_type, "default");
}

TEST_F(DispatcherTest, ARightDragPansAndARightPressThatStaysIsARightClick) {
  dispatcher.dispatch(down(10, 10, PointerType::mouse, kRightButton));
  dispatcher.dispatch(move(12, 10, PointerType::mouse, kRightButton));
  frame();
  dispatcher.dispatch(up(12, 10, PointerType::mouse, kRightButton));
  // A 2 px move stays under the threshold: the tools get the move and a right_click, but never a
  // pointer_down.
  EXPECT_THAT(leaf_log(), ElementsAre("idle:pointer_move", "idle:right_click"));
  EXPECT_TRUE(port.pans.empty());

  log.clear();
  dispatcher.dispatch(down(10, 10, PointerType::mouse, kRightButton));
  dispatcher.dispatch(move(20, 10, PointerType::mouse, kRightButton));
  frame();
  dispatcher.dispatch(up(20, 10, PointerType::mouse, kRightButton));
  EXPECT_TRUE(leaf_log().empty());
  // A 10 px move pans instead, and the tools receive nothing.
  EXPECT_THAT(port.pans, ElementsAre(ScreenVector{10, 0}));
  EXPECT_FALSE(dispatcher.inputs().is_panning);
}

// ---- pinch, cancel, crash -----------------------------------------------------------

TEST_F(DispatcherTest, APinchInterruptsAndHoldsOffPointerInput) {
  dispatcher.dispatch(PinchEvent{PinchEventName::pinch_start, {50, 50, 1}, {}, {}});
  // The pinch takes effect once the frame drains the queue.
  frame();
  EXPECT_TRUE(dispatcher.inputs().is_pinching);
  EXPECT_THAT(leaf_log(), ElementsAre("idle:interrupt"));
  dispatcher.dispatch(down(10, 10));
  // A press during the pinch reaches no tool.
  EXPECT_THAT(leaf_log(), ElementsAre("idle:interrupt"));
  dispatcher.dispatch(PinchEvent{PinchEventName::pinch, {55, 50, 1.2}, {5, 0, 0}, {}});
  dispatcher.dispatch(PinchEvent{PinchEventName::pinch_end, {55, 50, 1.2}, {}, {}});
  frame();
  EXPECT_FALSE(dispatcher.inputs().is_pinching);
  EXPECT_THAT(port.pinches, ElementsAre(PinchEventName::pinch_start, PinchEventName::pinch, PinchEventName::pinch_end));
}

TEST_F(DispatcherTest, CancelClearsDraggingAndReachesTheActiveState) {
  dispatcher.dispatch(down(0, 0));
  dispatcher.dispatch(move(30, 0));
  frame();
  dispatcher.cancel();
  EXPECT_FALSE(dispatcher.inputs().is_dragging);
  // Cancel goes to the active leaf after the logged press and move.
  EXPECT_THAT(leaf_log(), ElementsAre("idle:pointer_down", "idle:pointer_move", "idle:cancel"));
}

TEST_F(DispatcherTest, ACrashedEditorTakesNoInput) {
  port.crashed = true;
  dispatcher.dispatch(down(0, 0));
  dispatcher.dispatch(key(KeyEventName::key_down, "a", "KeyA"));
  frame();
  // With the port marked crashed, neither the press nor the key reaches any handler.
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(dispatcher.inputs().is_pointing);
}

TEST_F(DispatcherTest, EveryPressClosesMenus) {
  dispatcher.dispatch(down(0, 0));
  dispatcher.dispatch(up(0, 0));
  dispatcher.dispatch(down(0, 0, PointerType::mouse, kMiddleButton));
  // Two presses, primary and middle, close menus; the release does not.
  EXPECT_EQ(port.menus_closed, 2);
}

TEST_F(DispatcherTest, NativeEventsAreHandledOnce) {
  // Nothing is marked as handled before the first call.
  EXPECT_FALSE(dispatcher.was_event_already_handled(7));
  dispatcher.mark_event_as_handled(7);
  EXPECT_TRUE(dispatcher.was_event_already_handled(7));
}

}  // namespace
}  // namespace penvas::testing
