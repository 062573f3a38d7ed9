/*
 * Checks how the dispatcher walks its state tree, using recording nodes that log "id:enter<-from",
 * "id:exit->to" and each event they receive. start() enters a tool and clears the log, after which
 * tests switch tools or transition nodes, dispatch events and read the log, paths and active
 * flags. The cases cover exit and enter order, nested targets, transitions started from inside
 * enter or event handlers, the errors raised by tree mistakes, path queries, borrowed interactions
 * shown under another tool's id, and tool lock.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "tools/tool_test_support.hpp"

namespace penvas::testing {
namespace {

using ::testing::ElementsAre;

class StateNodeTest : public ::testing::Test {
 protected:
  // Unlike DispatcherTest, nothing is started here, so a test can see the initial enter lines.
  StateNodeTest() : tools(build_tool_tree(dispatcher.root(), log)) {}

  void start(const char* tool = "select") {
    dispatcher.start(tool);
    log.clear();
  }

  FakeDispatchPort port;
  Dispatcher dispatcher{port};
  std::vector<std::string> log;
  ToolTree tools;
};

TEST_F(StateNodeTest, StartEntersTheInitialToolAndItsInitialState) {
  dispatcher.start("select");
  // With nothing active before, "initial" is logged as the source.
  EXPECT_THAT(log, ElementsAre("select:enter<-initial", "idle:enter<-initial"));
  EXPECT_EQ(dispatcher.path(), "select.idle");
  EXPECT_EQ(dispatcher.root().path(), "root.select.idle");
  EXPECT_TRUE(tools.select->is_active());
  EXPECT_FALSE(tools.draw->is_active());
}

TEST_F(StateNodeTest, SwitchingToolsExitsOuterFirstThenEntersOuterFirst) {
  start();
  const auto revision = dispatcher.path_revision();
  dispatcher.set_current_tool("draw");
  // Both exits and enters run tool first, then leaf, and each logs the other tool's id.
  EXPECT_THAT(log, ElementsAre("select:exit->draw", "idle:exit->draw", "draw:enter<-select", "idle:enter<-select"));
  EXPECT_NE(dispatcher.path_revision(), revision);
  EXPECT_EQ(dispatcher.path(), "draw.idle");
  EXPECT_FALSE(tools.select->is_active());
  EXPECT_FALSE(tools.select_idle->is_active());
}

TEST_F(StateNodeTest, EnteringAToolAtANestedStatePassesThroughItsInitialState) {
  start("draw");
  dispatcher.set_current_tool("select.resizing");
  // A nested target enters the tool's initial idle first, then transitions from idle to resizing.
  EXPECT_THAT(log, ElementsAre("draw:exit->select", "idle:exit->select", "select:enter<-draw", "idle:enter<-draw",
                               "idle:exit->resizing", "resizing:enter<-idle"));
  EXPECT_EQ(dispatcher.path(), "select.resizing");
  // Transitioning to the current state changes nothing.
  log.clear();
  dispatcher.set_current_tool("select.resizing");
  EXPECT_TRUE(log.empty());
}

TEST_F(StateNodeTest, AStateThatLeavesWhileEnteringStopsTheWalk) {
  start("draw");
  // A switch made inside on_entered ends the outer walk, so resizing is never entered.
  tools.select->on_entered = [&] { dispatcher.set_current_tool("geo"); };
  dispatcher.set_current_tool("select.resizing");
  EXPECT_EQ(dispatcher.path(), "geo.idle");
  EXPECT_TRUE(lines_containing(log, "resizing").empty());
  EXPECT_FALSE(tools.select_idle->is_active());
}

TEST_F(StateNodeTest, AStateThatPicksAChildWhileEnteringKeepsIt) {
  // Even the child it was in when it was last left.
  start("select");
  dispatcher.set_current_tool("select.pointing");
  dispatcher.set_current_tool("draw");
  // Leaving a tool clears its current child.
  EXPECT_EQ(tools.select->current(), nullptr);
  log.clear();
  tools.select->on_entered = [&] { tools.select->transition("pointing"); };
  dispatcher.set_current_tool("select");
  EXPECT_EQ(dispatcher.path(), "select.pointing");
  // The child picked in on_entered replaces the initial idle, which is never entered.
  EXPECT_THAT(lines_containing(log, ":enter"), ElementsAre("select:enter<-draw", "pointing:enter<-initial"));
}

TEST_F(StateNodeTest, EventsRunFromTheToolDownToTheActiveLeaf) {
  start();
  dispatcher.dispatch(key(KeyEventName::key_down, "a", "KeyA"));
  EXPECT_THAT(log, ElementsAre("select:key_down KeyA", "idle:key_down KeyA"));
}

TEST_F(StateNodeTest, AHandlerThatTransitionsKeepsTheEventFromTheOldAndNewChild) {
  start();
  tools.select->on_event = [&](const Event& e) {
    // The tool's handler transitions before the event reaches a leaf, so neither idle nor pointing
    // sees pointer_down.
    if (event_name(e) == "pointer_down") tools.select->transition("pointing");
  };
  dispatcher.dispatch(down(10, 10));
  EXPECT_THAT(log, ElementsAre("select:pointer_down", "idle:exit->pointing", "pointing:enter<-idle"));

  // A leaf that transitions its parent ends delivery for itself only.
  log.clear();
  tools.select->on_event = nullptr;
  tools.select_pointing->on_event = [&](const Event& e) {
    if (event_name(e) == "pointer_up") tools.select->transition("idle");
  };
  dispatcher.dispatch(up(10, 10));
  // The leaf handles pointer_up before it moves its parent to idle; the new idle does not get the
  // event.
  EXPECT_THAT(log, ElementsAre("select:pointer_up", "pointing:pointer_up", "pointing:exit->idle", "idle:enter<-pointing"));
}

TEST_F(StateNodeTest, TreeMistakesRaiseNamedErrors) {
  start();
  try {
    dispatcher.set_current_tool("select.nope");
    FAIL() << "expected an error";
  } catch (const std::logic_error& e) {
    // An unknown child id, a child added to a leaf and a duplicate id each raise std::logic_error
    // with the message shown.
    EXPECT_STREQ(e.what(), "select - no child state exists with the id nope.");
  }
  try {
    tools.select_idle->add_child(std::make_unique<RecordingState>(log, "x", StateNodeType::leaf));
    FAIL() << "expected an error";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "StateNode.addChild: cannot add child to a leaf node");
  }
  try {
    tools.select->add_child(std::make_unique<RecordingState>(log, "idle", StateNodeType::leaf));
    FAIL() << "expected an error";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "StateNode.addChild: a child with id 'idle' already exists");
  }
}

TEST_F(StateNodeTest, PathQueries) {
  start();
  dispatcher.set_current_tool("select.pointing");
  EXPECT_TRUE(dispatcher.is_in("select"));
  EXPECT_TRUE(dispatcher.is_in("select.pointing"));
  EXPECT_FALSE(dispatcher.is_in("select.idle"));
  // Paths are matched from the tool level down, so a bare "pointing" or a deeper path does not
  // match.
  EXPECT_FALSE(dispatcher.is_in("pointing"));
  EXPECT_FALSE(dispatcher.is_in("select.pointing.deeper"));
  EXPECT_TRUE(dispatcher.is_in_any({"draw", "select.pointing"}));
  EXPECT_FALSE(dispatcher.is_in_any({"draw", "geo"}));
  EXPECT_EQ(dispatcher.state_descendant("draw.drawing"), tools.draw_drawing);
  EXPECT_EQ(dispatcher.state_descendant("draw.nope"), nullptr);
  // A node's path starts at the node itself, while root's includes "root".
  EXPECT_EQ(tools.select->path(), "select.pointing");
}

TEST_F(StateNodeTest, ABorrowedInteractionShowsAndReturnsToTheOriginatingTool) {
  start("geo");
  // The geo tool hands its creating drag to select.resizing.
  TransitionInfo info;
  info.on_interaction_end = std::string("geo");
  // The mask makes current_tool_id report geo while select stays the current tool.
  tools.select->on_entered = [&] { tools.select->set_current_tool_id_mask("geo"); };
  dispatcher.set_current_tool("select.resizing", info);
  EXPECT_EQ(dispatcher.current_tool_id(), "geo");
  EXPECT_EQ(dispatcher.current_tool()->id(), "select");

  // A string ends the interaction by switching to that tool; a function is called; an empty value
  // leaves the path unchanged.
  dispatcher.end_interaction(info.on_interaction_end);
  EXPECT_EQ(dispatcher.path(), "geo.idle");

  bool called = false;
  dispatcher.end_interaction(InteractionEnd{std::function<void()>([&] { called = true; })});
  EXPECT_TRUE(called);
  dispatcher.end_interaction(InteractionEnd{});
  EXPECT_EQ(dispatcher.path(), "geo.idle");
}

TEST_F(StateNodeTest, ToolLockAppliesOnlyToLockableTools) {
  port.tool_locked = true;
  start("geo");
  EXPECT_TRUE(dispatcher.is_tool_lock_in_effect());
  dispatcher.set_current_tool("draw");
  // Lock is in effect under geo but not under draw, and after the port clears it, not under geo
  // either.
  EXPECT_FALSE(dispatcher.is_tool_lock_in_effect());
  port.tool_locked = false;
  dispatcher.set_current_tool("geo");
  EXPECT_FALSE(dispatcher.is_tool_lock_in_effect());
}

}  // namespace
}  // namespace penvas::testing
