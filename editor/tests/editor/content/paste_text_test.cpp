/*
 * Checks the paste path for plain text. clean_pasted_text normalises the raw string, and
 * has_right_to_left_script chooses the alignment. paste_text builds one text shape centred on a
 * page point, or returns nothing when the cleaned text is empty. Sizes and bounds are read back
 * through the editor fixture.
 */
#include "editor/content/paste_text.hpp"
#include "editor/content/pasted_text.hpp"
#include "support/editor_fixture.hpp"
#include "text/rich_text.hpp"

namespace penvas::testing {
namespace {

// In the cases, leading blank lines and the shared four-space indent go, which leaves "b();" two
// spaces deep. A tab and two spaces both count as indentation. CRLF and a lone CR both become LF,
// and blank-only input cleans to an empty string.
TEST(PastedText, IsCleanedOfIndentationBlankLinesAndTrailingBlanks) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"\n \n    if (a) {\n      b();  \n    }\n\n", "if (a) {\n  b();\n}"},
      {"\tone\n  two", "one\ntwo"},
      {"a\r\nb\rc", "a\nb\nc"},
      {"  lone", "lone"},
      {" \n\t\n", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(clean_pasted_text(c.in), c.out) << c.in;
  EXPECT_TRUE(has_right_to_left_script("abc \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"));  // Hebrew
  EXPECT_FALSE(has_right_to_left_script("caf\xC3\xA9 \xE2\x9C\x93 \xFF"));
}

class PasteText : public EditorTest {
 protected:
  std::string text_of(const std::string& id) {
    // std::get throws if the shape is not a text shape, so only ids returned by paste_text belong
    // here.
    return rich_text_to_plain_text(std::get<TextProps>(editor.get_shape(id)->props).richText.value);
  }
};

// The default viewport is 1080 × 720 at zoom 1: one line wraps past 920,
// several paragraphs past 972 (90 % of the viewport).
TEST_F(PasteText, AlignsAndWrapsByParagraphsAndWidth) {
  const std::string long_line(400, 'x');
  const struct {
    std::string text;
    const char* align;
    bool auto_size;
    double w;  // 0: as measured
  } cases[] = {
      {"one line", "middle", true, 0},
      {"  first\n  second", "start", true, 0},
      {long_line, "start", false, 920},
      {"short\n" + long_line, "start", false, 972},
      {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D\nabc", "end", true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 20));
    // Each case makes a new shape at the same point; earlier ones stay on the page but are not
    // looked at again.
    const auto id = paste_text(editor, c.text, PagePoint{500, 400});
    ASSERT_TRUE(id);
    const auto& props = std::get<TextProps>(editor.get_shape(*id)->props);
    EXPECT_EQ(props.textAlign, c.align);
    EXPECT_EQ(props.autoSize, c.auto_size);
    // Only the wrapped cases have a fixed width to compare; autosized ones take whatever was
    // measured.
    if (c.w > 0) {
      EXPECT_EQ(props.w, c.w);
    }
    const Box b = *editor.get_shape_page_bounds(*id);
    EXPECT_NEAR(b.x + b.w / 2, 500, 0.5) << "centred on the point";
    EXPECT_NEAR(b.y + b.h / 2, 400, 0.5);
  }
  // With no point given, the text is still pasted and cleaned of its indentation.
  EXPECT_EQ(text_of(*paste_text(editor, "  first\n  second", std::nullopt)), "first\nsecond");
  EXPECT_FALSE(paste_text(editor, " \n\t", std::nullopt)) << "blank text makes no shape";
}

TEST_F(PasteText, StaysClearOfTheViewportTop) {
  // Centring three lines on y 0 would put their top above the viewport, so the test expects the
  // top pushed down to 40.
  const auto id = paste_text(editor, "a\nb\nc", PagePoint{300, 0});
  ASSERT_TRUE(id);
  EXPECT_NEAR(editor.get_shape_page_bounds(*id)->y, 40, 0.5);
}

}  // namespace
}  // namespace penvas::testing
