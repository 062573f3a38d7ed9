// The screenshot under a frame's annotations is handed to the host to draw
// from its decoded pixels, but only when that draws exactly what the SVG
// image would have.
#include "export/svg_export.hpp"

#include <gmock/gmock.h>

#include "support/editor_fixture.hpp"

namespace penvas::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class BaseImageTest : public EditorTest {
 protected:
  // Creates asset:shot at 400 by 300 with the given mime type and animated flag. Its data URL is
  // built from the mime type, which the SVG checks look for.
  void asset(const std::string& mime_type, bool animated = false) {
    AssetRecord record;
    record.id = "asset:shot";
    ImageAssetProps props;
    props.w = 400;
    props.h = 300;
    props.mimeType = mime_type;
    props.isAnimated = animated;
    props.src = "data:" + mime_type + ";base64,AAAA";
    record.props = props;
    editor.assets().create({record});
  }

  // The import's layout: a frame, the locked screenshot filling it, and a
  // mirrored copy of a corner on top, which stays in the document.
  void screenshot(ShapePartial image) {
    // The frame sits at the origin with the same 400 by 300 size as the asset.
    ShapePartial frame;
    frame.id = "shape:f";
    frame.type = "frame";
    frame.props = {{"w", 400}, {"h", 300}};
    editor.create_shape(frame);
    image.id = "shape:img";
    image.type = "image";
    image.parentId = "shape:f";
    image.isLocked = true;
    // Props from the caller take precedence. Width and height default to the frame's 400 by 300 so
    // the image fills it.
    if (!image.props.contains("w")) image.props["w"] = 400;
    if (!image.props.contains("h")) image.props["h"] = 300;
    image.props["assetId"] = "asset:shot";
    editor.create_shape(image);
    // The mark is a small mirrored copy of the same asset at (50, 50), so it is never a plain copy
    // and always stays in the SVG.
    ShapePartial mark;
    mark.id = "shape:mark";
    mark.type = "image";
    mark.parentId = "shape:f";
    mark.x = 50;
    mark.y = 50;
    mark.props = {{"w", 40}, {"h", 30}, {"flipX", true}, {"assetId", "asset:shot"}};
    editor.create_shape(mark);
  }

  // Exports only the frame as JPEG, with a background, no padding and pixel ratio 1. `lift` tells
  // export_svg whether it may hand the base image to the host, and `aspect` sets
  // preserve_aspect_ratio.
  std::optional<SvgExport> save(bool lift = true, std::optional<std::string> aspect = std::nullopt) {
    ExportOptions o;
    o.format = ExportFormat::jpeg;
    o.background = true;
    o.padding = 0;
    o.pixel_ratio = 1;
    o.preserve_aspect_ratio = std::move(aspect);
    return export_svg(editor, {"shape:f"}, o, "export_1_", lift);
  }
};

TEST_F(BaseImageTest, ThePlainScreenshotIsLiftedAndTheDocumentLeftTransparent) {
  asset("image/png");
  screenshot({});

  // With lifting, base_image names the asset and the frame's full rectangle, and the image's clip
  // is gone from the SVG. The SVG background becomes transparent while its colour is reported in
  // background_color.
  const auto lifted = save();
  ASSERT_TRUE(lifted && lifted->base_image);
  EXPECT_EQ(lifted->base_image->asset_id, "asset:shot");
  EXPECT_EQ(lifted->base_image->rect, (PageBox{0, 0, 400, 300}));
  EXPECT_THAT(lifted->svg, Not(HasSubstr("clip_shape_img")));
  EXPECT_THAT(lifted->svg, HasSubstr("background-color: transparent"));
  EXPECT_EQ(lifted->background_color, "#fcfffe");
  // What lies on it stays in the document.
  EXPECT_THAT(lifted->svg, HasSubstr("clip_shape_mark"));

  // Without lifting, the image is embedded through its data URL and the background colour is
  // painted in the SVG.
  const auto whole = save(false);
  ASSERT_TRUE(whole);
  EXPECT_FALSE(whole->base_image);
  EXPECT_THAT(whole->svg, HasSubstr("<image href=\"data:image/png;base64,AAAA\""));
  EXPECT_THAT(whole->svg, HasSubstr("background-color: #fcfffe"));
}

// Each of these draws differently from a plain copy of the pixels, so the
// image stays in the document.
TEST_F(BaseImageTest, ImagesThatAreNotAPlainCopyStayInTheDocument) {
  struct Case {
    const char* what;
    const char* mime;
    bool animated;
    Json props;
    std::optional<double> rotation;
    std::optional<double> opacity;
    std::optional<std::string> aspect;
  };
  const std::vector<Case> cases = {
      {"mirrored", "image/png", false, {{"flipX", true}}, {}, {}, {}},
      {"cropped", "image/png", false,
       {{"crop", {{"topLeft", {{"x", 0.1}, {"y", 0}}}, {"bottomRight", {{"x", 1}, {"y", 1}}}}}}, {}, {}, {}},
      {"rotated", "image/png", false, Json::object(), 0.3, {}, {}},
      {"see-through", "image/png", false, Json::object(), {}, 0.5, {}},
      {"cut by the frame", "image/png", false, {{"w", 500}}, {}, {}, {}},
      {"animated", "image/gif", true, Json::object(), {}, {}, {}},
      {"vector", "image/svg+xml", false, Json::object(), {}, {}, {}},
      {"aspect rule", "image/png", false, Json::object(), {}, {}, "xMidYMid meet"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case deletes the previous shapes and asset, so every run starts from a fresh asset,
    // frame, image and mark.
    editor.delete_shapes({"shape:f", "shape:img", "shape:mark"});
    editor.assets().remove({"asset:shot"});
    asset(c.mime, c.animated);
    ShapePartial image;
    image.props = c.props;
    image.rotation = c.rotation;
    image.opacity = c.opacity;
    screenshot(image);
    const auto result = save(true, c.aspect);
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->base_image);
    // The image's clip in the SVG shows it was drawn there and not lifted.
    EXPECT_THAT(result->svg, HasSubstr("clip_shape_img"));
  }
}

// The large image is created after a smaller flipped image with no parent, so it lies above
// another shape and must not become the base.
TEST_F(BaseImageTest, AnImageAboveAnotherShapeIsNotTheBase) {
  asset("image/png");
  ShapePartial under;
  under.id = "shape:under";
  under.type = "image";
  under.props = {{"w", 40}, {"h", 30}, {"flipY", true}, {"assetId", "asset:shot"}};
  editor.create_shape(under);
  ShapePartial image;
  image.id = "shape:img";
  image.type = "image";
  image.props = {{"w", 400}, {"h", 300}, {"assetId", "asset:shot"}};
  editor.create_shape(image);

  ExportOptions o;
  o.format = ExportFormat::png;
  // A PNG export with lifting allowed must still report no base image.
  const auto result = export_svg(editor, {}, o, "export_1_", true);
  ASSERT_TRUE(result);
  EXPECT_FALSE(result->base_image);
}

}  // namespace
}  // namespace penvas::testing
