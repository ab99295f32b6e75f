// The standard rack of the real table, and the order of the balls in it, which the
// classic table's rack uses too (the one home of that order).
#pragma once

#include <vector>

#include "physics/ball_state.h"

namespace physics {

/// Row (toward the foot of the table) and column (across, in steps of half a place)
/// of a racked ball from the apex ball 1.
struct RackPlace {
  int row, column;
};

/// Places by ball number; the cue ball's entry is unused (it is not racked).
constexpr RackPlace kRackPlaces[16] = {
    {0, 0},                                    // the cue ball
    {0, 0},  {1, -1}, {2, 2},  {4, 0},  {3, 1}, {3, -3}, {4, 4},  {2, 0},
    {1, 1},  {2, -2}, {3, 3},  {3, -1}, {4, 2}, {4, -2}, {4, -4},
};

/// Head spot (the cue ball's place) and foot spot (the apex ball's), table units: a
/// quarter of the length from each end, on the long axis.
constexpr double kHeadSpotX = 22.08, kHeadSpotY = 22.08;
constexpr double kFootSpotX = 22.08, kFootSpotY = 66.24;

/// All 16 balls at rest, numbers 0 to 15 in order: the cue ball on the head spot, the
/// apex ball on the foot spot and the others racked behind it in a triangle, each
/// touching its neighbours (centres 2.25 apart up to rounding).
std::vector<BallState> standardRack();

}  // namespace physics
