/*
 * Checks that svg_document writes the root tag, then a defs block holding one clipPath per clipped
 * shape id followed by the extra defs text, then each fragment wrapped in a g that carries its
 * transform, scale, opacity and clip. Fragments are written in order of their index. Each clip id
 * is the given prefix, then "clip_", then the shape id with its colon turned into an underscore.
 */
#include "export/svg_document.hpp"

#include <gtest/gtest.h>

namespace {

using namespace penvas;

TEST(SvgDocument, FragmentsSortedByIndexAfterDefsWithTheirClipAndPlacement) {
  const SvgRoot root{100, 80, {0, 0, 100, 80}, std::nullopt, ColorMode::light, "#fcfffe"};
  // The fragments are listed out of order, with indices 12002, 12001 and 8002, and must come out
  // as 8002, 12001, 12002.
  std::vector<ShapeFragment> fragments{
      {"shape:stroke", 12002, "<path d=\"M0,0\"/>", Affine::placed(10, 20, 0), 2, 0.5,
       corners_of({0, 0, 100, 80})},
      {"shape:image", 12001, "<image/>", Affine::placed(0, 0, 0), 1, 1, std::nullopt},
      {"shape:stroke", 8002, "<path d=\"M1,1\"/>", Affine::placed(10, 20, 0), 2, 0.5,
       corners_of({0, 0, 100, 80})},
  };
  const std::string svg = svg_document(root, "export_1_", fragments, "<style>x</style>");
  // The two stroke fragments share an id, so only one clipPath is written. Its outline is in the
  // shape's own space: with placement (10, 20) and scale 2, the page corner (0, 0) becomes (-5,
  // -10) and (100, 80) becomes (45, 30).
  const std::string expected =
      svg_root_open_tag(root) +
      R"svg(<defs><clipPath id="export_1_clip_shape_stroke"><path d="M-5,-10 L45,-10 L45,30 L-5,30 Z"/></clipPath>)svg"
      R"svg(<style>x</style></defs>)svg"
      R"svg(<g transform="matrix(1 0 0 1 10 20) scale(2 2)" opacity="0.5" clip-path="url(#export_1_clip_shape_stroke)"><path d="M1,1"/></g>)svg"
      R"svg(<g transform="matrix(1 0 0 1 0 0)" opacity="1"><image/></g>)svg"
      R"svg(<g transform="matrix(1 0 0 1 10 20) scale(2 2)" opacity="0.5" clip-path="url(#export_1_clip_shape_stroke)"><path d="M0,0"/></g>)svg"
      R"svg(</svg>)svg";
  EXPECT_EQ(svg, expected);
}

TEST(SvgDocument, AnEmptyMaskClipsTheShapeAway) {
  const SvgRoot root{10, 10, {0, 0, 10, 10}, std::nullopt, ColorMode::dark, "transparent"};
  const std::vector<ShapeFragment> fragments{
      {"shape:a", 1, "<rect/>", Affine{}, 1, 1, Polygon{}}};
  // An empty mask polygon still gets a clipPath, with an empty path, so the shape draws nothing
  // instead of being left unclipped.
  const std::string svg = svg_document(root, "export_2_", fragments, "");
  EXPECT_NE(svg.find(R"svg(<clipPath id="export_2_clip_shape_a"><path d=""/></clipPath>)svg"),
            std::string::npos);
}

}  // namespace
