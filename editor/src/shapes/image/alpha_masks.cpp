/*
 * Keeps downsized alpha masks of image assets in a least-recently-used cache, and says whether a
 * point on an image shape lands on a see-through pixel. put checks the mask's size, inserts it at
 * the front of the recency list and evicts from the back once the list passes kCapacity. find
 * moves a hit to the front, so masks that keep being looked up stay cached. image_transparent_at
 * maps a shape-local point through the crop and the flips into the mask's pixel grid.
 */
#include "shapes/image/alpha_masks.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace penvas {

namespace {

// Alpha at or above this shows enough of the pixel to be aimed at.
constexpr std::uint8_t kVisibleAlpha = 10;

// Turns a 0..1 coordinate into a pixel index, clamping so that the far edge and points past the
// box still land on a real pixel; e.g. u = 1 and side = 4 give floor(4) = 4, clamped to 3.
std::size_t pixel_of(double u, int side) {
  const double scaled = std::floor(u * side);
  return static_cast<std::size_t>(std::clamp(scaled, 0.0, static_cast<double>(side - 1)));
}

}  // namespace

void ImageAlphaMasks::put(const std::string& asset_id, AlphaMask mask) {
  if (mask.width < 1 || mask.height < 1 || mask.width > kMaxSide || mask.height > kMaxSide) {
    throw std::invalid_argument("An alpha mask's sides must be 1 to 256 pixels");
  }
  if (mask.alpha.size() != static_cast<std::size_t>(mask.width) * static_cast<std::size_t>(mask.height)) {
    throw std::invalid_argument("An alpha mask needs one alpha value per pixel");
  }
  // Removing any old entry first keeps one list node per id; otherwise the old node would linger
  // in order_ with no map entry pointing at it.
  erase(asset_id);
  order_.emplace_front(asset_id, std::move(mask));
  by_id_[asset_id] = order_.begin();
  // Evicts the least recently used entries from the back; by_id_ is erased before pop_back because
  // the key lives in the node being removed.
  while (order_.size() > kCapacity) {
    by_id_.erase(order_.back().first);
    order_.pop_back();
  }
}

const AlphaMask* ImageAlphaMasks::find(const std::string& asset_id) {
  const auto it = by_id_.find(asset_id);
  if (it == by_id_.end()) return nullptr;
  // splice relinks the node without copying it, so the iterator held in by_id_ and the returned
  // pointer stay valid.
  order_.splice(order_.begin(), order_, it->second);
  return &it->second->second;
}

void ImageAlphaMasks::erase(const std::string& asset_id) {
  const auto it = by_id_.find(asset_id);
  if (it == by_id_.end()) return;
  order_.erase(it->second);
  by_id_.erase(it);
}

bool mime_type_has_alpha(std::string_view mime_type) {
  return mime_type == "image/png" || mime_type == "image/webp" || mime_type == "image/gif" ||
         mime_type == "image/avif";
}

bool image_transparent_at(const ImageProps& props, const AlphaMask& mask, PagePoint local) {
  // A box with no area cannot be mapped onto the mask, so it reports opaque and the press hits.
  if (props.w <= 0 || props.h <= 0) return false;
  double u = local.x / props.w;
  double v = local.y / props.h;
  // The crop's window spans [topLeft, bottomRight] of the whole image, and
  // the drawing mirrors the whole image about its centre.
  if (props.crop) {
    const ImageCrop& crop = *props.crop;
    const double cw = crop.bottomRight.x - crop.topLeft.x;
    const double ch = crop.bottomRight.y - crop.topLeft.y;
    // A crop window with no width or height is ignored, and the whole image is used instead.
    if (cw > 0 && ch > 0) {
      u = crop.topLeft.x + u * cw;
      v = crop.topLeft.y + v * ch;
    }
  }
  // Flips come after the crop because the crop is in whole-image terms and the mirror is about the
  // whole image; e.g. u 0.25 with a crop starting at 0.2 and 0.4 wide gives 0.3, and flipX turns
  // it into 0.7.
  if (props.flipX) u = 1 - u;
  if (props.flipY) v = 1 - v;
  const std::size_t column = pixel_of(u, mask.width);
  const std::size_t row = pixel_of(v, mask.height);
  return mask.alpha[row * static_cast<std::size_t>(mask.width) + column] < kVisibleAlpha;
}

}  // namespace penvas
