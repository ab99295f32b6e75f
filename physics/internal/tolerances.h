// Every numerical choice of the engine, in one place, with its unit and why it has its
// value: how near counts as touching, how slow as at rest, when rebounds give way to
// resting contact, and when a computation stops. None of them is a measured value
// (those are the parameters in physics/physics.h). Each is either far below anything
// a shot shows, so that rounding of exact values is told apart from motion, or a guard
// that no sound shot reaches.
#pragma once

#include <cstddef>
#include <limits>

namespace physics {
namespace tolerances {

// ---------------------------------------------------------------------------------
// Touching

/// Two balls, or a ball and a cushion's end point, whose gap polynomial
/// |d|^2 - D^2 starts at most this far above zero (squared table units) touch now:
/// rounding of positions that were exactly in contact (the rack, a pair right after a
/// collision). About 2e-10 table units between two balls (1e-9 / 2D).
constexpr double kTouchSquared = 1e-9;
/// The same for a ball and a straight nose or jaw, whose gap is a distance less the
/// radius (table units), not a difference of squares: of the same order as the
/// distance kTouchSquared allows between two balls.
constexpr double kTouchLine = 1e-10;

/// A touching pair counts as closing only when its gap shrinks faster than this;
/// slower is rounding of balls resting against each other, which must not set off
/// collisions without end. For two balls in squared table units per second: a ball
/// closing at kRestSpeed shrinks |d|^2 at 2 D kRestSpeed, about 5e-9.
constexpr double kCreepSquared = 5e-9;
/// The same for a ball and a nose or jaw, table units per second: kRestSpeed itself.
constexpr double kCreepLine = 1e-9;

/// Balls within this of touching, in squared table units beyond (2R)^2, join a cluster
/// settling into resting contact (see kClusterSpeed). Looser than kTouchSquared: balls
/// in resting contact sit within rounding of each other grown by the steps of their
/// settling, and a ball left out would settle against the cluster pair by pair. Still
/// under 3e-7 table units of distance.
constexpr double kClusterTouchSquared = 1e-6;

// ---------------------------------------------------------------------------------
// At rest

/// Speeds below this (table units per second) and spins below kRestSpin (radians per
/// second) count as zero when a ball's motion is classified after a collision: far
/// below anything visible (a ball at 1e-9 in/s would need 30 years for an inch).
constexpr double kRestSpeed = 1e-9;
constexpr double kRestSpin = 1e-9;

// ---------------------------------------------------------------------------------
// Resting contact

/// Two balls, or a ball and a cushion, that friction presses together so hard that all
/// their remaining rebounds (each e times the last) would be over within this many
/// seconds move on in contact instead (an endless series of ever smaller rebounds has a
/// limit: resting contact). The rebounds given up are invisible: at most 0.02 in/s
/// apart for sliding balls.
constexpr double kCollapseTime = 0.01;

/// When two balls settle into resting contact as above, every ball touching them (and
/// those touching these, on) whose velocity differs from its neighbour's by less than
/// this, in table units per second, joins them: a cluster of balls at rest against each
/// other moves on as one instead of settling pair by pair without end.
constexpr double kClusterSpeed = 0.02;

/// Collisions of one pair, or of one ball with the cushions, at one instant before they
/// are taken as resting contact: a guard, since rounding can keep a shut pair's gap
/// polynomial closing while no impulse changes a bit.
constexpr int kMaxRepeats = 16;

// ---------------------------------------------------------------------------------
// Scenes

/// How far a ball in a scene to be played may reach into a nose or jaw, table units:
/// a ball the engine left resting against one sits within rounding of it.
constexpr double kSceneCushionOverlap = 1e-9;
/// How far two balls in a scene may overlap, in squared table units below (2R)^2: the
/// rack's rounding, and pairs the engine left touching.
constexpr double kSceneBallOverlapSquared = 1e-9;

// ---------------------------------------------------------------------------------
// Computing

/// The cheap test for a possible contact (mayReach) compares squared distances with
/// reach^2 (1 + kReachRelative) + kReachSquared: the control points of a path carry
/// rounding, and the cheap test must never rule out a contact the exact one finds.
constexpr double kReachRelative = 1e-9;
constexpr double kReachSquared = 1e-9;

/// A cushion contact's closed-form root takes a Newton step only when the step moves it
/// by less than this times (1 + t) seconds: the closed form is within rounding of the
/// root, so a longer step comes from a slope near zero (a grazing contact), where the
/// step would be worse than the root it polishes.
constexpr double kNewtonAgreement = 1e-9;

/// Polishing a root inside its bracket stops after this many steps, a guard: Newton's
/// steps, and bisection where they stray, reach a double's resolution in far fewer ...
constexpr int kPolishSteps = 100;
/// ... or when a step is within this of the time, relative (a few units in the last
/// place: the root is as exact as a double holds it) ...
constexpr double kPolishStep = 4 * std::numeric_limits<double>::epsilon();
/// ... or when the bracket itself is this narrow, relative to its upper end.
constexpr double kPolishBracket = 2 * std::numeric_limits<double>::epsilon();

}  // namespace tolerances
}  // namespace physics
