// Free points and spotting.
#include "play/ball_spots.h"

#include <cmath>

#include "physics/physics.h"

namespace ballSpots {

namespace {
constexpr double kR = physics::parameters::kBallRadius;
// The margin makes balls that exactly touch count as not free.
constexpr double kFreeDistance = 2 * kR + 1e-6;
}  // namespace

bool isFree(const std::vector<physics::BallState>& balls, double x, double y, int except) {
  for (const physics::BallState& b : balls) {
    if (b.number == except || b.motion == physics::Motion::kPocketed) continue;
    if (std::hypot(b.position.x - x, b.position.y - y) < kFreeDistance) return false;
  }
  return true;
}

void spot(std::vector<physics::BallState>& balls, int number, double x, double y, int direction) {
  const double length = physics::TableGeometry::standard().feltLength;
  physics::BallState ball;
  ball.number = number;
  ball.position = {x, y, 0};
  // Tests the spot itself first, then steps measured from y. A ball exactly on the spot also rules
  // out the first step, since 2 * kR is less than kFreeDistance, so the next point tried is 4 * kR
  // away.
  for (int k = 1; !isFree(balls, ball.position.x, ball.position.y, number); ++k) {
    const double along = y + direction * k * 2 * kR;
    if (along < kR || along > length - kR) {
      ball.position.y = y;
      break;
    }
    ball.position.y = along;
  }
  // Relies on index and number being the same.
  balls[number] = ball;
}

}  // namespace ballSpots
