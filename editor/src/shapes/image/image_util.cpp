/*
 * Implements the image shape: its box geometry, hit exclusion for round crops and transparent
 * pixels, resizing that keeps the crop and flips consistent, and SVG output. to_svg sizes the
 * whole image so that the crop window fills the w × h box, mirrors it about the whole image's
 * centre, and clips it to a rectangle or an ellipse. On the canvas the markup may ask the page for
 * the image's alpha; the masks it returns are read through ImageAlphaMasks in excludes_point. An
 * asset without a source renders a placeholder on the canvas and nothing in exports.
 */
#include "shapes/image/image_util.hpp"

#include "shapes/shape_context.hpp"
#include "geometry/polygon2d.hpp"
#include "shapes/image/alpha_masks.hpp"
#include "shapes/resize_box.hpp"
#include "text/svg_text.hpp"

#include <algorithm>

namespace penvas {

namespace {

const ImageProps& image_props(const ShapeRecord& shape) { return std::get<ImageProps>(shape.props); }

// Writes ` name="value"` with the number formatted by append_svg_number; the leading space
// separates it from the previous attribute.
void append_attr(std::string& out, std::string_view name, double value) {
  out += ' ';
  out += name;
  out += "=\"";
  append_svg_number(out, value);
  out += '"';
}

// A placeholder for an image that has nothing to show yet (or any more).
std::string placeholder(const ImageProps& props, bool dark, bool missing) {
  std::string out = "<rect";
  append_attr(out, "width", props.w);
  append_attr(out, "height", props.h);
  out += dark ? " fill=\"#1a1a1c\" stroke=\"#171a1c\"" : " fill=\"#edf0f2\" stroke=\"#e7ebee\"";
  out += " stroke-width=\"1\" vector-effect=\"non-scaling-stroke\"/>";
  if (missing) {
    // A broken-image mark: a small crossed square in the middle.
    const double size = std::min({props.w, props.h, 24.0}) / 2;
    // size is half the smallest of w, h and 24, so a 100 × 30 box gets a cross centred at (50, 15)
    // spanning 38..62 across and 3..27 down.
    const double cx = props.w / 2;
    const double cy = props.h / 2;
    out += "<path class=\"penvas-broken-image\" fill=\"none\" stroke=\"#9fa8b2\" stroke-width=\"1.5\" ";
    out += "vector-effect=\"non-scaling-stroke\" d=\"M";
    append_svg_number(out, cx - size);
    out += ' ';
    append_svg_number(out, cy - size);
    out += "L";
    append_svg_number(out, cx + size);
    out += ' ';
    append_svg_number(out, cy + size);
    out += "M";
    append_svg_number(out, cx + size);
    out += ' ';
    append_svg_number(out, cy - size);
    out += "L";
    append_svg_number(out, cx - size);
    out += ' ';
    append_svg_number(out, cy + size);
    out += "\"/>";
  }
  return out;
}

}  // namespace

GeometryPtr ImageShapeUtil::get_geometry(ShapeContext&, const ShapeRecord& shape) const {
  const ImageProps& props = image_props(shape);
  // The geometry is always the full box, even for a round crop; excludes_point removes the corners
  // outside the circle.
  return std::make_shared<Rectangle2d>(Rect2d{0, 0, props.w, props.h}, true);
}

bool ImageShapeUtil::excludes_point(ShapeContext& editor, const ShapeRecord& shape, Vec2 local) const {
  const ImageProps& props = image_props(shape);
  // Normalises the point against the ellipse inscribed in the box; e.g. in a 200 × 100 box, (190,
  // 50) gives nx 0.9 and ny 0, inside, while the corner (200, 100) gives 1 and 1, a sum of 2, and
  // is excluded.
  if (props.crop && props.crop->isCircle.value.value_or(false) && props.w > 0 && props.h > 0) {
    const double nx = (local.x - props.w / 2) / (props.w / 2);
    const double ny = (local.y - props.h / 2) / (props.h / 2);
    if (nx * nx + ny * ny > 1) return true;
  }
  // With no asset, no source, or a media type that cannot hold alpha, nothing beyond the circle
  // test is excluded.
  if (!props.assetId) return false;
  const AssetRecord* asset = editor.get_asset(*props.assetId);
  const auto* image = asset != nullptr ? std::get_if<ImageAssetProps>(&asset->props) : nullptr;
  if (image == nullptr || !image->src || image->src->empty() || !mime_type_has_alpha(image->mimeType.value_or(""))) {
    return false;
  }
  // Until the page has sent a mask, find returns null and the whole box hits; a successful find
  // also refreshes the mask's place in the cache.
  const AlphaMask* mask = editor.image_alpha_masks().find(asset->id);
  return mask != nullptr && image_transparent_at(props, *mask, PagePoint{local.x, local.y});
}

namespace {

// Media types every engine's canvas draws exactly as its SVG image would.
bool still_raster(const ImageAssetProps& asset) {
  // A missing mime type becomes an empty string, which matches none of the listed types, so the
  // image is treated as not plain.
  const std::string type = asset.mimeType.value_or("");
  return !asset.isAnimated && (type == "image/png" || type == "image/jpeg" || type == "image/webp");
}

}  // namespace

std::optional<PlainPicture> ImageShapeUtil::get_plain_picture(ShapeContext& editor, const ShapeRecord& shape) const {
  const auto* props = std::get_if<ImageProps>(&shape.props);
  // A plain picture is offered only for an image drawn untransformed; a crop, either flip, or no
  // asset sends the shape down the full SVG path.
  if (props == nullptr || props->crop || props->flipX || props->flipY || !props->assetId) return std::nullopt;
  const AssetRecord* asset = editor.get_asset(*props->assetId);
  const auto* image = asset ? std::get_if<ImageAssetProps>(&asset->props) : nullptr;
  if (image == nullptr || !image->src || image->src->empty() || !still_raster(*image)) return std::nullopt;
  return PlainPicture{asset->id, props->w, props->h};
}

std::optional<Json> ImageShapeUtil::create_shape_for_asset(const AssetRecord& asset) const {
  const auto* image = std::get_if<ImageAssetProps>(&asset.props);
  if (image == nullptr) return std::nullopt;
  // The new shape takes the asset's own width and height as its box.
  return Json{{"type", "image"}, {"props", {{"assetId", asset.id}, {"w", image->w}, {"h", image->h}}}};
}

std::optional<ShapeRecord> ImageShapeUtil::on_resize(ShapeContext&, const ShapeRecord& initial,
                                                     const ResizeInfo& info) const {
  if (!std::holds_alternative<ImageProps>(initial.props)) return std::nullopt;
  const ImageProps& before = image_props(initial);
  ShapeRecord out = resized_by_box<ImageProps>(initial, info, before.w, before.h);
  ImageProps& props = std::get<ImageProps>(out.props);
  // A flip toggles when that axis's scale is negative and is kept when it is positive; e.g. flipX
  // false with scale_x -0.5 gives true, and flipX true with scale_x 2 stays true. A zero scale
  // leaves the flag false.
  props.flipX = (info.scale_x < 0 && !before.flipX) || (info.scale_x > 0 && before.flipX);
  props.flipY = (info.scale_y < 0 && !before.flipY) || (info.scale_y > 0 && before.flipY);
  if (props.crop) {
    // A crop is stored against the unflipped image; mirroring the shape
    // mirrors which part of the image it shows.
    const bool scaled = info.mode == ResizeMode::scale_shape;
    // In scale_shape mode only an exact -1 scale counts as a mirror; in other modes any change of
    // the flip flag does.
    const bool mirror_x = (scaled && info.scale_x == -1) || (!scaled && props.flipX != before.flipX);
    const bool mirror_y = (scaled && info.scale_y == -1) || (!scaled && props.flipY != before.flipY);
    ImageCrop& crop = *props.crop;
    // The old crop is copied so that both edges are read before either is written; e.g. an x
    // window of 0.1..0.4 becomes 0.6..0.9.
    const ImageCrop was = crop;
    if (mirror_x) {
      crop.topLeft.x = 1 - was.bottomRight.x;
      crop.bottomRight.x = 1 - was.topLeft.x;
    }
    if (mirror_y) {
      crop.topLeft.y = 1 - was.bottomRight.y;
      crop.bottomRight.y = 1 - was.topLeft.y;
    }
  }
  return out;
}

std::optional<ShapeSvg> ImageShapeUtil::to_svg(ShapeContext& editor, const ShapeRecord& shape,
                                               const SvgRenderContext& context) const {
  if (!std::holds_alternative<ImageProps>(shape.props)) return std::nullopt;
  const ImageProps& props = image_props(shape);
  const AssetRecord* asset = props.assetId ? editor.get_asset(*props.assetId) : nullptr;
  const ImageAssetProps* image = asset ? std::get_if<ImageAssetProps>(&asset->props) : nullptr;
  const bool has_src = image != nullptr && image->src && !image->src->empty();
  ShapeSvg svg;
  if (!has_src) {
    // Exports leave out a shape that has nothing to show. The canvas draws a placeholder, adding
    // the broken-image mark only when no image asset record is found.
    if (context.for_export) return std::nullopt;
    svg.markup = placeholder(props, context.dark_mode, image == nullptr);
    return svg;
  }

  // The whole image at the shape's scale, placed so the crop's window falls
  // on the box.
  double full_w = props.w;
  double full_h = props.h;
  double x = 0;
  double y = 0;
  // The whole image is scaled so that the crop window fills the box, then shifted by the window's
  // start; e.g. w 100 with a crop spanning x 0.25..0.75 gives full_w 200 and x -50.
  if (props.crop) {
    const ImageCrop& crop = *props.crop;
    const double cw = crop.bottomRight.x - crop.topLeft.x;
    const double ch = crop.bottomRight.y - crop.topLeft.y;
    if (cw > 0 && ch > 0) {
      full_w = props.w / cw;
      full_h = props.h / ch;
      x = -crop.topLeft.x * full_w;
      y = -crop.topLeft.y * full_h;
    }
  }

  std::string image_el = "<image";
  // Exports embed the source itself, while the canvas markup names the asset by id.
  if (context.for_export) {
    image_el += " href=\"";
    append_escaped(image_el, *image->src);
    image_el += '"';
  } else {
    image_el += " data-penvas-asset=\"";
    append_escaped(image_el, asset->id);
    image_el += '"';
    // The page sends the alpha of images that can be see-through and can be
    // picked; the locked screenshot never is, so its decode is spared.
    if (mime_type_has_alpha(image->mimeType.value_or("")) && !shape.isLocked && !editor.has_locked_ancestor(shape)) {
      image_el += " data-penvas-alpha=\"1\"";
    }
  }
  append_attr(image_el, "x", x);
  append_attr(image_el, "y", y);
  append_attr(image_el, "width", full_w);
  append_attr(image_el, "height", full_h);
  image_el += " preserveAspectRatio=\"none\"";
  // matrix(-1 0 0 1 2cx 0) maps x to 2cx − x; e.g. with x -50 and full_w 200, cx is 50, so the
  // image's left edge at -50 moves to 150, its old right edge.
  if (props.flipX || props.flipY) {
    // Mirror about the whole image's centre.
    const double cx = x + full_w / 2;
    const double cy = y + full_h / 2;
    image_el += " transform=\"matrix(";
    append_svg_number(image_el, props.flipX ? -1 : 1);
    image_el += " 0 0 ";
    append_svg_number(image_el, props.flipY ? -1 : 1);
    image_el += ' ';
    append_svg_number(image_el, props.flipX ? 2 * cx : 0);
    image_el += ' ';
    append_svg_number(image_el, props.flipY ? 2 * cy : 0);
    image_el += ")\"";
  }
  image_el += "/>";

  if (!props.crop) {
    svg.markup = std::move(image_el);
    return svg;
  }
  // The clip id combines the export prefix with the shape's id, so each cropped shape gets its own
  // clipPath.
  const std::string clip_id = context.export_prefix + "penvas_image_clip_" + svg_id_part(shape.id);
  std::string clip = "<clipPath id=\"" + clip_id + "\">";
  // The clip is in box coordinates, so a circle crop is the ellipse inscribed in w × h, the same
  // one excludes_point tests against.
  if (props.crop->isCircle.value.value_or(false)) {
    clip += "<ellipse";
    append_attr(clip, "cx", props.w / 2);
    append_attr(clip, "cy", props.h / 2);
    append_attr(clip, "rx", props.w / 2);
    append_attr(clip, "ry", props.h / 2);
    clip += "/>";
  } else {
    clip += "<polygon points=\"0,0 ";
    append_svg_number(clip, props.w);
    clip += ",0 ";
    append_svg_number(clip, props.w);
    clip += ',';
    append_svg_number(clip, props.h);
    clip += " 0,";
    append_svg_number(clip, props.h);
    clip += "\"/>";
  }
  clip += "</clipPath>";
  // The clipPath goes into defs, and the markup wraps the image in a group that refers to it by
  // id.
  svg.defs.push_back(std::move(clip));
  svg.markup = "<g clip-path=\"url(#" + clip_id + ")\">" + image_el + "</g>";
  return svg;
}

}  // namespace penvas
