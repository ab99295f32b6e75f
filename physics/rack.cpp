// The standard rack: a tight triangle whose rows lie sqrt(3) radii apart, so every
// ball touches its neighbours in its own row and the next.
#include "physics/physics.h"

#include <cmath>


namespace physics {

std::vector<BallState> standardRack() {
  const double r = parameters::kBallRadius;
  std::vector<BallState> balls(16);
  for (int n = 0; n < 16; ++n) {
    balls[n].number = n;
    if (n == 0) {
      balls[n].position = {kHeadSpotX, kHeadSpotY, 0};
    } else {
      balls[n].position = {kFootSpotX + kRackPlaces[n].column * r,
                           kFootSpotY + kRackPlaces[n].row * std::sqrt(3.0) * r, 0};
    }
  }
  return balls;
}

}  // namespace physics
