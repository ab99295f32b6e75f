// One ball's state on the real table: where it is, how it moves and spins, and which of
// the closed-form motions it follows until its next event.
#pragma once

#include "physics/vec3.h"

namespace physics {

/// How a ball moves between events: at rest, spinning in place about the vertical,
/// rolling without slip, sliding on the cloth, or gone into a pocket.
enum class Motion { kStationary, kSpinning, kRolling, kSliding, kPocketed };

/// The motion's lower-case name: "stationary", "spinning", "rolling", "sliding", "pocketed".
/// Static storage; never null.
const char* motionName(Motion m);

struct BallState {
  int number = 0;   ///< 0 the cue ball, 1..15 object balls
  Vec3 position;    ///< centre projected on the felt (z = 0), table units
  Vec3 velocity;    ///< table units per second (z = 0)
  Vec3 spin;        ///< angular velocity, radians per second
  Motion motion = Motion::kStationary;
};

}  // namespace physics
