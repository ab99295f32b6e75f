// The cue's strike on the cue ball: direction, speed and where the tip meets the ball.
#pragma once

namespace physics {

struct Stroke {
  double aimX = 0, aimY = 1;  ///< direction in the table plane, any non-zero length
  double speed = 0;           ///< cue ball speed right after the strike, table units per second (>= 0)
  double side = 0;            ///< tip offset to the right of the aim, in ball radii, within +-0.5
  double height = 0;          ///< tip offset above the centre, in ball radii, within +-0.5
};

}  // namespace physics
