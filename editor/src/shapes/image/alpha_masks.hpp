#pragma once

// Pasted PNGs often carry transparent margins; a press there should reach
// what lies beneath. The page downsizes each such image once it has loaded
// and hands its alpha channel over; the hit test then asks the pixel under
// the pointer. Until a mask arrives the whole box hits.

#include "geometry/spaces.hpp"
#include "store/shape_props.hpp"

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace penvas {

struct AlphaMask {
  int width = 0;
  int height = 0;
  // Row-major, one byte per pixel.
  std::vector<std::uint8_t> alpha;
};

class ImageAlphaMasks {
 public:
  static constexpr int kMaxSide = 256;
  static constexpr std::size_t kCapacity = 100;

  // Throws std::invalid_argument for sizes outside 1..kMaxSide or an alpha
  // count that is not width × height.
  void put(const std::string& asset_id, AlphaMask mask);
  // Marks the mask as used most recently.
  [[nodiscard]] const AlphaMask* find(const std::string& asset_id);
  void erase(const std::string& asset_id);
  [[nodiscard]] std::size_t size() const { return by_id_.size(); }

 private:
  using Entry = std::pair<std::string, AlphaMask>;
  std::list<Entry> order_;  // most recently used first
  std::unordered_map<std::string, std::list<Entry>::iterator> by_id_;
};

// Whether the asset's kind of file can hold transparent pixels.
[[nodiscard]] bool mime_type_has_alpha(std::string_view mime_type);

// Whether a point in the image shape's own space falls on a pixel the eye
// sees through (alpha below 10), after undoing the shape's crop and flips
// the way it is drawn. Points outside the box are not this test's concern.
[[nodiscard]] bool image_transparent_at(const ImageProps& props, const AlphaMask& mask, PagePoint local);

}  // namespace penvas
