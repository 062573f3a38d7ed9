/*
 * Builds the SVG text of an export. The fragments are stably sorted by stacking index. Each masked
 * shape's clip path is written once into defs, followed by the given extra definitions. Each
 * fragment is then wrapped in a group that applies its page transform, scale, opacity and clip
 * reference.
 */
#include "export/svg_document.hpp"

#include <algorithm>
#include <unordered_set>

#include "geometry/path_text.hpp"

namespace penvas {
namespace {

void append_numbers(std::string& out, std::initializer_list<double> values) {
  bool first = true;
  for (const double value : values) {
    if (!first) out += ' ';
    append_path_number(out, value);
    first = false;
  }
}

void append_group_open(std::string& out, const ShapeFragment& fragment, const std::string& clip_id) {
  const Affine& m = fragment.page_transform;
  // The matrix places the fragment's own-space markup on the page. A scale other than 1 follows it
  // in the transform list, so the scale applies to the markup before the matrix does.
  out += R"(<g transform="matrix()";
  append_numbers(out, {m.a, m.b, m.c, m.d, m.e, m.f});
  out += ')';
  if (fragment.shape_scale != 1) {
    out += " scale(";
    append_numbers(out, {fragment.shape_scale, fragment.shape_scale});
    out += ')';
  }
  out += R"(" opacity=")";
  append_path_number(out, fragment.opacity);
  out += '"';
  if (fragment.mask) {
    out += R"( clip-path="url(#)";
    out += clip_id;
    out += ")\"";
  }
  out += '>';
}

}  // namespace

std::string clip_path_id(std::string_view export_prefix, std::string_view shape_id) {
  std::string id(export_prefix);
  id += "clip_";
  // Each character outside ASCII letters, digits, '-' and '_' becomes '_', one for one, so the
  // result keeps the shape id's length after the prefix.
  for (const char c : shape_id) {
    const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '_';
    id += safe ? c : '_';
  }
  return id;
}

std::string svg_document(const SvgRoot& root, std::string_view export_prefix,
                         std::vector<ShapeFragment> fragments, std::string_view extra_defs) {
  std::stable_sort(fragments.begin(), fragments.end(),
                   [](const ShapeFragment& a, const ShapeFragment& b) { return a.index < b.index; });

  std::string out = svg_root_open_tag(root);
  out += "<defs>";
  std::unordered_set<std::string_view> clipped;
  for (const ShapeFragment& fragment : fragments) {
    // A shape's background and foreground fragments share one clip path, and only the first is
    // written. The set holds views into the fragments vector, which stays unchanged during this
    // loop.
    if (!fragment.mask || !clipped.insert(fragment.shape_id).second) continue;
    out += R"(<clipPath id=")";
    out += clip_path_id(export_prefix, fragment.shape_id);
    // An empty path clips everything away, which is what an empty mask means.
    out += R"("><path d=")";
    // The transform and scale are passed because a clip-path on the group is resolved in the
    // group's own transformed user space, not in page space.
    out += clip_path_data(*fragment.mask, fragment.page_transform, fragment.shape_scale);
    out += R"("/></clipPath>)";
  }
  out += extra_defs;
  out += "</defs>";
  for (const ShapeFragment& fragment : fragments) {
    append_group_open(out, fragment,
                      fragment.mask ? clip_path_id(export_prefix, fragment.shape_id) : std::string());
    out += fragment.markup;
    out += "</g>";
  }
  out += "</svg>";
  return out;
}

}  // namespace penvas
