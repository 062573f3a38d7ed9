/*
 * Drives the Dispatcher with press and release events on a fake clock and checks which multi-click
 * events the idle state logs. The fixture builds the tool tree on the dispatcher's root and starts
 * the select tool. at() moves the fake port's time forward and fires any timers that are due, so
 * timing-based behaviour only happens through it. The parameterised cases vary the press times and
 * positions, while the two fixed tests cover pointer movement and cancelling.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tools/tool_test_support.hpp"

namespace penvas::testing {
namespace {

struct Press {
  double t;
  double x;
  // y defaults to 0, so most cases give only a time and an x.
  double y = 0;
};

struct ClickCase {
  const char* name;
  std::vector<Press> presses;  // each a press and a release 20 ms later, same place
  std::vector<std::string> clicks;
};

class ClickDetectorTest : public ::testing::TestWithParam<ClickCase> {
 protected:
  ClickDetectorTest() : tools(build_tool_tree(dispatcher.root(), log)) { dispatcher.start("select"); }

  void at(double t) {
    // The time is set before the timers run, so every timer due by t fires before the next event
    // is dispatched.
    port.now = t;
    dispatcher.run_due_timers();
  }

  FakeDispatchPort port;
  Dispatcher dispatcher{port};
  std::vector<std::string> log;
  // This is declared after dispatcher and log because the constructor builds it from both;
  // declaring it earlier would hand it unconstructed members.
  ToolTree tools;
};

TEST_P(ClickDetectorTest, PressSequences) {
  for (const Press& p : GetParam().presses) {
    at(p.t);
    dispatcher.dispatch(down(p.x, p.y));
    at(p.t + 20);
    dispatcher.dispatch(up(p.x, p.y));
  }
  // Waiting 5000 ms after the last press lets any pending settle timer fire, so settle events get
  // logged.
  at(GetParam().presses.back().t + 5000);
  EXPECT_EQ(lines_containing(lines_containing(log, "idle:"), "_click"), GetParam().clicks);
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, ClickDetectorTest,
    ::testing::Values(
        ClickCase{"QuickSecondPressIsADoubleClickThatSettles",
                  {{0, 0}, {300, 0}},
                  {"idle:double_click.down", "idle:double_click.up", "idle:double_click.settle"}},
        ClickCase{"SecondPressAfter450msStartsOver", {{0, 0}, {460, 0}}, {}},
        ClickCase{"ThirdPressWithin200msIsATripleClick",
                  {{0, 0}, {100, 0}, {290, 0}},
                  {"idle:double_click.down", "idle:double_click.up", "idle:triple_click.down",
                   "idle:triple_click.up", "idle:triple_click.settle"}},
        ClickCase{"ThirdPressAfterTheDoubleSettledIsAFirstPress",
                  {{0, 0}, {100, 0}, {310, 0}},
                  {"idle:double_click.down", "idle:double_click.up", "idle:double_click.settle"}},
        ClickCase{"FifthPressDoesNothingUntilTheSequenceTimesOut",
                  {{0, 0}, {100, 0}, {200, 0}, {300, 0}, {400, 0}, {590, 0}, {810, 0}, {900, 0}},
                  {"idle:double_click.down", "idle:double_click.up", "idle:triple_click.down",
                   "idle:triple_click.up", "idle:quadruple_click.down", "idle:quadruple_click.up",
                   "idle:double_click.down", "idle:double_click.up", "idle:double_click.settle"}},
        ClickCase{"PressFiftyPixelsAwayStartsOver", {{0, 0}, {100, 50}}, {}},
        ClickCase{"PressThirtyPixelsAwayStillCounts",
                  {{0, 0}, {100, 30}},
                  {"idle:double_click.down", "idle:double_click.up", "idle:double_click.settle"}}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_F(ClickDetectorTest, MovingPastTheDragDistanceBetweenPressesStartsOver) {
  dispatcher.dispatch(down(0, 0));
  dispatcher.dispatch(up(0, 0));
  at(50);
  // A move of 4 keeps the double click pending; tick(16) makes the dispatcher process the move.
  dispatcher.dispatch(move(4, 0));
  dispatcher.tick(16);
  EXPECT_EQ(dispatcher.click_state(), ClickState::pending_double);
  dispatcher.dispatch(move(5, 0));
  dispatcher.tick(16);
  // A move of 5 crosses the drag distance and returns the state to idle, so the next press counts
  // as a first press.
  EXPECT_EQ(dispatcher.click_state(), ClickState::idle);
  at(100);
  dispatcher.dispatch(down(5, 0));
  EXPECT_TRUE(lines_containing(log, "_click").empty());
}

TEST_F(ClickDetectorTest, CancelDoubleClickForgetsThePendingSequence) {
  dispatcher.dispatch(down(0, 0));
  dispatcher.dispatch(up(0, 0));
  // Cancelling right after the first release drops the pending sequence, so a quick second press
  // logs no click.
  dispatcher.cancel_double_click();
  at(100);
  dispatcher.dispatch(down(0, 0));
  EXPECT_TRUE(lines_containing(log, "_click").empty());
}

}  // namespace
}  // namespace penvas::testing
