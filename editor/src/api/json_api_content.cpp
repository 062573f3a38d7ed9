/*
 * Copies the chosen shapes of the current page out as Content JSON or as plain text, and puts or
 * pastes content or text back onto it. Incoming content is taken as any JSON value and handed to
 * content_from_json, whose ContentError becomes a refused ApiError. Optional points are turned
 * into PagePoint values, and omitted flags default to false.
 */
#include "api/api_values.hpp"
#include "editor/content/get_content.hpp"
#include "editor/content/paste_content.hpp"
#include "editor/content/paste_text.hpp"
#include "editor/content/put_content.hpp"
#include "editor/editor.hpp"
#include "api/json_api_table.hpp"

namespace penvas {

namespace {

using api::field;

// Content as getContentFromCurrentPage answers it and the put methods take it.
struct ContentType {
  static Json describe(api::Schema& s) {
    // Shapes and assets reuse the record schemas, so the Content description stays in step with
    // them.
    return api::named<ContentType>(s, "Content", [](api::Schema& inner) {
      Json shapes{{"array", api::ShapeRecordType::describe(inner)}};
      Json assets{{"array", api::AssetRecordType::describe(inner)}};
      Json fields = Json::array({field("schema", "object"), field("shapes", std::move(shapes)),
                                 field("rootShapeIds", Json{{"array", "string"}}),
                                 field("bindings", Json{{"array", "object"}}), field("assets", std::move(assets)),
                                 field("users", Json{{"array", "object"}})});
      return Json{{"fields", std::move(fields)}};
    });
  }
};

struct IdsArgs {
  // Unlike the store handlers, these take the ids as plain strings.
  std::vector<std::string> ids;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("ids", s.ids);
  }
};

// The content is any JSON value here: what it lacks is the core's to tell.
struct PutArgs {
  JsonValue content;
  Maybe<std::optional<api::Point>> point;
  Maybe<bool> select;
  Maybe<bool> preserveIds;
  Maybe<bool> preservePosition;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("content", s.content);
    v("point", s.point);
    v("select", s.select);
    v("preserveIds", s.preserveIds);
    v("preservePosition", s.preservePosition);
  }
};

struct PasteArgs {
  JsonValue content;
  Maybe<std::optional<api::Point>> point;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("content", s.content);
    v("point", s.point);
  }
};

struct PasteTextArgs {
  std::string text;
  Maybe<std::optional<api::Point>> point;
  // A rich-text document made from the pasted HTML.
  Maybe<std::optional<JsonValue>> richText;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("text", s.text);
    v("point", s.point);
    v("richText", s.richText);
  }
};

// An absent or null point gives nullopt; otherwise its x and y become the page point.
std::optional<PagePoint> page_point(const Maybe<std::optional<api::Point>>& point) {
  const auto p = api::present(point);
  if (!p) return std::nullopt;
  return PagePoint{p->x, p->y};
}

// Only a ContentError is turned into a refused ApiError; any other exception passes through
// unchanged.
Content read_content(const JsonValue& json) {
  try {
    return content_from_json(json.value);
  } catch (const ContentError& e) {
    throw ApiError(api_code::refused, e.what());
  }
}

}  // namespace

void add_content_handlers(ApiTable& t) {
  // The shapes (with descendants, bindings, assets, users) for the clipboard;
  // null when none of the ids is a shape of the current page.
  add_method(t, "getContentFromCurrentPage",
             [](Editor& e, const IdsArgs& a) -> std::optional<api::Typed<ContentType>> {
               // nullopt is answered as null when no id names a shape of the current page.
               auto content = get_content_from_current_page(e, a.ids);
               if (!content) return std::nullopt;
               return api::Typed<ContentType>{content_to_json(*content)};
             });
  // The text of those shapes that have any, joined by spaces ("" for none).
  add_method(t, "getContentPlainText", [](Editor& e, const IdsArgs& a) {
    const auto content = get_content_from_current_page(e, a.ids);
    return content ? content_plain_text(e, *content) : std::string();
  });
  add_method(t, "putContentOntoCurrentPage", [](Editor& e, const PutArgs& a) {
    // Every flag left out of the arguments is false.
    PutContentOptions options;
    options.point = page_point(a.point);
    options.select = a.select.value.value_or(false);
    options.preserve_ids = a.preserveIds.value.value_or(false);
    options.preserve_position = a.preservePosition.value.value_or(false);
    return put_content_onto_current_page(e, read_content(a.content), options);
  });
  add_method(t, "pasteContent",
             [](Editor& e, const PasteArgs& a) { return paste_content(e, read_content(a.content), page_point(a.point)); });
  add_method(t, "pasteText", [](Editor& e, const PasteTextArgs& a) {
    // A null or absent richText reaches paste_text as nullopt; otherwise its JSON value is passed
    // on.
    const auto rich = api::present(a.richText);
    return paste_text(e, a.text, page_point(a.point), rich ? std::optional<Json>(rich->value) : std::nullopt);
  });
}

}  // namespace penvas
