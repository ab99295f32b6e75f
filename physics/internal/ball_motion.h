// Motion on the cloth between events, in closed form: a sliding ball's centre and
// horizontal spin change linearly in velocity under sliding friction against the
// contact point's slip; a rolling ball slows under rolling resistance; the spin about
// the vertical decays linearly in every motion. Each motion lasts until a transition
// whose time is known in closed form.
#pragma once

#include "physics/physics.h"

namespace physics {

/// Velocity of the cloth contact point, v + w x (-R z), table units per second.
Vec3 contactVelocity(const BallState& b);

/// The motion a ball's velocity and spin call for (pocketed balls stay pocketed).
Motion classify(const BallState& b);

/// Acceleration of the centre in the ball's current motion, table units per second
/// squared (constant until the motion ends).
Vec3 acceleration(const BallState& b);

/// Seconds until the current motion ends (sliding stops slipping, rolling stops,
/// spinning stops); infinity for stationary and pocketed balls.
double transitionTime(const BallState& b);

/// Moves b on by dt seconds (0 <= dt <= transitionTime(b)) in its current motion.
void advance(BallState& b, double dt);

/// Ends b's motion at its transition time (b advanced to it): sliding becomes rolling
/// (or spinning or rest when it has no speed left), rolling becomes spinning or rest,
/// spinning becomes rest. Returns the event's kind: kRolling, kSpinning or kStop.
EventKind endMotion(BallState& b);

}  // namespace physics
