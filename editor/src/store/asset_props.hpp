/*
 * Declares the props stored for image, video and bookmark assets and for arrow bindings. Each has
 * a kType tag, a fields list that the codec uses to decode, encode, write and check it, and
 * defaulted equality. AssetProps is the variant of the three asset kinds.
 */
#pragma once

#include "store/codec.hpp"
#include "store/shape_props.hpp"

#include <string>
#include <string_view>
#include <variant>

namespace penvas {

struct ImageAssetProps {
  // kType names which kind of asset or binding these props describe.
  static constexpr std::string_view kType = "image";
  double w = 0;
  double h = 0;
  std::string name;
  bool isAnimated = false;
  // mimeType and src are std::optional, so their keys must be present but may be null. fileSize
  // and pixelRatio are Maybe, so their keys may be left out and are then not written back.
  std::optional<std::string> mimeType;
  std::optional<std::string> src;
  Maybe<double> fileSize;
  Maybe<double> pixelRatio;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("w", s.w);
    v("h", s.h);
    v("name", s.name);
    v("isAnimated", s.isAnimated);
    v("mimeType", s.mimeType);
    // A field's check runs only when its value is present; a null src or an absent fileSize or
    // pixelRatio skips it.
    v("src", s.src, check::src_url);
    v("fileSize", s.fileSize, check::nonzero_positive);
    v("pixelRatio", s.pixelRatio, check::positive);
  }
  friend bool operator==(const ImageAssetProps&, const ImageAssetProps&) = default;
};

struct VideoAssetProps {
  static constexpr std::string_view kType = "video";
  double w = 0;
  double h = 0;
  std::string name;
  bool isAnimated = false;
  std::optional<std::string> mimeType;
  std::optional<std::string> src;
  Maybe<double> fileSize;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("w", s.w);
    v("h", s.h);
    v("name", s.name);
    v("isAnimated", s.isAnimated);
    v("mimeType", s.mimeType);
    v("src", s.src, check::src_url);
    v("fileSize", s.fileSize);
  }
  friend bool operator==(const VideoAssetProps&, const VideoAssetProps&) = default;
};

struct BookmarkAssetProps {
  static constexpr std::string_view kType = "bookmark";
  // All four bookmark strings are required keys that cannot be null; only src may be null.
  std::string title;
  std::string description;
  std::string image;
  std::string favicon;
  std::optional<std::string> src;
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("title", s.title);
    v("description", s.description);
    v("image", s.image);
    v("favicon", s.favicon);
    v("src", s.src, check::src_url);
  }
  friend bool operator==(const BookmarkAssetProps&, const BookmarkAssetProps&) = default;
};

using AssetProps = std::variant<ImageAssetProps, VideoAssetProps, BookmarkAssetProps>;

namespace check {
// Validators for the terminal and snap strings of ArrowBindingProps below.
Problem terminal(const std::string& value);
Problem binding_snap(const std::string& value);
}  // namespace check

struct ArrowBindingProps {
  static constexpr std::string_view kType = "arrow";
  // The defaults apply only to props built in code: decoding requires every key, because none of
  // these fields is a Maybe.
  std::string terminal = "end";
  RecordPoint normalizedAnchor{0.5, 0.5};
  bool isExact = false;
  bool isPrecise = false;
  std::string snap = "none";
  template <class Self, class Visit>
  static void fields(Self& s, Visit&& v) {
    v("terminal", s.terminal, check::terminal);
    v("normalizedAnchor", s.normalizedAnchor);
    v("isExact", s.isExact);
    v("isPrecise", s.isPrecise);
    v("snap", s.snap, check::binding_snap);
  }
  friend bool operator==(const ArrowBindingProps&, const ArrowBindingProps&) = default;
};

}  // namespace penvas
