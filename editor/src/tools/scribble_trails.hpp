#pragma once

// Short-lived trails that follow the pointer (scribble selection). They live
// in the instance state only, never in the document: each frame the trails
// are animated and copied into the instance record for drawing.
//
// A trail keeps its last few points: while the pointer moves the oldest
// point goes once there are more than eight, and while it rests the trail
// shrinks back to the pointer. A stopped trail loses a point and some of its
// width every frame until nothing is left.

#include "geometry/spaces.hpp"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace penvas {

class Editor;

struct ScribbleStyle {
  double size = 20;
  // accent, selection-stroke, selection-fill, white, black, laser, muted-1
  std::string color = "accent";
  double opacity = 0.8;
  double delay_ms = 0;
  double shrink = 0.1;
  bool taper = true;
};

class ScribbleTrails {
 public:
  static constexpr double kStepMs = 16;
  static constexpr std::size_t kTrailPoints = 8;

  explicit ScribbleTrails(Editor& editor) : editor_(editor) {}

  // Starts a trail and answers its id.
  std::string add(const ScribbleStyle& style);
  // Points closer than a unit to the previous one are dropped. Throws
  // std::invalid_argument for an unknown id.
  void add_point(const std::string& id, PagePoint point);
  // Lets the trail fade out (harmless for an unknown or finished id).
  void stop(const std::string& id);
  // Removes every trail at once.
  void reset();
  void tick(double elapsed_ms);
  [[nodiscard]] bool empty() const { return trails_.empty(); }

 private:
  enum class State { starting, active, stopping };
  struct Trail {
    std::string id;
    ScribbleStyle style;
    std::deque<PagePoint> points;
    State state = State::starting;
    bool fresh = false;  // a point arrived since the last step
    double delay_left_ms = 0;
  };
  void step(Trail& trail);
  void publish();
  Trail* find(const std::string& id);

  Editor& editor_;
  std::vector<Trail> trails_;
  double pending_ms_ = 0;
  std::uint64_t next_id_ = 1;
  bool published_empty_ = true;
};

}  // namespace penvas
