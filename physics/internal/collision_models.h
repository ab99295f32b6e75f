// The instant exchanges of a shot: the cue's strike, ball on ball (impulse along the
// line of centres with restitution and friction between the balls, which throws the
// object ball off that line by a few degrees) and ball on cushion (an impulse at the
// cushion's nose, above the ball's centre, with restitution and friction: the rigid
// impact model of Han 2005). Each changes only the velocities and spins it is given
// and leaves the motion state for the caller to classify.
#pragma once

#include "physics/physics.h"

namespace physics {

/// Sets the cue ball's velocity and spin from a stroke (aim non-zero, tip within the
/// miscue limit): a level cue gives spin 5 v d / (2 R^2) for a tip d inches off centre.
void strike(BallState& cue, const Stroke& stroke);

/// Collides balls a and b, touching (centres 2R apart): changes both velocities and
/// spins. Returns the closing speed along the line of centres before the hit, table
/// units per second (<= 0: they were not approaching and nothing changed).
double collideBalls(BallState& a, BallState& b);

/// True when balls a and b, touching after a collision, would only bounce on each other
/// ever more often: friction on the cloth presses them together so hard that the whole
/// series of rebounds (each e times the last) ends within kCollapseTime or before either
/// ball's motion changes. Needs both motions classified.
bool collapses(const BallState& a, const BallState& b);

/// Balls that collapse onto each other as above move on as one: all take the mean
/// velocity and horizontal spin (momentum kept, energy lost; each keeps its spin about
/// the vertical), so they keep touching without pressing until one of them is hit or
/// their motion changes. `balls` holds `count` distinct balls.
void stick(BallState* const* balls, int count);

/// The same for ball b against a cushion (unit normal `inward`, from the cushion to the
/// ball) after a rebound.
bool clings(const BallState& b, Vec3 inward);

/// A ball that clings to a cushion as above moves on along it: its speed into the
/// cushion and the spin that drives its cloth contact into the cushion are taken away
/// (energy lost), so it slides or rolls along the nose without pressing on it.
void cling(BallState& b, Vec3 inward);

/// Collides ball b with a cushion whose unit normal `inward` (in the felt plane)
/// points from the cushion to the ball. Returns the closing speed along that normal,
/// table units per second (<= 0: nothing changed).
double collideCushion(BallState& b, Vec3 inward);

}  // namespace physics
