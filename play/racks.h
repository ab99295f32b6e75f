// The racks of the two-player games: every ball of a rule-given place where the rules
// give one, the others shuffled from a seed, so that no two games rack alike and the
// same seed racks the same table again. The cue ball on the head spot, the apex on the
// foot spot, the balls touching as in the physics library's standard rack.
#pragma once

#include <cstdint>
#include <vector>

#include "physics/physics.h"

namespace racks {

// Eight-ball: the fifteen balls in the triangle, the 8 in its centre, a solid in one back
// corner and a stripe in the other.
std::vector<physics::BallState> eightBall(std::uint64_t seed);
// Nine-ball: balls 1 to 9 in a diamond, the 1 at the apex and the 9 in the centre;
// 10 to 15 are off the table (pocketed).
std::vector<physics::BallState> nineBall(std::uint64_t seed);

}  // namespace racks
