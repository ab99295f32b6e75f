// Where a ball may be put down on the real table: the one test of a free point and the
// one way of bringing a ball back on its spot. Lengths are table units.
#pragma once

#include <vector>

#include "physics/physics.h"

namespace ballSpots {

// Whether a ball centred at (x, y) would touch none of `balls` on the table, other
// than ball `except` (the one being put down), with a hair to spare so that rounding
// can never make two balls overlap.
bool isFree(const std::vector<physics::BallState>& balls, double x, double y, int except);

// Puts ball `number` of `balls` (16 by number) back on the table, at rest, on the spot
// (x, y) or, while that is taken, a ball's width at a time along the table in
// `direction` (+1 toward the foot rail, -1 toward the head rail); on the spot all the
// same when no point before the rail is free.
void spot(std::vector<physics::BallState>& balls, int number, double x, double y, int direction);

}  // namespace ballSpots
