/*
 * Checks the frame and image shape utils through an editor. Frames are tested for headings across
 * names, rotations and zooms, edit targets, resizing and fitting to children; images for SVG with
 * flips, crops, missing assets and export inlining. Shapes are created from raw JSON props with
 * optional position, parent and rotation, and are rendered by whatever util is registered for
 * their type. Image tests first add a 200 by 100 PNG asset for shapes to refer to by id.
 */
#include "shapes/frame/fit_to_content.hpp"
#include "shapes/frame/frame_util.hpp"
#include "support/editor_fixture.hpp"

#include <gtest/gtest.h>

#include <numbers>

namespace penvas::testing {
namespace {

class FrameImageTest : public EditorTest {
 protected:
  void create(const std::string& id, const char* type, Json props, double x = 0, double y = 0,
              std::optional<std::string> parent = std::nullopt, double rotation = 0) {
    ShapePartial p;
    p.id = id;
    p.type = type;
    p.x = x;
    p.y = y;
    p.rotation = rotation;
    p.parentId = std::move(parent);
    p.props = std::move(props);
    editor.create_shape(p);
  }
  // Crop and flip offsets below are derived from this 200 by 100 size, and exports inline src as
  // the href.
  void add_asset(const std::string& id) {
    AssetRecord asset;
    asset.id = id;
    ImageAssetProps props;
    props.w = 200;
    props.h = 100;
    props.mimeType = "image/png";
    props.src = "data:image/png;base64,iVBORw0KGgo=";
    asset.props = props;
    editor.assets().create({asset});
  }
  std::string svg(const std::string& id, bool for_export = false) {
    SvgRenderContext context;
    context.for_export = for_export;
    const auto out = editor.shape_utils().of(editor.get_shape(id)->type()).to_svg(editor, *editor.get_shape(id), context);
    return out ? out->markup : std::string("<none>");
  }
};

// The side steps in quarter turns: it changes between 44 and 46 degrees, is 2 at 180 and 3 at -90,
// and stays 0 at -44.
TEST_F(FrameImageTest, FrameHeadingSaysFrameForBlankNamesAndTurnsWithTheFrame) {
  create("shape:f", "frame", {{"w", 300}, {"h", 200}, {"name", "   "}});
  const auto& util = dynamic_cast<const FrameShapeUtil&>(editor.shape_utils().of("frame"));
  const ShapeRecord& frame = *editor.get_shape("shape:f");
  EXPECT_EQ(util.heading(editor, frame, 0, 1).text, "Frame");
  struct Case {
    double degrees;
    int side;
  } cases[] = {{0, 0}, {44, 0}, {46, 1}, {180, 2}, {-90, 3}, {-44, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(util.heading(editor, frame, c.degrees * std::numbers::pi / 180, 1).side, c.side) << c.degrees;
  }
  // Above the top edge, outside the bounds, which stay the body.
  const Box label = util.heading(editor, frame, 0, 1).label;
  // The label's bottom edge lies above y 0, yet the page bounds stay the 300 by 200 body.
  EXPECT_LT(label.y + label.h, 0);
  EXPECT_EQ(*editor.get_shape_page_bounds("shape:f"), (Box{0, 0, 300, 200}));

  // The body rect comes first in the markup, ahead of the heading text.
  const std::string markup = svg("shape:f");
  EXPECT_TRUE(markup.starts_with(R"svg(<rect width="300" height="200" fill="#ffffff" stroke="#717171" stroke-width="1"/>)svg"))
      << markup;
  EXPECT_NE(markup.find(">Frame</text>"), std::string::npos);
}

// The heading is as long as its text plus padding; a name that fits must
// never be cut by the rounding of that sum at an uneven zoom.
TEST_F(FrameImageTest, AHeadingNameThatFitsIsShownWholeAtAnyZoom) {
  // Real glyphs measure in fractions of a pixel.
  host.advance_ratio = 0.5561;
  // An empty name, a long name on a wide frame, and the same name on a 40-wide frame too narrow
  // for it.
  create("shape:f", "frame", {{"w", 1600}, {"h", 900}, {"name", ""}});
  create("shape:n", "frame", {{"w", 1600}, {"h", 900}, {"name", "Screenshot of the settings"}});
  create("shape:narrow", "frame", {{"w", 40}, {"h", 900}, {"name", "Screenshot of the settings"}});
  // Uneven zooms give widths that are not whole numbers, where rounding the text width plus
  // padding could cut a name that fits.
  for (const double zoom : {0.1, 0.2871, 0.43, 0.5, 0.7331, 1.0, 1.37, 2.9}) {
    SvgRenderContext context;
    context.zoom = zoom;
    const auto markup = [&](const char* id) {
      return editor.shape_utils().of("frame").to_svg(editor, *editor.get_shape(id), context)->markup;
    };
    EXPECT_NE(markup("shape:f").find(">Frame</text>"), std::string::npos) << zoom;
    EXPECT_NE(markup("shape:n").find(">Screenshot of the settings</text>"), std::string::npos) << zoom;
    EXPECT_NE(markup("shape:narrow").find("\xE2\x80\xA6</text>"), std::string::npos) << zoom << ": too long, cut";
  }
}

// Only a shape whose util has text is edited as rich text: a frame is
// renamed through its heading, and what has neither is not edited at all.
TEST_F(FrameImageTest, AFrameIsEditedThroughItsNameAndNeverAsRichText) {
  create("shape:f", "frame", {{"w", 300}, {"h", 200}});
  create("shape:t", "text", {});
  create("shape:g", "draw", {});
  // edit_target is answered by the util registered for the shape's type and sees only the shape.
  const auto target = [&](const char* id) {
    const ShapeRecord& shape = *editor.get_shape(id);
    return editor.shape_utils().of(shape.type()).edit_target(shape);
  };
  EXPECT_EQ(target("shape:f"), EditTarget::name);
  EXPECT_EQ(target("shape:t"), EditTarget::rich_text);
  EXPECT_EQ(target("shape:g"), EditTarget::none);
}

// Each case starts from the same 100 by 50 record. Right with -1 flips the frame across its origin
// to x -100. Left with 0.001 gives a width of 0.1, clamped to 1 with the right edge kept at 0.1,
// so x is -0.9; top with 0.01 gives a height of 0.5, clamped to 1 with y at -0.5.
TEST_F(FrameImageTest, FrameResizeFlipsAndKeepsAMinimumSize) {
  create("shape:f", "frame", {{"w", 100}, {"h", 50}});
  const auto& util = editor.shape_utils().of("frame");
  const ShapeRecord initial = *editor.get_shape("shape:f");
  struct Case {
    ResizeHandle handle;
    double sx, sy;
    Box expected;  // x, y, w, h
  } cases[] = {
      {ResizeHandle::bottom_right, 2, 0.5, {0, 0, 200, 25}},
      {ResizeHandle::right, -1, 1, {-100, 0, 100, 50}},  // flipped over the origin
      {ResizeHandle::left, 0.001, 1, {-0.9, 0, 1, 50}},  // the right edge stays put
      {ResizeHandle::top, 1, 0.01, {0, -0.5, 100, 1}},
  };
  for (const auto& c : cases) {
    ResizeInfo info;
    info.handle = c.handle;
    info.scale_x = c.sx;
    info.scale_y = c.sy;
    // on_resize returns the proposed change; each case passes the same copied initial record.
    const auto out = util.on_resize(editor, initial, info);
    ASSERT_TRUE(out);
    const auto& p = std::get<FrameProps>(out->props);
    EXPECT_NEAR(out->x, c.expected.x, 1e-9);
    EXPECT_NEAR(out->y, c.expected.y, 1e-9);
    EXPECT_NEAR(p.w, c.expected.w, 1e-9);
    EXPECT_NEAR(p.h, c.expected.h, 1e-9);
  }
}

// The frame starts at (100, 100), 300 square, with a 20 by 10 child at local (50, 60). Fitting
// both axes with a margin of 10 gives (140, 150), 40 by 30, and the child moves to (10, 10), so
// its page position (150, 160) is kept. Horizontal and vertical fits change only their own axis's
// size and child offset, leaving the frame's position where it was.
TEST_F(FrameImageTest, FittingAFrameToItsChildrenKeepsAMarginOfTen) {
  struct Case {
    FrameFit fit;
    Box frame;            // x, y, w, h after
    double child_x, child_y;
  } cases[] = {
      {FrameFit::both, {140, 150, 40, 30}, 10, 10},  // the children keep their page positions
      {FrameFit::horizontal, {100, 100, 40, 300}, 10, 60},
      {FrameFit::vertical, {100, 100, 300, 30}, 50, 10},
  };
  for (const auto& c : cases) {
    // Each case deletes and recreates the frame and child inside one run; has() skips the delete
    // on the first pass.
    editor.run([&] {
      if (has("shape:f")) editor.delete_shape("shape:f");
      create("shape:f", "frame", {{"w", 300}, {"h", 300}}, 100, 100);
      create("shape:c", "geo", {{"w", 20}, {"h", 10}}, 50, 60, "shape:f");
    });
    fit_frame_to_content(editor, "shape:f", c.fit);
    const ShapeRecord& f = *editor.get_shape("shape:f");
    const auto& p = std::get<FrameProps>(f.props);
    EXPECT_EQ((Box{f.x, f.y, p.w, p.h}), c.frame) << static_cast<int>(c.fit);
    EXPECT_EQ(editor.get_shape("shape:c")->x, c.child_x);
    EXPECT_EQ(editor.get_shape("shape:c")->y, c.child_y);
  }
}

// On the canvas the image carries its asset id and alpha as data attributes and no href; only
// export inlines the data URL. flipX is the matrix that negates x and shifts by the width of 200.
TEST_F(FrameImageTest, ImageNamesItsAssetOnTheCanvasAndInlinesItInExports) {
  add_asset("asset:a");
  create("shape:plain", "image", {{"w", 200}, {"h", 100}, {"assetId", "asset:a"}, {"flipX", true}});
  EXPECT_EQ(svg("shape:plain"),
            R"svg(<image data-penvas-asset="asset:a" data-penvas-alpha="1" x="0" y="0" width="200" height="100" )svg" R"svg(preserveAspectRatio="none" )svg"
            R"svg(transform="matrix(-1 0 0 1 200 0)"/>)svg");
  EXPECT_EQ(svg("shape:plain").find("href"), std::string::npos);
  EXPECT_NE(svg("shape:plain", true).find(R"svg(<image href="data:image/png;base64,iVBORw0KGgo=")svg"), std::string::npos);

  // The crop keeps x 0.25 to 0.75 and y 0.5 to 1, half of each axis. A 100 by 50 shape therefore
  // draws the full image at 200 by 100, shifted by 0.25 x 200 = 50 and 0.5 x 100 = 50. The clip
  // polygon is the shape's own box, and its id uses the shape id with the colon made an
  // underscore.
  create("shape:crop", "image",
         {{"w", 100}, {"h", 50}, {"assetId", "asset:a"}, {"flipY", true},
          {"crop", {{"topLeft", {{"x", 0.25}, {"y", 0.5}}}, {"bottomRight", {{"x", 0.75}, {"y", 1}}}}}});
  SvgRenderContext context;
  const auto cropped = editor.shape_utils().of("image").to_svg(editor, *editor.get_shape("shape:crop"), context);
  ASSERT_TRUE(cropped);
  // The full image is 200 x 100 at this scale, shifted so the crop's corner is at 0, 0, and mirrored
  // within itself.
  EXPECT_EQ(cropped->markup,
            R"svg(<g clip-path="url(#penvas_image_clip_shape_crop)"><image data-penvas-asset="asset:a" data-penvas-alpha="1" )svg" R"svg(x="-50" y="-50" )svg"
            R"svg(width="200" height="100" preserveAspectRatio="none" transform="matrix(1 0 0 -1 0 0)"/></g>)svg");
  ASSERT_EQ(cropped->defs.size(), 1U);
  EXPECT_EQ(cropped->defs[0],
            R"svg(<clipPath id="penvas_image_clip_shape_crop"><polygon points="0,0 100,0 100,50 0,50"/></clipPath>)svg");

  create("shape:lost", "image", {{"assetId", "asset:gone"}});
  // On the canvas a missing asset draws a placeholder marked penvas-broken-image.
  EXPECT_NE(svg("shape:lost").find("penvas-broken-image"), std::string::npos);
  EXPECT_EQ(svg("shape:lost", true), "<none>") << "exports draw nothing without a source";
}

TEST_F(FrameImageTest, MirroringAnImageFlipsItAndMirrorsItsCrop) {
  add_asset("asset:a");
  create("shape:i", "image",
         {{"w", 100}, {"h", 50}, {"assetId", "asset:a"},
          {"crop", {{"topLeft", {{"x", 0.1}, {"y", 0}}}, {"bottomRight", {{"x", 0.5}, {"y", 1}}}}}});
  ResizeInfo info;
  info.mode = ResizeMode::scale_shape;
  info.scale_x = -1;
  const auto out = editor.shape_utils().of("image").on_resize(editor, *editor.get_shape("shape:i"), info);
  ASSERT_TRUE(out);
  const auto& p = std::get<ImageProps>(out->props);
  EXPECT_TRUE(p.flipX);
  EXPECT_FALSE(p.flipY);
  EXPECT_DOUBLE_EQ(p.crop->topLeft.x, 0.5);
  EXPECT_DOUBLE_EQ(p.crop->bottomRight.x, 0.9);
  EXPECT_DOUBLE_EQ(out->x, -100);
}

}  // namespace
}  // namespace penvas::testing
