// The outcome of one stroke: the events in time order with every ball's state after
// each, from which any moment of the shot follows in closed form.
#pragma once

#include <cstddef>
#include <vector>

#include "physics/ball_state.h"
#include "physics/event.h"

namespace physics {

class Shot {
 public:
  Shot() = default;
  /// A shot from its events and, for each event, all balls' states right after it
  /// (same count; both taken over). Made by Simulator::play.
  Shot(std::vector<Event> events, std::vector<std::vector<BallState>> states);

  /// The events; events()[0] is the strike; time order.
  const std::vector<Event>& events() const;
  /// All balls (input order) right after event eventIndex (< events().size()).
  const std::vector<BallState>& statesAfter(std::size_t eventIndex) const;
  /// All balls at `time` seconds after the strike: the closed-form motion from the last
  /// event at or before it; time is clamped to [0, duration()].
  std::vector<BallState> statesAt(double time) const;
  /// All balls at the end: at rest or pocketed.
  const std::vector<BallState>& finalStates() const;
  /// Time of the last event, seconds.
  double duration() const;

 private:
  std::vector<Event> events_;
  std::vector<std::vector<BallState>> states_;
};

}  // namespace physics
