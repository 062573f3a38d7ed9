#include "support/editor_fixture.hpp"
#include "tools/select_tool/handles.hpp"
#include "tools/select_tool/snapping/snap_targets.hpp"

#include <memory>

namespace penvas::testing {
namespace {

// A type that snaps by its centre alone and whose selection box stands 5 off
// its outline.
class CentredUtil final : public ShapeUtil {
 public:
  std::vector<Vec2> get_bounds_snap_points(ShapeContext& editor, const ShapeRecord& shape) const override {
    const Box b = editor.get_shape_local_bounds(shape);
    return {{b.x + b.w / 2, b.y + b.h / 2}};
  }
  double expand_selection_outline_px(const ShapeRecord&) const override { return 5; }
};

class UtilSnapAndOutlineTest : public EditorTest {
 protected:
  void SetUp() override {
    ShapePartial box = geo("shape:box", 10, 20);
    box.props = {{"w", 100}, {"h", 50}};
    editor.create_shape(box);
  }
  const ShapeRecord& box() { return *editor.get_shape("shape:box"); }
};

TEST_F(UtilSnapAndOutlineTest, SnapPointsComeFromTheUtil) {
  // By default: the corners and the centre of the bounds, on the page.
  EXPECT_EQ(shape_snap_points(editor, box()),
            (std::vector<PagePoint>{{10, 20}, {110, 20}, {110, 70}, {10, 70}, {60, 45}}));
  editor.shape_utils().replace("geo", std::make_unique<CentredUtil>());
  EXPECT_EQ(shape_snap_points(editor, box()), (std::vector<PagePoint>{{60, 45}}));
}

TEST_F(UtilSnapAndOutlineTest, ALoneShapesSelectionBoxStandsOffByItsUtilsOutlineExpansion) {
  editor.shape_utils().replace("geo", std::make_unique<CentredUtil>());
  ShapePartial other = geo("shape:other", 300, 20);
  other.props = {{"w", 10}, {"h", 10}};
  editor.create_shape(other);

  editor.select({"shape:box"});
  auto controls = selection_controls(editor);
  ASSERT_TRUE(controls);
  EXPECT_EQ(controls->box.box, (Box{5, 15, 110, 60}));

  // Several shapes: the box is their bounds as they are.
  editor.select({"shape:box", "shape:other"});
  controls = selection_controls(editor);
  ASSERT_TRUE(controls);
  EXPECT_EQ(controls->box.box, (Box{10, 20, 300, 50}));
}

}  // namespace
}  // namespace penvas::testing
