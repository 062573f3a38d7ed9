/*
 * Manages short-lived pointer trails (scribbles) grouped into sessions, and publishes them to the
 * editor's instance state as the scribbles list. Callers start a session, add scribbles and
 * points, and call tick with elapsed time. Tick stops sessions whose idle timeout runs out and
 * fades grouped stopping sessions by elapsed time. It steps every other trail in whole kStepMs
 * increments. Stopping trails with no points left are erased, then any stopping session with no
 * trails. Sessions and trails draw ids from one counter.
 */
#include "tools/scribble_trails.hpp"

#include "editor/editor.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace penvas {

std::string ScribbleTrails::start_session(const ScribbleSessionOptions& options) {
  Session session;
  // The shared counter keeps ids distinct across sessions and scribbles.
  session.id = "session:" + std::to_string(next_id_++);
  session.options = options;
  sessions_.push_back(std::move(session));
  return sessions_.back().id;
}

std::string ScribbleTrails::add_scribble_to_session(const std::string& session_id, const ScribbleStyle& style) {
  Session* session = find_session(session_id);
  // An unknown session is an error, not a silent no-op.
  if (session == nullptr) throw std::invalid_argument("Session " + session_id + " not found");
  Trail trail;
  trail.id = "scribble:" + std::to_string(next_id_++);
  trail.session = session_id;
  trail.style = style;
  trail.delay_left_ms = style.delay_ms;
  // A scribble added to a session that is already stopping starts out stopping, so add_point_to
  // ignores its points.
  if (session->stopping) trail.state = State::stopping;
  // Adding a scribble counts as activity and restarts the idle timer.
  session->idle_ms = 0;
  trails_.push_back(std::move(trail));
  return trails_.back().id;
}

void ScribbleTrails::add_point_to_session(const std::string& session_id, const std::string& scribble_id,
                                          PagePoint point) {
  Session* session = find_session(session_id);
  if (session == nullptr) throw std::invalid_argument("Session " + session_id + " not found");
  Trail* trail = find(scribble_id);
  // The scribble must exist and belong to the named session, or this throws.
  if (trail == nullptr || trail->session != session_id) {
    throw std::invalid_argument("Scribble with id " + scribble_id + " not found");
  }
  session->idle_ms = 0;
  add_point_to(*trail, point);
}

void ScribbleTrails::extend_session(const std::string& session_id) {
  if (Session* session = find_session(session_id)) session->idle_ms = 0;
}

void ScribbleTrails::stop_session(const std::string& session_id) {
  Session* session = find_session(session_id);
  // A second stop is ignored, so the fade progress already made is not restarted.
  if (session == nullptr || session->stopping) return;
  session->stopping = true;
  session->fade_ms = 0;
  for (Trail& trail : trails_) {
    if (trail.session != session_id) continue;
    trail.state = State::stopping;
    // fade_from records each trail's point count when the fade begins; the grouped fade removes
    // that many points in proportion to its progress.
    trail.fade_from = trail.points.size();
    trail.faded = 0;
  }
}

void ScribbleTrails::clear_session(const std::string& session_id) {
  // Removal is immediate, without a fade, and the publish lets the canvas drop the trails now.
  std::erase_if(trails_, [&](const Trail& t) { return t.session == session_id; });
  std::erase_if(sessions_, [&](const Session& s) { return s.id == session_id; });
  publish();
}

bool ScribbleTrails::is_session_active(const std::string& session_id) const {
  const Session* session = find_session(session_id);
  // A stopping session is not active, even while its trails are still fading.
  return session != nullptr && !session->stopping;
}

// A lone scribble gets a fresh session of its own.
std::string ScribbleTrails::add(const ScribbleStyle& style) {
  return add_scribble_to_session(start_session(), style);
}

ScribbleTrails::Trail* ScribbleTrails::find(const std::string& id) {
  const auto it = std::find_if(trails_.begin(), trails_.end(), [&](const Trail& t) { return t.id == id; });
  return it == trails_.end() ? nullptr : &*it;
}

ScribbleTrails::Session* ScribbleTrails::find_session(const std::string& id) {
  const auto it = std::find_if(sessions_.begin(), sessions_.end(), [&](const Session& s) { return s.id == id; });
  return it == sessions_.end() ? nullptr : &*it;
}

const ScribbleTrails::Session* ScribbleTrails::find_session(const std::string& id) const {
  const auto it = std::find_if(sessions_.begin(), sessions_.end(), [&](const Session& s) { return s.id == id; });
  return it == sessions_.end() ? nullptr : &*it;
}

void ScribbleTrails::add_point(const std::string& id, PagePoint point) {
  Trail* trail = find(id);
  if (trail == nullptr) throw std::invalid_argument("Scribble with id " + id + " not found");
  // The session's idle timer restarts when the session still exists; the point is added either
  // way.
  if (Session* session = find_session(trail->session)) session->idle_ms = 0;
  add_point_to(*trail, point);
}

void ScribbleTrails::add_point_to(Trail& trail, PagePoint point) {
  // Stopping trails take no new points.
  if (trail.state == State::stopping) return;
  if (!trail.points.empty()) {
    const PagePoint& last = trail.points.back();
    // Points under 1 unit from the last one are dropped; for example, (10,10) after (10.5,10.6) is
    // about 0.78 away and is ignored.
    if (std::hypot(point.x - last.x, point.y - last.y) < 1) return;
  }
  trail.points.push_back(point);
  trail.fresh = true;
  // A trail leaves starting only after it has more than kTrailPoints points.
  if (trail.state == State::starting && trail.points.size() > kTrailPoints) trail.state = State::active;
}

void ScribbleTrails::stop(const std::string& id) {
  Trail* trail = find(id);
  if (trail == nullptr) return;
  // A trail alone in its session takes the session down with it.
  const auto in_session = std::count_if(trails_.begin(), trails_.end(),
                                        [&](const Trail& t) { return t.session == trail->session; });
  // The last trail in a session stops the whole session, which fades the group. Otherwise only
  // this trail stops, and step trims it.
  if (in_session == 1) {
    stop_session(trail->session);
  } else {
    trail->state = State::stopping;
  }
}

void ScribbleTrails::reset() {
  trails_.clear();
  sessions_.clear();
  // Clearing pending_ms_ stops leftover time from running steps on later trails.
  pending_ms_ = 0;
  publish();
}

void ScribbleTrails::step(Trail& trail, const Session* session) {
  // A persistent trail belongs to a live session that does not self-consume; its active trail
  // keeps every point.
  const bool persistent = session != nullptr && !session->options.self_consume && !session->stopping;
  switch (trail.state) {
    case State::starting:
      trail.fresh = false;
      break;
    case State::active:
      if (persistent) {
        trail.fresh = false;
      } else if (trail.fresh) {
        // New points arrived since the last step: the delay restarts and the trail is cut to its
        // newest kTrailPoints points.
        trail.fresh = false;
        trail.delay_left_ms = trail.style.delay_ms;
        while (trail.points.size() > kTrailPoints) trail.points.pop_front();
      } else if (trail.points.size() > 1) {
        trail.points.pop_front();
      } else if (trail.delay_left_ms > 0) {
        trail.delay_left_ms -= kStepMs;
      }
      break;
    case State::stopping:
      // A stopping trail loses one point per step and shrinks by its shrink amount, never below
      // size 1.
      if (!trail.points.empty()) trail.points.pop_front();
      trail.style.size = std::max(1.0, trail.style.size - trail.style.shrink);
      break;
  }
}

void ScribbleTrails::fade_grouped(Session& session, double elapsed_ms) {
  session.fade_ms += elapsed_ms;
  const double duration = session.options.fade_duration_ms;
  // A zero or negative duration completes the fade at once.
  const double linear = duration > 0 ? std::min(1.0, session.fade_ms / duration) : 1.0;
  // Example with duration 500: at 250 ms, linear is 0.5 and the eased f is 0.25, so a trail with
  // fade_from 40 has lost floor(0.25×40) = 10 points.
  const double f = session.options.fade_ease_in ? linear * linear : linear;
  for (Trail& trail : trails_) {
    if (trail.session != session.id) continue;
    const auto target = f >= 1 ? trail.fade_from : static_cast<std::size_t>(std::floor(f * static_cast<double>(trail.fade_from)));
    while (trail.faded < target && !trail.points.empty()) {
      trail.points.pop_front();
      ++trail.faded;
    }
    // At full fade the trail is emptied, so the erase in tick removes it.
    if (f >= 1) trail.points.clear();
  }
}

void ScribbleTrails::tick(double elapsed_ms) {
  // With nothing left, the empty list is published once instead of on every tick.
  if (trails_.empty() && sessions_.empty()) {
    pending_ms_ = 0;
    if (!published_empty_) publish();
    return;
  }
  bool changed = false;
  for (Session& session : sessions_) {
    const double timeout = session.options.idle_timeout_ms;
    // A timeout of zero or less turns off idle stopping.
    if (!session.stopping && timeout > 0) {
      session.idle_ms += elapsed_ms;
      // Stopping here means the same tick begins the grouped fade below.
      if (session.idle_ms >= timeout) stop_session(session.id);
    }
    if (session.stopping && session.options.fade == ScribbleSessionOptions::Fade::grouped) {
      fade_grouped(session, elapsed_ms);
      changed = true;
    }
  }
  // Time accumulates and is spent in whole kStepMs steps, so one tick can run zero steps or
  // several.
  pending_ms_ += elapsed_ms;
  while (pending_ms_ >= kStepMs) {
    pending_ms_ -= kStepMs;
    for (Trail& trail : trails_) {
      const Session* session = find_session(trail.session);
      const bool grouped = session != nullptr && session->stopping &&
                           session->options.fade == ScribbleSessionOptions::Fade::grouped;
      // Trails in a grouped stopping session are left to fade_grouped and are not stepped.
      if (!grouped) step(trail, session);
    }
    changed = true;
  }
  std::erase_if(trails_, [](const Trail& t) { return t.state == State::stopping && t.points.empty(); });
  // A stopping session is complete once its trails are gone.
  std::erase_if(sessions_, [this](const Session& s) {
    return s.stopping && std::none_of(trails_.begin(), trails_.end(), [&](const Trail& t) { return t.session == s.id; });
  });
  // Publishing happens only after a fade or a step ran.
  if (changed) publish();
}

void ScribbleTrails::publish() {
  Json list = Json::array();
  for (const Trail& trail : trails_) {
    // Trails with no points are left out of the published list.
    if (trail.points.empty()) continue;
    Json points = Json::array();
    // Every published point carries z 0.5, whatever was recorded.
    for (const PagePoint& p : trail.points) points.push_back(Json{{"x", p.x}, {"y", p.y}, {"z", 0.5}});
    const char* state = trail.state == State::starting ? "starting" : trail.state == State::active ? "active" : "stopping";
    list.push_back(Json{{"id", trail.id},
                        {"points", std::move(points)},
                        {"size", trail.style.size},
                        {"color", trail.style.color},
                        {"opacity", trail.style.opacity},
                        {"delay", trail.style.delay_ms},
                        {"shrink", trail.style.shrink},
                        {"taper", trail.style.taper},
                        {"state", state}});
  }
  // Remembering an empty publish lets tick skip repeats while nothing remains.
  published_empty_ = list.empty();
  editor_.update_instance_state(Json{{"scribbles", std::move(list)}});
}

}  // namespace penvas
