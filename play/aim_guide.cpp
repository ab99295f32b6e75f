// The aim guide, read off a shot played in advance.
#include "play/aim_guide.h"

#include <algorithm>

namespace {

using physics::BallState;
using physics::EventKind;

// Points of the path between events, where spin bends it.
constexpr int kSamplesBetweenEvents = 12;

const BallState* find(const std::vector<BallState>& states, int number) {
  for (const BallState& b : states) {
    if (b.number == number) return &b;
  }
  return nullptr;
}

}  // namespace

AimGuide AimGuide::compute(const physics::Simulator& simulator,
                           const std::vector<BallState>& balls, const physics::Stroke& stroke) {
  AimGuide guide;
  std::vector<BallState> onTable;
  for (const BallState& b : balls) {
    if (b.motion != physics::Motion::kPocketed) onTable.push_back(b);
  }
  if (!simulator.check(onTable, stroke).empty()) return guide;
  const physics::Shot shot = simulator.play(onTable, stroke);
  const std::vector<physics::Event>& events = shot.events();

  // Up to the cue ball's first ball contact, or to its last event when it meets none.
  double end = 0;
  std::size_t contactEvent = events.size();
  for (std::size_t i = 0; i < events.size(); ++i) {
    const physics::Event& e = events[i];
    const bool cueBall = e.balls[0] == 0 || e.balls[1] == 0;
    if (!cueBall) continue;
    end = e.time;
    if (e.kind == EventKind::kBall) {
      contactEvent = i;
      break;
    }
    if (e.kind == EventKind::kPocket) break;
  }

  double from = 0;
  for (const physics::Event& e : events) {
    const double to = std::min(e.time, end);
    for (int k = 0; k < kSamplesBetweenEvents && to > from; ++k) {
      const double t = from + (to - from) * k / kSamplesBetweenEvents;
      guide.path.push_back(find(shot.statesAt(t), 0)->position);
    }
    from = std::max(from, to);
    if (e.time >= end) break;
  }
  guide.path.push_back(find(shot.statesAt(end), 0)->position);

  if (contactEvent < events.size()) {
    const physics::Event& e = events[contactEvent];
    const int other = e.balls[0] == 0 ? e.balls[1] : e.balls[0];
    const std::vector<BallState>& after = shot.statesAfter(contactEvent);
    const BallState* cue = find(after, 0);
    const BallState* object = find(after, other);
    guide.contact = true;
    guide.ghost = cue->position;
    guide.objectBall = other;
    guide.objectStart = object->position;
    const double speed = physics::length(object->velocity);
    if (speed > 0) guide.objectDirection = object->velocity * (1 / speed);
  }
  return guide;
}
