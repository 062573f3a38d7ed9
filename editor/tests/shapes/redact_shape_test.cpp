/*
 * Tests the redact tool from start to finish. A drag with the tool creates a box. Raster exports
 * report the box's region as an ExportRedaction, and its corners follow the box through moves,
 * resizes and a rotation. The fixture replays pointer gestures through the InputTest down, move
 * and up calls, and runs export_svg for a raster format to collect the redaction list. Other tests
 * check that a vector export draws a covering rectangle instead. They also check that loading
 * content accepts payloads written before the redact type but refuses shape types the store does
 * not know.
 */
#include "editor/content/get_content.hpp"
#include "export/svg_export.hpp"
#include "penvas/editor_api.hpp"
#include "tools/input_test_support.hpp"

#include <numbers>

namespace penvas::testing {
namespace {

class RedactTest : public InputTest {
 protected:
  // Replays a whole gesture: press, a move to the midpoint, another to the target, then release. A
  // move without the press, a 300 clock advance and a frame follow, so the editor has settled
  // before the test reads it.
  void drag(PagePoint from, PagePoint to, const Press& press = {}) {
    down(from.x, from.y, press);
    move((from.x + to.x) / 2, (from.y + to.y) / 2, press);
    move(to.x, to.y, press);
    up(to.x, to.y, press);
    move(to.x, to.y);
    host.advance_clock(300);
    frame();
  }
  // Exports in the given raster format, png by default, and returns the redactions. If the export
  // fails, EXPECT_TRUE records a failure and the helper returns an empty list.
  [[nodiscard]] std::vector<ExportRedaction> raster_redactions(ExportFormat format = ExportFormat::png) {
    ExportOptions options;
    options.format = format;
    const auto result = export_svg(editor, {}, options, "export_1_", false, true);
    EXPECT_TRUE(result.has_value());
    return result ? result->redactions : std::vector<ExportRedaction>{};
  }
  // Compares corners in order, each within 1e-6. The ASSERT on the count returns only from this
  // helper, so the calling test keeps running after a size mismatch.
  static void expect_corners(const ExportRedaction& r, const std::vector<PagePoint>& want, const char* what) {
    ASSERT_EQ(r.corners.size(), want.size()) << what;
    for (std::size_t i = 0; i < want.size(); ++i) {
      EXPECT_NEAR(r.corners[i].x, want[i].x, 1e-6) << what << " corner " << i;
      EXPECT_NEAR(r.corners[i].y, want[i].y, 1e-6) << what << " corner " << i;
    }
  }
};

TEST_F(RedactTest, ADragMakesABoxWhoseRasterRegionFollowsMoveResizeAndRotation) {
  editor.set_style_for_next_shapes("penvas:size", "l");
  editor.set_current_tool("redact");
  // Dragging from (100,100) to (260,180) with size l should give a box at the press point, about
  // 160 wide and 80 high.
  drag({100, 100}, {260, 180});
  const auto boxes = shapes_of("redact");
  ASSERT_EQ(boxes.size(), 1U);
  const std::string id = boxes[0]->id;
  EXPECT_EQ(editor.get_selected_shape_ids(), std::vector<std::string>{id});
  const auto box = [&] {
    const ShapeRecord* s = editor.get_shape(id);
    const auto& p = std::get<RedactProps>(s->props);
    return Box{s->x, s->y, p.w, p.h};
  };
  const Box drawn = box();
  EXPECT_EQ(drawn.x, 100);
  EXPECT_EQ(drawn.y, 100);
  EXPECT_NEAR(drawn.w, 160, 1.01);
  EXPECT_NEAR(drawn.h, 80, 1.01);

  auto r = raster_redactions();
  ASSERT_EQ(r.size(), 1U);
  EXPECT_EQ(r[0].how.mode, "pixelate");
  EXPECT_EQ(r[0].how.amount, 20) << "size l blocks";
  // Lists corners clockwise from the top-left. For the drawn box that is (100,100), (260,100),
  // (260,180), (100,180).
  const auto corners = [](Box b) {
    return std::vector<PagePoint>{{b.x, b.y}, {b.x + b.w, b.y}, {b.x + b.w, b.y + b.h}, {b.x, b.y + b.h}};
  };
  expect_corners(r[0], corners(drawn), "drawn");

  editor.set_current_tool("select");
  // Dragging from a point inside the box, (140,130) to (190,150), moves the box by the drag delta
  // (50,20), so the box now starts at (150,120).
  drag({drawn.x + 40, drawn.y + 30}, {drawn.x + 90, drawn.y + 50});
  const Box moved{drawn.x + 50, drawn.y + 20, drawn.w, drawn.h};
  expect_corners(raster_redactions()[0], corners(moved), "moved");

  // Dragging the bottom-right handle by (40,60) grows the box to 200 by 140, while the top-left
  // stays at (150,120).
  drag({moved.x + moved.w, moved.y + moved.h}, {moved.x + moved.w + 40, moved.y + moved.h + 60});  // corner handle
  const Box resized{moved.x, moved.y, moved.w + 40, moved.h + 60};
  expect_corners(raster_redactions()[0], corners(resized), "resized");

  ShapePartial turn;
  turn.id = id;
  turn.type = "redact";
  turn.rotation = std::numbers::pi / 2;
  editor.update_shape(turn);
  // A quarter turn about the box's own origin.
  const double x = resized.x;
  const double y = resized.y;
  // With x=150, y=120, w=200 and h=140, the expected corners are (150,120), (150,320), (10,320)
  // and (10,120). The width now runs down and the height runs to the left.
  expect_corners(raster_redactions()[0],
                 {{x, y}, {x, y + resized.w}, {x - resized.h, y + resized.w}, {x - resized.h, y}}, "rotated");
}

// A solid 50 by 30 box sits beside a geo shape. Each raster format must report the box as exactly
// one solid redaction.
TEST_F(RedactTest, RasterExportsLeaveTheBoxToThePixelsAndDocumentsCoverIt) {
  ShapePartial p;
  p.id = "shape:r";
  p.type = "redact";
  p.x = 10;
  p.y = 20;
  p.props = {{"w", 50}, {"h", 30}, {"redact", "solid"}, {"color", "red"}};
  editor.create_shape(p);
  editor.create_shape(geo("shape:g", 0, 0));

  for (const ExportFormat format : {ExportFormat::png, ExportFormat::jpeg, ExportFormat::webp}) {
    ExportOptions options;
    options.format = format;
    const auto result = export_svg(editor, {}, options, "export_1_", false, true);
    ASSERT_TRUE(result);
    ASSERT_EQ(result->redactions.size(), 1U);
    EXPECT_EQ(result->redactions[0].how.mode, "solid");
    EXPECT_EQ(result->svg.find("height=\"30\""), std::string::npos) << "the box is applied to pixels, not drawn";
  }
  // A document not meant for pixels (an SVG file, or SVG text asked for
  // whatever the format) covers the box instead.
  for (const bool raster_format : {false, true}) {
    ExportOptions vector;
    vector.format = raster_format ? ExportFormat::png : ExportFormat::svg;
    // Called without the trailing arguments, the same editor gives no redaction list, and the
    // markup must contain the 50 by 30 covering rect.
    const auto svg = export_svg(editor, {}, vector, "export_1_");
    ASSERT_TRUE(svg);
    EXPECT_TRUE(svg->redactions.empty());
    // The check stops at the leading # of the fill, so any colour value passes.
    EXPECT_NE(svg->svg.find("<rect width=\"50\" height=\"30\" fill=\"#"), std::string::npos) << svg->svg;
  }
}

// Exercises putContentOntoCurrentPage through EditorApi's JSON interface. A schema without the
// redact sequence is accepted. A schema with an extra sequence, and a shape of an unregistered
// type, both fail with the same migration message.
TEST_F(RedactTest, ContentFromBeforeTheTypeLoadsAndContentOfUnknownTypesIsRefused) {
  EditorApi api(host, "{}", [](const std::string&) {}, [](std::string_view, const std::string&) {});
  const auto put = [&](const Json& content) {
    return Json::parse(api.call("putContentOntoCurrentPage", Json{{"content", content}}.dump()));
  };
  ShapeRecord box;
  box.id = "shape:b";
  box.index = "a1";
  box.parentId = "page:page";
  box.props = GeoProps{};
  Json older = store_schema();
  // With the redact sequence removed, the schema matches one from before the type existed.
  older["sequences"].erase("com.penvas.shape.redact");
  const Json geo_shape = record_to_json(Record(box));
  EXPECT_FALSE(put(Json{{"schema", older}, {"shapes", Json::array({geo_shape})}}).contains("error"))
      << "a payload written before redactions existed";

  Json newer = store_schema();
  // A sequence the store does not know makes the schema newer than the store.
  newer["sequences"]["com.penvas.shape.stamp"] = 0;
  Json unknown = geo_shape;
  unknown["type"] = "stamp";
  for (const Json& content : {Json{{"schema", newer}, {"shapes", Json::array({geo_shape})}},
                              Json{{"schema", store_schema()}, {"shapes", Json::array({unknown})}}}) {
    const Json answer = put(content);
    EXPECT_EQ(answer["error"]["message"], "Could not put content: could not migrate content") << answer.dump();
  }
}

}  // namespace
}  // namespace penvas::testing
