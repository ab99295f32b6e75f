// Checking a scene and playing a stroke: the strike, then the event engine.
#include "physics/physics.h"

#include <cmath>
#include <string>
#include <utility>

#include "physics/internal/ball_motion.h"
#include "physics/internal/collision_models.h"
#include "physics/internal/event_engine.h"
#include "physics/internal/tolerances.h"

namespace physics {

using parameters::kBallRadius;

Simulator::Simulator(TableGeometry table) : table_(std::move(table)) {}

const TableGeometry& Simulator::table() const { return table_; }

std::string Simulator::check(const std::vector<BallState>& balls, const Stroke& stroke) const {
  bool seen[16] = {};
  for (const BallState& b : balls) {
    if (b.number < 0 || b.number > 15) {
      return "ball number " + std::to_string(b.number) + " is not 0 to 15";
    }
    if (seen[b.number]) return "ball " + std::to_string(b.number) + " is there twice";
    seen[b.number] = true;
  }
  bool cue = false;
  for (const BallState& b : balls) cue = cue || (b.number == 0 && b.motion != Motion::kPocketed);
  if (!cue) return "the cue ball (number 0) is missing";
  const double r = kBallRadius;
  for (const BallState& b : balls) {
    if (b.motion == Motion::kPocketed) continue;
    // A ball resting against a nose or jaw may sit within rounding of it, as the
    // engine leaves it; a pair of touching balls gets the same allowance below.
    const bool on = table_.holds(b.position.x, b.position.y, r, tolerances::kSceneCushionOverlap);
    if (!on) return "ball " + std::to_string(b.number) + " is off the felt";
  }
  for (std::size_t i = 0; i < balls.size(); ++i) {
    for (std::size_t j = i + 1; j < balls.size(); ++j) {
      const BallState& a = balls[i];
      const BallState& b = balls[j];
      if (a.motion == Motion::kPocketed || b.motion == Motion::kPocketed) continue;
      const double dx = a.position.x - b.position.x, dy = a.position.y - b.position.y;
      // Touching balls (a rack) are fine; the allowance is rounding.
      if (dx * dx + dy * dy < 4 * r * r - tolerances::kSceneBallOverlapSquared) {
        return "balls " + std::to_string(a.number) + " and " + std::to_string(b.number) + " overlap";
      }
    }
  }
  const double aim = std::hypot(stroke.aimX, stroke.aimY);
  if (!std::isfinite(aim) || aim == 0) return "the aim is zero or not a number";
  if (!(std::fabs(stroke.side) <= 0.5) || !(std::fabs(stroke.height) <= 0.5)) {
    return "the tip is more than half a radius off centre";
  }
  if (!std::isfinite(stroke.speed)) return "the speed is not a number";
  if (stroke.speed < 0) return "the speed is negative";
  return "";
}

Shot Simulator::play(const std::vector<BallState>& balls, const Stroke& stroke) const {
  std::vector<BallState> start = balls;
  Event first;
  first.kind = EventKind::kStrike;
  first.ballCount = 1;
  first.balls[0] = 0;
  first.impactSpeed = stroke.speed;
  for (BallState& b : start) {
    b.position.z = 0;
    b.velocity.z = 0;
    if (b.number == 0 && b.motion != Motion::kPocketed) strike(b, stroke);
    b.motion = classify(b);
  }
  std::vector<Event> events;
  std::vector<std::vector<BallState>> states;
  events.reserve(256);
  states.reserve(256);
  EventEngine engine(table_);
  engine.run(start, first, events, states);
  return Shot(std::move(events), std::move(states));
}

}  // namespace physics
