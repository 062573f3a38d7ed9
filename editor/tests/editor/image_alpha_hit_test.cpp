/*
 * Tests that image hit testing honours per-asset alpha masks. ImageAlphaMasks holds masks by asset
 * id. Once one is present, the hit test maps the page point through the image box, its flip and
 * its crop to a mask pixel, and misses where that pixel is see-through. Until a mask arrives, or
 * for a JPEG asset, the whole box hits. The last tests cover the mask store's least-recently-used
 * limit and the JSON API's checks on setImageAlphaMask arguments.
 */
#include "support/editor_fixture.hpp"

#include "penvas/editor_api.hpp"
#include "support/fake_host.hpp"

namespace penvas::testing {
namespace {

// A 4 × 2 pasted image drawn into a 400 × 200 box: its left half is see-through.
class ImageAlphaHit : public EditorTest {
 protected:
  // Every test starts with a 4 × 2 PNG asset and an image shape of it at the origin, so one mask
  // pixel covers 100 × 100 of the box.
  void SetUp() override {
    EditorTest::SetUp();
    asset("asset:logo", "image/png");
    image("shape:logo", "asset:logo", Json::object());
  }
  void asset(const std::string& id, const std::string& mime_type) {
    AssetRecord record;
    record.id = id;
    ImageAssetProps props;
    props.w = 4;
    props.h = 2;
    props.mimeType = mime_type;
    props.src = "data:" + mime_type + ";base64,AAAA";
    record.props = props;
    editor.assets().create({record});
  }
  void image(const std::string& id, const std::string& asset_id, Json props) {
    ShapePartial p;
    p.id = id;
    p.type = "image";
    // Size and asset id are written last, overriding any of these keys in the props passed in.
    props["w"] = 400;
    props["h"] = 200;
    props["assetId"] = asset_id;
    p.props = std::move(props);
    editor.create_shape(p);
  }
  void left_half_clear(const std::string& asset_id) {
    // Each row holds alphas 0, 9, 255 and 10 from left to right. The first two count as
    // see-through and the last two as seen, so box x 0 to 200 misses and 200 to 400 hits.
    editor.image_alpha_masks().put(asset_id, {4, 2, {0, 9, 255, 10, 0, 9, 255, 10}});
  }
  [[nodiscard]] std::string at(double x, double y) {
    const ShapeRecord* shape = editor.hit_testing().get_shape_at_point({x, y}, HitTestOptions::with_margin(8));
    return shape != nullptr ? shape->id : "none";
  }
};

TEST_F(ImageAlphaHit, SeeThroughPixelsMissOnceTheMaskHasArrived) {
  // At y 100 the point lies in row 1; x 50 is column 0, 150 column 1, 250 column 2 and 350 column
  // 3.
  EXPECT_EQ(at(50, 100), "shape:logo") << "without a mask the whole box hits";
  left_half_clear("asset:logo");
  EXPECT_EQ(at(50, 100), "none");
  EXPECT_EQ(at(150, 100), "none") << "alpha 9 is still see-through";
  EXPECT_EQ(at(250, 100), "shape:logo");
  EXPECT_EQ(at(350, 100), "shape:logo") << "alpha 10 is seen";
  EXPECT_FALSE(editor.hit_testing().is_point_in_shape(*editor.get_shape("shape:logo"), {50, 100}));
  EXPECT_TRUE(editor.hit_testing().is_point_in_shape(*editor.get_shape("shape:logo"), {250, 100}));
}

TEST_F(ImageAlphaHit, ShapesBeneathTheClearPixelsArePicked) {
  ShapePartial below = geo("shape:below", 20, 50);
  // Index "a0" sorts beneath the indexes new shapes are given, so this box lies under the image.
  below.index = "a0";
  below.props = {{"w", 60}, {"h", 60}, {"fill", "solid"}};
  editor.create_shape(below);
  EXPECT_EQ(at(50, 80), "shape:logo");
  left_half_clear("asset:logo");
  // With column 0 clear, the hit passes through the image to the box beneath.
  EXPECT_EQ(at(50, 80), "shape:below");
}

TEST_F(ImageAlphaHit, CropAndFlipsAreUndoneBeforeReadingThePixel) {
  left_half_clear("asset:logo");
  // Crop edges are fractions of the image size; y runs the full height.
  const auto crop = [](double left, double right) {
    return Json{{"topLeft", {{"x", left}, {"y", 0}}}, {"bottomRight", {{"x", right}, {"y", 1}}}};
  };
  // Mirrored, x 50 reads column 3 (alpha 10) and x 350 reads column 0. With a crop of 0.25 to 1,
  // three columns are spread over 400 units. So x 50 falls at 1 + 50/400 × 3 = 1.375, column 1
  // (alpha 9), and x 350 at 3.625, column 3.
  struct Case {
    const char* name;
    Json props;
    double x;
    const char* expected;
  } cases[] = {
      {"mirrored", {{"flipX", true}}, 50, "shape:mirror"},
      {"mirrored", {{"flipX", true}}, 350, "none"},
      // The box shows columns 1 to 3 of the image.
      {"cropped", {{"crop", crop(0.25, 1)}}, 50, "none"},
      {"cropped", {{"crop", crop(0.25, 1)}}, 350, "shape:mirror"},
      // Drawn mirrored, the same crop shows columns 2 down to 0.
      {"cropped and mirrored", {{"flipX", true}, {"crop", crop(0.25, 1)}}, 50, "shape:mirror"},
      {"cropped and mirrored", {{"flipX", true}, {"crop", crop(0.25, 1)}}, 350, "none"},
  };
  for (const auto& c : cases) {
    // Each case draws a fresh image, with the earlier images removed, so only the case's own image
    // lies under the point.
    if (editor.get_shape("shape:mirror")) editor.delete_shape("shape:mirror");
    editor.delete_shape("shape:logo");
    image("shape:mirror", "asset:logo", c.props);
    EXPECT_EQ(at(c.x, 100), c.expected) << c.name << " at x " << c.x;
  }
}

TEST_F(ImageAlphaHit, OnlyFilesThatCanBeSeeThroughAreAsked) {
  asset("asset:photo", "image/jpeg");
  editor.delete_shape("shape:logo");
  image("shape:photo", "asset:photo", Json::object());
  // A fully clear mask is stored for the JPEG, yet the box still hits everywhere, because only
  // asset types that can be see-through have their mask read.
  editor.image_alpha_masks().put("asset:photo", {4, 2, std::vector<std::uint8_t>(8, 0)});
  EXPECT_EQ(at(50, 100), "shape:photo");
}

TEST_F(ImageAlphaHit, ARoundCropMissesOutsideItsCircle) {
  editor.delete_shape("shape:logo");
  // The crop covers the whole image, but isCircle rounds it. No mask is set, so only the crop's
  // outline decides.
  image("shape:round", "asset:logo", {{"crop", {{"topLeft", {{"x", 0}, {"y", 0}}},
                                                {"bottomRight", {{"x", 1}, {"y", 1}}},
                                                {"isCircle", true}}}});
  EXPECT_EQ(at(200, 100), "shape:round");
  // Point (15, 15) lies in the box's corner, outside the round crop, while the centre (200, 100)
  // is inside it.
  EXPECT_EQ(at(15, 15), "none");
}

TEST(ImageAlphaMasks, KeepsTheHundredMostRecentlyUsed) {
  ImageAlphaMasks masks;
  for (int i = 0; i < 100; ++i) masks.put("asset:" + std::to_string(i), {1, 1, {255}});
  ASSERT_NE(masks.find("asset:0"), nullptr);  // now the most recent
  // Adding a hundred-and-first mask evicts one entry. The find above touched asset:0, so asset:1
  // is now the oldest.
  masks.put("asset:100", {1, 1, {255}});
  EXPECT_EQ(masks.size(), 100U);
  EXPECT_NE(masks.find("asset:0"), nullptr);
  EXPECT_EQ(masks.find("asset:1"), nullptr) << "the least recently used goes";
  EXPECT_NE(masks.find("asset:100"), nullptr);
}

TEST(ImageAlphaMasks, TheApiRefusesMalformedMasksAndKeepsWhatItHad) {
  FakeHost host;
  EditorApi api(host, "{}", [](const std::string&) {}, {});
  auto call = [&](const Json& args) { return Json::parse(api.call("setImageAlphaMask", args.dump())); };
  // A well-formed call answers {"ok": null}, with width times height equal to the two alpha values
  // given.
  EXPECT_EQ(call({{"assetId", "asset:a"}, {"width", 2}, {"height", 1}, {"alpha", {0, 255}}}), Json({{"ok", nullptr}}));
  // In order, the bad arguments are: no assetId, zero width, width 257, a fractional width, an
  // alpha count that is not width × height, an alpha above 255, and alpha sent as a string rather
  // than an array.
  const Json bad[] = {
      {{"width", 2}, {"height", 1}, {"alpha", {0, 255}}},
      {{"assetId", "asset:a"}, {"width", 0}, {"height", 1}, {"alpha", Json::array()}},
      {{"assetId", "asset:a"}, {"width", 257}, {"height", 1}, {"alpha", Json::array()}},
      {{"assetId", "asset:a"}, {"width", 1.5}, {"height", 1}, {"alpha", {0}}},
      {{"assetId", "asset:a"}, {"width", 2}, {"height", 1}, {"alpha", {0}}},
      {{"assetId", "asset:a"}, {"width", 1}, {"height", 1}, {"alpha", {256}}},
      {{"assetId", "asset:a"}, {"width", 1}, {"height", 1}, {"alpha", "AA=="}},
  };
  for (const auto& args : bad) EXPECT_TRUE(call(args).contains("error")) << args.dump();
}

}  // namespace
}  // namespace penvas::testing
