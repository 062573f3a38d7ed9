// The export of shapes from the store: which shapes, what area, what behind
// them, and how a frame exported alone is cut and backed.
#include "export/svg_export.hpp"

#include <gmock/gmock.h>

#include "support/editor_fixture.hpp"

namespace penvas::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Draws every shape as a marker naming its id, so tests can see which
// shapes made it into the document.
class MarkerUtil : public ShapeUtil {
 public:
  // Every shape hands back these font names unchanged, so a test can check that the export lists
  // each font only once.
  explicit MarkerUtil(std::vector<std::string> fonts = {}) : fonts_(std::move(fonts)) {}
  [[nodiscard]] std::optional<ShapeSvg> to_svg(ShapeContext&, const ShapeRecord& shape,
                                               const SvgRenderContext& context) const override {
    // Returns nothing outside export, so these markers only ever appear in exported documents.
    if (!context.for_export) return std::nullopt;
    ShapeSvg svg;
    svg.markup = "<marker-of id=\"" + shape.id + "\"/>";
    svg.font_faces = fonts_;
    // Every shape returns the same defs entry, which lets a test check that repeated defs are
    // merged.
    svg.defs = {"<pattern id=\"shared\"/>"};
    return svg;
  }

 private:
  std::vector<std::string> fonts_;
};

// A marker that is still a frame: exports snap to it, back it and cut what it holds.
class MarkerFrameUtil : public MarkerUtil {
 public:
  [[nodiscard]] bool is_frame_like(const ShapeRecord&) const override { return true; }
  [[nodiscard]] bool provides_background_for_children(const ShapeRecord&) const override { return true; }
  [[nodiscard]] bool is_export_bounds_container(const ShapeRecord&) const override { return true; }
  // The clip outline is the frame's own rectangle in its local space, taken from the w and h of
  // its FrameProps.
  [[nodiscard]] std::optional<std::vector<Vec2>> get_clip_path(ShapeContext&, const ShapeRecord& shape) const override {
    const auto& props = std::get<FrameProps>(shape.props);
    return std::vector<Vec2>{{0, 0}, {props.w, 0}, {props.w, props.h}, {0, props.h}};
  }
};

// Its to_svg always throws, so a test can check that one failing shape does not stop the rest of
// the export.
class ThrowingUtil : public ShapeUtil {
 public:
  [[nodiscard]] std::optional<ShapeSvg> to_svg(ShapeContext&, const ShapeRecord&,
                                               const SvgRenderContext&) const override {
    throw std::runtime_error("broken drawing");
  }
};

class SvgExportTest : public EditorTest {
 protected:
  SvgExportTest() {
    // Geo and image shapes are drawn as plain markers, and frames as frame markers, so the output
    // names each exported shape by its id.
    for (const char* type : {"geo", "image"}) editor.shape_utils().replace(type, std::make_unique<MarkerUtil>());
    editor.shape_utils().replace("frame", std::make_unique<MarkerFrameUtil>());
  }

  void frame(const std::string& id, double x, double y, double w, double h) {
    ShapePartial p;
    p.id = id;
    p.type = "frame";
    p.x = x;
    p.y = y;
    p.props = {{"w", w}, {"h", h}};
    editor.create_shape(p);
  }
  // An empty parent string puts the box on the page; otherwise parentId nests it inside that
  // shape.
  void box(const std::string& id, double x, double y, double w, double h, std::string parent = {}) {
    ShapePartial p = geo(id, x, y);
    p.props = {{"w", w}, {"h", h}};
    if (!parent.empty()) p.parentId = parent;
    editor.create_shape(p);
  }

  // The id prefix is always export_1_, so the tests can match clip ids in the output exactly.
  std::optional<SvgExport> run_export(std::vector<std::string> ids, ExportOptions options = {}) {
    return export_svg(editor, std::move(ids), options, "export_1_");
  }

  // Padding is set to 0 explicitly, so no default padding is added and trim_padding comes back 0.
  static ExportOptions page_save_options() {
    ExportOptions o;
    o.format = ExportFormat::jpeg;
    o.background = true;
    o.padding = 0;
    o.pixel_ratio = 1;
    return o;
  }
};

TEST_F(SvgExportTest, FrameAloneIsItsRectangleBackedBySolidWithoutBorderAndChildrenCut) {
  frame("shape:f", 0, 0, 400, 300);
  box("shape:inside", 350, 250, 200, 200, "shape:f");  // reaches past the frame's corner
  box("shape:outside", 600, 0, 50, 50);

  // A frame exported alone gives exactly its own rectangle and the frame-fill background. The
  // frame itself draws no marker, its child is kept but clipped to it, and the shape outside the
  // frame is left out.
  const auto result = run_export({"shape:f"}, page_save_options());
  ASSERT_TRUE(result);
  EXPECT_EQ(result->width, 400);
  EXPECT_EQ(result->height, 300);
  EXPECT_EQ(result->view_box, (PageBox{0, 0, 400, 300}));
  EXPECT_EQ(result->trim_padding, 0);
  EXPECT_EQ(result->background_color, "#fcfffe");
  EXPECT_THAT(result->svg, HasSubstr("background-color: #fcfffe"));
  EXPECT_THAT(result->svg, Not(HasSubstr("marker-of id=\"shape:f\"")));
  EXPECT_THAT(result->svg, Not(HasSubstr("shape:outside")));
  EXPECT_THAT(result->svg, HasSubstr("marker-of id=\"shape:inside\""));
  // The child is clipped to the frame, taken into its own space.
  EXPECT_THAT(result->svg, HasSubstr(R"(<clipPath id="export_1_clip_shape_inside">)"));
  EXPECT_THAT(result->svg, HasSubstr(R"x(clip-path="url(#export_1_clip_shape_inside)")x"));
}

TEST_F(SvgExportTest, FrameWithAnotherShapeDrawsTheFrameOnThePageBackground) {
  frame("shape:f", 0, 0, 400, 300);
  box("shape:outside", 600, 0, 50, 50);

  // With a second shape in the set, the frame draws as an ordinary shape and the background falls
  // back to the page colour. The view box spans both shapes, from x 0 to 650 (600 + 50).
  const auto result = run_export({"shape:f", "shape:outside"}, page_save_options());
  ASSERT_TRUE(result);
  EXPECT_THAT(result->svg, HasSubstr("marker-of id=\"shape:f\""));
  EXPECT_EQ(result->background_color, "#f9fafb");
  EXPECT_EQ(result->view_box, (PageBox{0, 0, 650, 300}));
}

TEST_F(SvgExportTest, PaddingBoundsAndTrimming) {
  box("shape:a", 10, 20, 100, 50);
  box("shape:b", 200, 20, 10, 10);

  // No ids means every shape is exported. The shapes span x 10 to 210 and y 20 to 70, and the
  // unset padding adds the default 32 on each side. trim_padding reports those 32 so that a raster
  // can trim them off later.
  const auto defaulted = run_export({});
  ASSERT_TRUE(defaulted);
  EXPECT_EQ(defaulted->view_box, (PageBox{10 - 32, 20 - 32, 200 + 64, 50 + 64}));
  EXPECT_EQ(defaulted->trim_padding, 32);

  ExportOptions explicit_padding;
  explicit_padding.padding = 32;
  explicit_padding.background = false;
  explicit_padding.scale = 2;
  // Padding that is given explicitly stays in the image, even at the default's value of 32, so
  // trim_padding is 0.
  const auto padded = run_export({}, explicit_padding);
  ASSERT_TRUE(padded);
  EXPECT_EQ(padded->trim_padding, 0);
  // Scale 2 doubles the output width: 2 × 264.
  EXPECT_EQ(padded->width, 2 * (200 + 64));
  EXPECT_EQ(padded->background_color, "transparent");

  ExportOptions bounds;
  bounds.bounds = PageBox{5, 5, 50, 40};
  // Explicit bounds replace the shapes' area and get no default padding, but an explicit padding
  // is still added around them: 10 on each side gives -5, -5, 70, 60.
  EXPECT_EQ(run_export({}, bounds)->view_box, (PageBox{5, 5, 50, 40}));
  bounds.padding = 10;
  EXPECT_EQ(run_export({}, bounds)->view_box, (PageBox{-5, -5, 70, 60}));
}

TEST_F(SvgExportTest, NothingToExport) {
  // An empty page and ids that match no shape both give no export at all, not an empty document.
  EXPECT_FALSE(run_export({}));
  EXPECT_FALSE(run_export({"shape:missing"}));
}

TEST_F(SvgExportTest, ABrokenShapeDropsOnlyItsOwnDrawingAndFontsAreListedOnce) {
  editor.shape_utils().replace("geo", std::make_unique<MarkerUtil>(
                                         std::vector<std::string>{"penvas_draw", "penvas_draw_bold"}));
  editor.shape_utils().replace("note", std::make_unique<ThrowingUtil>());
  box("shape:a", 0, 0, 10, 10);
  box("shape:b", 20, 0, 10, 10);
  ShapePartial note;
  note.id = "shape:n";
  note.type = "note";
  editor.create_shape(note);

  // The note's drawing throws, so the note is left out while both boxes still export. The two geo
  // shapes report the same two fonts, and font_faces lists each font once.
  const auto result = run_export({});
  ASSERT_TRUE(result);
  EXPECT_THAT(result->svg, HasSubstr("shape:a"));
  EXPECT_THAT(result->svg, HasSubstr("shape:b"));
  EXPECT_THAT(result->svg, Not(HasSubstr("shape:n")));
  EXPECT_THAT(result->font_faces, ElementsAre("penvas_draw", "penvas_draw_bold"));
  // Shared definitions go into defs once.
  const auto first = result->svg.find("<pattern id=\"shared\"/>");
  EXPECT_NE(first, std::string::npos);
  // Searching again past the first match must find nothing, which shows the shared pattern is
  // written only once.
  EXPECT_EQ(result->svg.find("<pattern id=\"shared\"/>", first + 1), std::string::npos);
}

}  // namespace
}  // namespace penvas::testing
