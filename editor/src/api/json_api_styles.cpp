/*
 * Binds the style-panel methods of the JavaScript API. They set a style or opacity on the
 * selection, choose one the way the panel does, read the styles and opacity the selection shares,
 * list palette colours, and read or set the colour mode. Small value and argument types list their
 * fields for the shared codec. The OneOf tag types fix which strings a field may hold. Style ids
 * are resolved by property_or_fail, and with_checked_value turns a std::invalid_argument from the
 * editor into the method's argument error.
 */
#include "api/api_values.hpp"
#include "editor/editor.hpp"
#include "api/json_api_table.hpp"
#include "editor/style_ops.hpp"
#include "styles/palette.hpp"

#include <array>
#include <map>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace penvas {

namespace {

// The strings a SharedStyle or SharedOpacity type may hold: one value across the selection, or a
// mix.
struct SharedKinds {
  static constexpr std::array<std::string_view, 2> values = {"shared", "mixed"};
};
// getColorMode only ever answers light or dark; setColorMode also takes system, listed below.
struct ColorModes {
  static constexpr std::array<std::string_view, 2> values = {"light", "dark"};
};
struct ColorSchemeNames {
  static constexpr std::array<std::string_view, 3> values = {"light", "dark", "system"};
};

struct SharedStyleValue {
  static constexpr const char* kApiName = "SharedStyle";
  api::OneOf<SharedKinds> type;
  // Set only when type is shared; a mixed entry leaves the value out.
  Maybe<std::string> value;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("type", s.type);
    v("value", s.value);
  }
};

struct SharedOpacityValue {
  static constexpr const char* kApiName = "SharedOpacity";
  api::OneOf<SharedKinds> type;
  Maybe<double> value;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("type", s.type);
    v("value", s.value);
  }
};

// A colour of the palette as swatches show it: its name and the colour
// strokes and text take in light and in dark mode.
struct PaletteColorValue {
  static constexpr const char* kApiName = "PaletteColor";
  std::string name;
  std::string light;
  std::string dark;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("name", s.name);
    v("light", s.light);
    v("dark", s.dark);
  }
};

struct StyleValueArgs {
  std::string style;
  std::string value;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("style", s.style);
    v("value", s.value);
  }
};

struct OpacityArgs {
  double opacity = 1;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("opacity", s.opacity);
  }
};

// A pick in the style panel; `accelerator` is whether Ctrl was held.
struct ChooseStyleArgs {
  std::string style;
  std::string value;
  // A missing accelerator counts as false in the handler.
  Maybe<bool> accelerator;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("style", s.style);
    v("value", s.value);
    v("accelerator", s.accelerator);
  }
};

struct ChooseOpacityArgs {
  double opacity = 1;
  Maybe<bool> accelerator;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("opacity", s.opacity);
    v("accelerator", s.accelerator);
  }
};

struct ColorModeArgs {
  api::OneOf<ColorSchemeNames> mode;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("mode", s.mode);
  }
};

// Maps a style id to its property. An unknown id throws the invalid-arguments error, for example
// chooseStyle: Unknown style "x".
style::Property property_or_fail(std::string_view method, const std::string& id) {
  const auto property = style::property_from_id(id);
  if (!property) bad_arguments(method, "Unknown style \"" + id + "\"");
  return *property;
}

// Runs `fn`, turning a refused value into the method's argument error.
template <class Fn>
void with_checked_value(std::string_view method, Fn&& fn) {
  // Only std::invalid_argument is converted; any other exception passes through unchanged.
  try {
    fn();
  } catch (const std::invalid_argument& e) {
    bad_arguments(method, e.what());
  }
}

// Walks every style property and emits an entry only for those the shared styles report, keyed by
// property id. std::map keeps the keys sorted.
std::map<std::string, SharedStyleValue> shared_styles_value(const SharedStyles& shared) {
  std::map<std::string, SharedStyleValue> out;
  for (const auto property : style::all_properties()) {
    const auto& entry = shared.get(property);
    if (!entry) continue;
    SharedStyleValue value;
    if (entry->kind == SharedKind::mixed) {
      value.type.value = "mixed";
    } else {
      value.type.value = "shared";
      value.value.value = entry->value;
    }
    out.emplace(std::string(style::id_of(property)), std::move(value));
  }
  return out;
}

// Every colour in palette order.
std::vector<PaletteColorValue> palette_colors() {
  std::vector<PaletteColorValue> out;
  // The loop relies on the i-th name belonging to the Color whose value is i, so that i casts
  // straight to style::Color.
  const auto names = style::names_of<style::Color>();
  for (std::size_t i = 0; i < names.size(); ++i) {
    const auto color = static_cast<style::Color>(i);
    // Each colour takes the solid variant from the light palette and from the dark palette.
    out.push_back({std::string(names[i]), std::string(light_palette().variants(color).solid),
                   std::string(dark_palette().variants(color).solid)});
  }
  return out;
}

SharedOpacityValue shared_opacity_value(const SharedOpacity& shared) {
  SharedOpacityValue out;
  // Any kind other than mixed is reported as shared, but a value is written only for
  // SharedKind::shared.
  out.type.value = shared.kind == SharedKind::mixed ? "mixed" : "shared";
  if (shared.kind == SharedKind::shared) out.value.value = shared.value;
  return out;
}

}  // namespace

void add_style_handlers(ApiTable& t) {
  add_method(t, "setStyleForSelectedShapes", [](Editor& e, const StyleValueArgs& a) {
    // The style id is resolved outside with_checked_value; an unknown id is already an ApiError
    // from bad_arguments.
    const auto property = property_or_fail("setStyleForSelectedShapes", a.style);
    with_checked_value("setStyleForSelectedShapes", [&] { set_style_for_selected_shapes(e, property, a.value); });
  });
  add_method(t, "setOpacityForSelectedShapes", [](Editor& e, const OpacityArgs& a) {
    with_checked_value("setOpacityForSelectedShapes", [&] { set_opacity_for_selected_shapes(e, a.opacity); });
  });
  add_method(t, "getSharedStyles", [](Editor& e, const NoArgs&) { return shared_styles_value(get_shared_styles(e)); });
  add_method(t, "getSharedOpacity", [](Editor& e, const NoArgs&) { return shared_opacity_value(get_shared_opacity(e)); });
  add_method(t, "chooseStyle", [](Editor& e, const ChooseStyleArgs& a) {
    const auto property = property_or_fail("chooseStyle", a.style);
    with_checked_value("chooseStyle",
                       [&] { choose_style(e, property, a.value, a.accelerator.value.value_or(false)); });
  });
  add_method(t, "chooseOpacity", [](Editor& e, const ChooseOpacityArgs& a) {
    with_checked_value("chooseOpacity",
                       [&] { choose_opacity(e, a.opacity, a.accelerator.value.value_or(false)); });
  });
  add_method(t, "getPaletteColors", [](Editor&, const NoArgs&) { return palette_colors(); });
  add_method(t, "getColorMode", [](Editor& e, const NoArgs&) {
    // Wraps the mode's string so the result is typed as light or dark.
    return api::OneOf<ColorModes>{std::string(to_string(get_color_mode(e)))};
  });
  add_method(t, "setColorMode", [](Editor& e, const ColorModeArgs& a) {
    // The mode already passed OneOf<ColorSchemeNames> when it was decoded, so parse_color_scheme's
    // result is dereferenced without a check.
    set_color_mode(e, *parse_color_scheme(a.mode.value));
  });
}

}  // namespace penvas
