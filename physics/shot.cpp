// A played shot: its events, the states after each, and the closed form between them.
#include "physics/physics.h"

#include <algorithm>
#include <utility>

#include "physics/internal/ball_motion.h"

namespace physics {

Shot::Shot(std::vector<Event> events, std::vector<std::vector<BallState>> states, bool cutShort)
    : events_(std::move(events)), states_(std::move(states)), cutShort_(cutShort) {}

const std::vector<Event>& Shot::events() const { return events_; }

const std::vector<BallState>& Shot::statesAfter(std::size_t eventIndex) const {
  return states_[eventIndex];
}

std::vector<BallState> Shot::statesAt(double time) const {
  if (events_.empty()) return {};
  const double t = std::min(std::max(time, 0.0), duration());
  // The last event at or before t: the first after it, less one.
  auto after = std::upper_bound(events_.begin(), events_.end(), t,
                                [](double v, const Event& e) { return v < e.time; });
  std::size_t k = after == events_.begin() ? 0 : static_cast<std::size_t>(after - events_.begin()) - 1;
  std::vector<BallState> out = states_[k];
  const double dt = t - events_[k].time;
  if (dt > 0) {
    for (BallState& b : out) advance(b, dt);
  }
  return out;
}

const std::vector<BallState>& Shot::finalStates() const { return states_.back(); }

double Shot::duration() const { return events_.empty() ? 0.0 : events_.back().time; }

bool Shot::cutShort() const { return cutShort_; }

}  // namespace physics
