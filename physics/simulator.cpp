// Checking a scene and playing a stroke: the strike, then the event engine.
#include "physics/physics.h"

#include <algorithm>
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

namespace {

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

std::string ball(int number) { return "ball " + std::to_string(number); }

}  // namespace

std::string Simulator::check(const std::vector<BallState>& balls, const Stroke& stroke) const {
  bool seen[16] = {};
  for (const BallState& b : balls) {
    if (b.number < 0 || b.number > 15) {
      return "ball number " + std::to_string(b.number) + " is not 0 to 15";
    }
    if (seen[b.number]) return ball(b.number) + " is there twice";
    seen[b.number] = true;
  }
  bool cue = false;
  for (const BallState& b : balls) cue = cue || (b.number == 0 && b.motion != Motion::kPocketed);
  if (!cue) return "the cue ball (number 0) is missing";
  // Every value is checked, the ones play() overwrites too: a NaN anywhere is a caller's
  // mistake that would otherwise pass unseen.
  for (const BallState& b : balls) {
    if (!finite(b.position)) return ball(b.number) + "'s position is not a finite number";
    if (!finite(b.velocity)) return ball(b.number) + "'s velocity is not a finite number";
    if (!finite(b.spin)) return ball(b.number) + "'s spin is not a finite number";
    const int motion = static_cast<int>(b.motion);
    if (motion < static_cast<int>(Motion::kStationary) || motion > static_cast<int>(Motion::kPocketed)) {
      return ball(b.number) + "'s motion is " + std::to_string(motion) + ", not one of the five";
    }
  }
  const double r = kBallRadius;
  for (const BallState& b : balls) {
    if (b.motion == Motion::kPocketed) continue;
    if (!(planarLength(b.velocity) <= kMaxSpeed)) {
      return ball(b.number) + " moves faster than " + std::to_string(static_cast<int>(kMaxSpeed)) +
             " table units a second";
    }
    if (!(length(b.spin) <= kMaxSpin)) {
      return ball(b.number) + " spins faster than " + std::to_string(static_cast<int>(kMaxSpin)) +
             " radians a second";
    }
    // A ball resting against a nose or jaw may sit within rounding of it, as the
    // engine leaves it; a pair of touching balls gets the same allowance below.
    const bool on = table_.holds(b.position.x, b.position.y, r, tolerances::kSceneCushionOverlap);
    if (!on) return ball(b.number) + " is off the felt";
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
  if (!std::isfinite(stroke.aimX) || !std::isfinite(stroke.aimY)) return "the aim is not a finite number";
  // hypot, as the strike normalises with it: an aim it rounds to zero or overflows is
  // no direction.
  const double aim = std::hypot(stroke.aimX, stroke.aimY);
  if (!std::isfinite(aim) || aim == 0) return "the aim is zero or too long to be a direction";
  if (!std::isfinite(stroke.side) || !std::isfinite(stroke.height)) return "the tip is not a finite number";
  if (!(std::fabs(stroke.side) <= 0.5) || !(std::fabs(stroke.height) <= 0.5)) {
    return "the tip is more than half a radius off centre";
  }
  if (!std::isfinite(stroke.speed)) return "the speed is not a finite number";
  if (stroke.speed < 0) return "the speed is negative";
  if (stroke.speed > kMaxSpeed) {
    return "the speed is above " + std::to_string(static_cast<int>(kMaxSpeed)) +
           " table units a second, ten times a hard break";
  }
  return "";
}

std::size_t Simulator::eventLimit() const { return eventLimit_; }

void Simulator::setEventLimit(std::size_t limit) { eventLimit_ = std::max<std::size_t>(limit, 1); }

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
  const bool cutShort = engine.run(start, first, eventLimit_, events, states);
  return Shot(std::move(events), std::move(states), cutShort);
}

}  // namespace physics
