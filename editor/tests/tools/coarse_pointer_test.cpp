/*
 * Tests selection controls and rotation when the instance is set to a coarse pointer. The fixture
 * turns isCoarsePointer on before each test and adds shapes at (100, 100). The tests select a
 * shape and check which handles the select tool offers, where the single mobile rotate handle sits
 * and what it grabs, and how a drag on that handle turns the shape.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "text/rich_text.hpp"
#include "tools/input_test_support.hpp"
#include "tools/select_tool/handles.hpp"

namespace penvas::testing {
namespace {

using Handles = std::vector<SelectionHandle>;
using H = SelectionHandle;

// Multiplying by this converts degrees to radians.
constexpr double kDegree = std::numbers::pi / 180;
// 1.5 × the coarse grab size (6 screen px × 1.75) at zoom 1.
constexpr double kGap = 15.75;

class CoarsePointerTest : public InputTest {
 protected:
  // SetUp runs before each test, so every test in this fixture sees a coarse pointer.
  void SetUp() override { editor.update_instance_state(Json{{"isCoarsePointer", true}}); }
  void add(const std::string& id, const std::string& type, double w, double h) {
    ShapePartial p;
    p.id = id;
    p.type = type;
    p.x = 100;
    p.y = 100;
    p.props = {{"w", w}, {"h", h}};
    // Only geo shapes get a solid fill; other types keep their default props.
    if (type == "geo") p.props["fill"] = "solid";
    editor.create_shape(p);
  }
};

TEST_F(CoarsePointerTest, OneRotateHandleAwayFromTheBoxAndNoEdgeHandles) {
  const Handles with_rotate{H::top_left, H::top_right, H::bottom_left, H::bottom_right, H::mobile_rotate};
  struct Case {
    const char* what;
    const char* type;
    double w;
    double h;
    Handles handles;
    std::optional<PagePoint> mobile;  // relative to the box's top-left corner
  } const cases[] = {
      {"a box gets it centred above", "geo", 100, 100, with_rotate, PagePoint{50, -kGap}},
      {"an image gets it below, clear of its controls", "image", 200, 100, with_rotate, PagePoint{100, 100 + kGap}},
      {"a narrow box gets it on the left", "geo", 20, 100, with_rotate, PagePoint{-kGap, 50}},
      {"a small box gets none", "geo", 20, 20, {H::top_left, H::top_right, H::bottom_left, H::bottom_right},
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The id joins type and width, such as shape:geo100 or shape:image200. Both 20-wide boxes get
    // shape:geo20, so each case must delete its shape before the next one is added.
    const std::string id = std::string("shape:") + c.type + std::to_string(static_cast<int>(c.w));
    add(id, c.type, c.w, c.h);
    editor.select({id});
    const auto controls = selection_controls(editor);
    ASSERT_TRUE(controls);
    EXPECT_EQ(controls->handles, c.handles);
    ASSERT_EQ(controls->mobile_rotate.has_value(), c.mobile.has_value());
    if (c.mobile) {
      EXPECT_NEAR(controls->mobile_rotate->x, c.mobile->x, 1e-9);
      EXPECT_NEAR(controls->mobile_rotate->y, c.mobile->y, 1e-9);
      // The handle's page position is its offset plus the box corner; for the 100-wide box that is
      // (150, 100 - 15.75).
      const PagePoint centre{100 + c.mobile->x, 100 + c.mobile->y};
      EXPECT_EQ(selection_handle_at(editor, centre), H::mobile_rotate);
      // The grab circle is a fingertip wide.
      EXPECT_EQ(selection_handle_at(editor, {centre.x + 15, centre.y}), H::mobile_rotate);
    }
    editor.delete_shape(id);
  }
}

TEST_F(CoarsePointerTest, ASingleTextKeepsItsSideHandles) {
  ShapePartial text;
  text.id = "shape:t";
  text.type = "text";
  text.x = 100;
  text.y = 100;
  text.props = {{"size", "xl"}, {"richText", plain_text_to_rich_text("a text long enough to grab")}};
  editor.create_shape(text);
  editor.select({"shape:t"});
  const auto controls = selection_controls(editor);
  ASSERT_TRUE(controls);
  const Handles& h = controls->handles;
  EXPECT_NE(std::find(h.begin(), h.end(), H::left), h.end());
  EXPECT_NE(std::find(h.begin(), h.end(), H::right), h.end());
  // A text keeps its left and right handles but gets no top edge handle and no corner rotate
  // handle.
  EXPECT_EQ(std::find(h.begin(), h.end(), H::top), h.end());
  EXPECT_EQ(std::find(h.begin(), h.end(), H::top_left_rotate), h.end());
}

TEST_F(CoarsePointerTest, TurningByTheMobileHandleSnapsToRightAnglesNearThem) {
  add("shape:a", "geo", 100, 100);
  const PagePoint centre{150, 150};
  // This is the mobile handle of the 100 × 100 box at (100, 100), centred above it, as in the
  // first case of the test above.
  const PagePoint handle{150, 100 - kGap};
  const double start = std::atan2(handle.y - centre.y, handle.x - centre.x);
  struct Case {
    double turn;
    double expected;
  } const cases[] = {{87.4, 90}, {80.2, 80}, {-3.6, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.turn);
    // Resetting position and rotation makes each case start from the same unrotated box.
    ShapePartial reset;
    reset.id = "shape:a";
    reset.type = "geo";
    reset.x = 100;
    reset.y = 100;
    reset.rotation = 0;
    editor.update_shape(reset);
    editor.select({"shape:a"});
    const double a = start + c.turn * kDegree;
    // The target is 90 units from the centre, at the starting handle angle plus the turn.
    const PagePoint to{centre.x + 90 * std::cos(a), centre.y + 90 * std::sin(a)};
    down(handle.x, handle.y);
    move((handle.x + to.x) / 2, (handle.y + to.y) / 2);
    move(to.x, to.y);
    // The state and cursor are checked while the pointer is still down, after both moves.
    EXPECT_EQ(editor.get_path(), "select.rotating");
    EXPECT_EQ(editor.get_instance_state().cursor.type, "grab");
    up(to.x, to.y);
    // std::remainder folds the rotation into [-π, π], so the -3.6° case can be compared with 0
    // even if the rotation is stored near 2π.
    const double r = std::remainder(editor.get_shape("shape:a")->rotation, 2 * std::numbers::pi);
    EXPECT_NEAR(r, c.expected * kDegree, 1e-9);
  }
}

}  // namespace
}  // namespace penvas::testing
