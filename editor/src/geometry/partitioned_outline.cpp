/*
 * Cuts a sampled stroke into pieces where it turns back or bunches at a sharp corner, and appends
 * each piece to one path string as a closed outline with round caps. build_partitioned_outline
 * fills the workspace with samples and radii, then compares each interior sample's incoming and
 * outgoing directions. write_piece trims each piece's ends, traces its two sides and writes left
 * side, end cap, right side backwards and start cap. The workspace's piece and sides buffers are
 * reused for every piece.
 */
#include "geometry/partitioned_outline.hpp"

#include "geometry/outline_sides.hpp"
#include "geometry/path_text.hpp"
#include "geometry/sample_radii.hpp"
#include "geometry/stroke_samples.hpp"

#include <cstddef>
#include <stdexcept>
#include <vector>

namespace penvas {
namespace {

// Turning back by more than about 143 degrees starts a new piece.
constexpr double kReversalTurn = -0.8;
// A corner this sharp (about 45 degrees or more) ...
constexpr double kCornerTurn = 0.7;
// ... whose neighbours sit this close, relative to the width, starts a new piece.
constexpr double kBunchedCorner = 1.5;

// True when two samples sit closer than half their mean radius, compared squared; radii 4 and 6
// give a reach of 2.5.
bool too_close(const StrokeSample& a, const StrokeSample& b) {
  const double reach = (a.radius + b.radius) / 2 * 0.5;
  return distance_squared(a.point, b.point) < reach * reach;
}

// Samples bunched against a piece's ends would give its caps a wrong direction.
void trim_piece_ends(std::vector<StrokeSample>& piece) {
  if (piece.size() > 2) {
    // The loop stops once erasing one more would leave fewer than two samples: with five samples
    // next reaches at most 4, so samples 1 to 3 go.
    std::size_t next = 1;  // first sample after the first that is kept
    while (piece.size() - (next - 1) > 2 && too_close(piece[0], piece[next])) ++next;
    piece.erase(piece.begin() + 1, piece.begin() + static_cast<std::ptrdiff_t>(next));
  }
  if (piece.size() > 2) {
    // before stops at 0, so the first sample is never erased here.
    std::size_t before = piece.size() - 2;  // last sample before the last that is kept
    while (before > 0 && too_close(piece[before], piece.back())) --before;
    piece.erase(piece.begin() + static_cast<std::ptrdiff_t>(before + 1), piece.end() - 1);
  }
  // Both end vectors point against the direction of travel and are rebuilt from the trimmed
  // neighbours; the caps are placed from them.
  if (piece.size() >= 2) {
    piece.front().vector = unit(piece[0].point - piece[1].point);
    piece.back().vector = unit(piece[piece.size() - 2].point - piece.back().point);
  }
}

// Two half-turn arcs, left edge to right and back, because one arc cannot start and end at the
// same point.
void write_circle(Vec2 centre, double radius, PathWriter& path) {
  path.move_to({centre.x - radius, centre.y});
  path.arc_to(radius, true, false, {centre.x + radius, centre.y});
  path.arc_to(radius, true, false, {centre.x - radius, centre.y});
  path.close();
}

void write_piece(std::vector<StrokeSample>& piece, const StrokeParams& params, OutlineSides& sides,
                 std::string& out) {
  if (piece.empty()) return;
  trim_piece_ends(piece);
  PathWriter path(out);
  if (piece.size() == 1) {
    write_circle(piece.front().point, piece.front().radius, path);
    return;
  }
  trace_outline_sides(piece, params, sides);
  const std::vector<Vec2>& left = sides.left;
  const std::vector<Vec2>& right = sides.right;

  path.move_to(left.front());
  // Segments end at midpoints of neighbouring side points, never at the points themselves: three
  // left points give ends between points 0 and 1 and between 1 and 2.
  for (std::size_t i = 0; i + 1 < left.size(); ++i) path.smooth_quad_to(midpoint(left[i], left[i + 1]));

  const StrokeSample& last = piece.back();
  // The cap arcs from one side of the last sample to the point opposite it across the centre, a
  // half circle of that sample's radius.
  const Vec2 end_side = -perpendicular(last.vector) * last.radius;
  path.smooth_quad_to(last.point + end_side);
  path.arc_to(last.radius, false, true, last.point - end_side);

  // The right side is walked from its last point back to index 1, so the outline returns along the
  // other edge.
  for (std::size_t i = right.size() - 1; i > 0; --i) path.smooth_quad_to(midpoint(right[i], right[i - 1]));

  const StrokeSample& first = piece.front();
  const Vec2 start_side = perpendicular(first.vector) * first.radius;
  path.smooth_quad_to(first.point + start_side);
  path.arc_to(first.radius, false, true, first.point - start_side);
  path.close();
}

}  // namespace

void build_partitioned_outline(std::span<const InkPoint> points, const StrokeParams& params,
                               StrokeWorkspace& workspace, std::string& out) {
  if (!params.start.taper.is_none() || !params.end.taper.is_none() || params.start.easing != nullptr ||
      params.end.easing != nullptr || !params.start.cap || !params.end.cap) {
    throw std::invalid_argument(
        "build_partitioned_outline: needs round caps without tapers or cap easings");
  }
  const std::span<StrokeSample> samples = compute_stroke_samples(points, params, workspace);
  assign_sample_radii(samples, params);
  std::vector<StrokeSample>& piece = workspace.piece;
  piece.clear();
  const std::size_t n = samples.size();
  // One or two samples make a single piece, since there is no interior sample to test.
  if (n == 0) return;
  if (n <= 2) {
    piece.assign(samples.begin(), samples.end());
    write_piece(piece, params, workspace.sides, out);
    return;
  }

  Vec2 direction = unit(samples[1].point - samples[0].point);
  piece.push_back(samples[0]);
  for (std::size_t k = 1; k + 1 < n; ++k) {
    const StrokeSample& p = samples[k - 1];
    const StrokeSample& c = samples[k];
    const StrokeSample& q = samples[k + 1];
    const Vec2 next_direction = unit(q.point - c.point);
    // turn is the cosine between incoming and outgoing directions: 1 straight on, 0 a right angle,
    // -1 a full reversal.
    const double turn = dot(direction, next_direction);
    direction = next_direction;

    if (turn < kReversalTurn) {
      // The turning sample sits at its raw input, where the pen actually turned.
      StrokeSample pivot = c;
      pivot.point = c.input.xy();
      // The pivot ends this piece and starts the next, so the two outlines meet there.
      piece.push_back(pivot);
      write_piece(piece, params, workspace.sides, out);
      piece.assign(1, pivot);
      continue;
    }
    piece.push_back(c);
    if (turn <= kCornerTurn) {
      const double mean_radius = (p.radius + c.radius + q.radius) / 3;
      // With all radii 2 and neighbour distances 1, spread over radius squared is 2 / 4 = 0.5,
      // below 1.5, so the stroke splits; distances of 2 give 8 / 4 = 2 and it does not.
      const double spread = distance_squared(p.point, c.point) + distance_squared(c.point, q.point);
      if (spread / (mean_radius * mean_radius) < kBunchedCorner) {
        write_piece(piece, params, workspace.sides, out);
        // The corner sample belongs to both pieces.
        piece.assign(1, c);
      }
    }
  }
  piece.push_back(samples[n - 1]);
  write_piece(piece, params, workspace.sides, out);
}

std::string build_partitioned_outline(std::span<const InkPoint> points, const StrokeParams& params) {
  StrokeWorkspace workspace;
  std::string out;
  build_partitioned_outline(points, params, workspace, out);
  return out;
}

}  // namespace penvas
