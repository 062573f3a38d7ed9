#pragma once

// Short-lived trails that follow the pointer (scribble selection, the
// eraser, the laser). They live in the instance state only, never in the
// document: each frame the trails are animated and copied into the instance
// record for drawing.
//
// Trails belong to sessions. In a self-consuming session a trail keeps its
// last few points: while the pointer moves the oldest point goes once there
// are more than eight, and while it rests the trail shrinks back to the
// pointer. A persistent session's trails only grow until the session stops.
// A stopping trail loses a point and some of its width every step until
// nothing is left; a session that fades as a group instead loses the oldest
// points of all its trails together over a fixed time.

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

struct ScribbleSessionOptions {
  enum class Fade { individual, grouped };
  // Trails eat their own tail while drawn; otherwise they only grow.
  bool self_consume = true;
  // The session stops when no point or extension came for this long (0: never).
  double idle_timeout_ms = 0;
  Fade fade = Fade::individual;
  // Grouped fades ease in (slow, then fast) unless told otherwise.
  bool fade_ease_in = true;
  double fade_duration_ms = 500;
};

class ScribbleTrails {
 public:
  static constexpr double kStepMs = 16;
  static constexpr std::size_t kTrailPoints = 8;

  explicit ScribbleTrails(Editor& editor) : editor_(editor) {}

  // --- sessions ----------------------------------------------------------
  std::string start_session(const ScribbleSessionOptions& options = {});
  // Starts a trail in the session and answers its id. Throws
  // std::invalid_argument ("Session <id> not found") for an unknown session.
  std::string add_scribble_to_session(const std::string& session_id, const ScribbleStyle& style);
  // Adds to one trail of the session and keeps the session awake.
  void add_point_to_session(const std::string& session_id, const std::string& scribble_id, PagePoint point);
  // Keeps the session awake without a point (the pointer rests on purpose).
  void extend_session(const std::string& session_id);
  // Lets every trail of the session fade (harmless for an unknown id).
  void stop_session(const std::string& session_id);
  // Removes the session's trails at once.
  void clear_session(const std::string& session_id);
  [[nodiscard]] bool is_session_active(const std::string& session_id) const;

  // --- one-trail sessions ------------------------------------------------
  // Starts a trail in a session of its own and answers its id.
  std::string add(const ScribbleStyle& style);
  // Points closer than a unit to the previous one are dropped. Throws
  // std::invalid_argument for an unknown id.
  void add_point(const std::string& id, PagePoint point);
  // Lets the trail fade out (harmless for an unknown or finished id).
  void stop(const std::string& id);

  // Removes every trail and session at once.
  void reset();
  void tick(double elapsed_ms);
  [[nodiscard]] bool empty() const { return trails_.empty() && sessions_.empty(); }

 private:
  enum class State { starting, active, stopping };
  struct Trail {
    std::string id;
    std::string session;
    ScribbleStyle style;
    std::deque<PagePoint> points;
    State state = State::starting;
    bool fresh = false;  // a point arrived since the last step
    double delay_left_ms = 0;
    // Points when a grouped fade began, and how many it took since.
    std::size_t fade_from = 0;
    std::size_t faded = 0;
  };
  struct Session {
    std::string id;
    ScribbleSessionOptions options;
    bool stopping = false;
    double idle_ms = 0;
    double fade_ms = 0;
  };
  void step(Trail& trail, const Session* session);
  void fade_grouped(Session& session, double elapsed_ms);
  void publish();
  Trail* find(const std::string& id);
  Session* find_session(const std::string& id);
  [[nodiscard]] const Session* find_session(const std::string& id) const;
  void add_point_to(Trail& trail, PagePoint point);

  Editor& editor_;
  std::vector<Trail> trails_;
  std::vector<Session> sessions_;
  double pending_ms_ = 0;
  std::uint64_t next_id_ = 1;
  bool published_empty_ = true;
};

}  // namespace penvas
