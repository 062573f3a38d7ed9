#include "tools/scribble_trails.hpp"

#include "editor/editor.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace penvas {

std::string ScribbleTrails::add(const ScribbleStyle& style) {
  Trail trail;
  trail.id = "scribble:" + std::to_string(next_id_++);
  trail.style = style;
  trail.delay_left_ms = style.delay_ms;
  trails_.push_back(std::move(trail));
  return trails_.back().id;
}

ScribbleTrails::Trail* ScribbleTrails::find(const std::string& id) {
  const auto it = std::find_if(trails_.begin(), trails_.end(), [&](const Trail& t) { return t.id == id; });
  return it == trails_.end() ? nullptr : &*it;
}

void ScribbleTrails::add_point(const std::string& id, PagePoint point) {
  Trail* trail = find(id);
  if (trail == nullptr) throw std::invalid_argument("Scribble with id " + id + " not found");
  if (trail->state == State::stopping) return;
  if (!trail->points.empty()) {
    const PagePoint& last = trail->points.back();
    if (std::hypot(point.x - last.x, point.y - last.y) < 1) return;
  }
  trail->points.push_back(point);
  trail->fresh = true;
  if (trail->state == State::starting && trail->points.size() > kTrailPoints) trail->state = State::active;
}

void ScribbleTrails::stop(const std::string& id) {
  if (Trail* trail = find(id)) trail->state = State::stopping;
}

void ScribbleTrails::reset() {
  trails_.clear();
  pending_ms_ = 0;
  publish();
}

void ScribbleTrails::step(Trail& trail) {
  switch (trail.state) {
    case State::starting:
      trail.fresh = false;
      break;
    case State::active:
      if (trail.fresh) {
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
      if (!trail.points.empty()) trail.points.pop_front();
      trail.style.size = std::max(1.0, trail.style.size - trail.style.shrink);
      break;
  }
}

void ScribbleTrails::tick(double elapsed_ms) {
  if (trails_.empty()) {
    pending_ms_ = 0;
    if (!published_empty_) publish();
    return;
  }
  pending_ms_ += elapsed_ms;
  bool stepped = false;
  while (pending_ms_ >= kStepMs) {
    pending_ms_ -= kStepMs;
    for (Trail& trail : trails_) step(trail);
    stepped = true;
  }
  std::erase_if(trails_, [](const Trail& t) { return t.state == State::stopping && t.points.empty(); });
  if (stepped) publish();
}

void ScribbleTrails::publish() {
  Json list = Json::array();
  for (const Trail& trail : trails_) {
    if (trail.points.empty()) continue;
    Json points = Json::array();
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
  published_empty_ = list.empty();
  editor_.update_instance_state(Json{{"scribbles", std::move(list)}});
}

}  // namespace penvas
