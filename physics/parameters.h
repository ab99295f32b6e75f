// Every physical constant of the real table, in one place, with its unit and where its
// value comes from. Units: table units (inches: a ball is 2.25 across), seconds,
// radians; masses in kilograms, although no result depends on the mass (every force
// in the models is proportional to it).
#pragma once

namespace physics {
namespace parameters {

/// Ball radius, table units. WPA equipment specifications: 2.25 in diameter.
constexpr double kBallRadius = 1.125;

/// Ball mass, kg. WPA: 5.5 to 6 oz (156 to 170 g); 6 oz taken.
constexpr double kBallMass = 0.17;

/// Gravity, table units per second squared (9.80665 m/s² in inches).
constexpr double kGravity = 386.0886;

/// Sliding friction between ball and cloth (no unit). Alciatore, "The Illustrated
/// Principles of Pool and Billiards", TP 4.1: 0.2 typical; pooltool's default 0.2.
constexpr double kSlidingFriction = 0.2;

/// Rolling resistance (no unit). Alciatore: 0.005 to 0.015; pooltool's default 0.01.
/// A ball rolling at 100 in/s stops after about 26 s and 1,300 in.
constexpr double kRollingFriction = 0.01;

/// Spinning friction about the vertical (no unit); the spin decays at
/// 5 kSpinningFriction g / (2 R) radians per second squared, 37.7 here. Published
/// simulators use 0.01 to 0.05; 0.044 makes the most side spin of a 100 in/s stroke
/// (111 rad/s at half a radius off centre) die in about 3 s.
constexpr double kSpinningFriction = 0.044;

/// Restitution of ball on ball (no unit). Alciatore: 0.92 to 0.98; Leckie and
/// Greenspan (2006) and pooltool: 0.95.
constexpr double kBallRestitution = 0.95;

/// Friction between two balls as a function of their sliding speed at the contact
/// point, mu(v) = a + b exp(-c v) with v in metres per second: Alciatore's fit to
/// measured collision-induced throw (TP A.14), a = 9.951e-3, b = 0.108, c = 1.088 s/m.
constexpr double kBallFrictionA = 9.951e-3;
constexpr double kBallFrictionB = 0.108;
constexpr double kBallFrictionC = 1.088;
/// Table units (inches) per metre, for the fit above.
constexpr double kInchesPerMetre = 39.37007874;

/// Restitution of ball on cushion (no unit). Han (2005) and pooltool's default: 0.85
/// (measured values range from 0.7 to 0.9).
constexpr double kCushionRestitution = 0.85;

/// Friction between ball and cushion nose (no unit). Han (2005), pooltool: 0.2.
constexpr double kCushionFriction = 0.2;

/// Height of the cushion's nose above the cloth, table units. WPA: 62.5 to 64.5 % of
/// the ball's diameter; 63.5 % taken (1.43 in). The nose meets a ball above its centre,
/// so a rebound pushes the ball down into the cloth and changes its spin.
constexpr double kCushionHeight = 0.635 * 2 * kBallRadius;

/// Ball on cloth: the contact point's sliding speed falls at 7/2 mu_s g.
constexpr double kSlideDecay = 3.5 * kSlidingFriction * kGravity;
/// Deceleration of a sliding ball, table units per second squared.
constexpr double kSlideDeceleration = kSlidingFriction * kGravity;
/// Angular acceleration of a sliding ball's horizontal spin, radians per second squared.
constexpr double kSlideSpinRate = 2.5 * kSlidingFriction * kGravity / kBallRadius;
/// Deceleration of a rolling ball, table units per second squared.
constexpr double kRollDeceleration = kRollingFriction * kGravity;
/// Decay of the spin about the vertical, radians per second squared.
constexpr double kSpinDecay = 2.5 * kSpinningFriction * kGravity / kBallRadius;

/// Speeds below this (table units per second) and spins below kRestSpin (radians per
/// second) count as zero when a ball's motion is classified after a collision: far
/// below anything visible (a ball at 1e-9 in/s would need 30 years for an inch).
constexpr double kRestSpeed = 1e-9;
constexpr double kRestSpin = 1e-9;

}  // namespace parameters
}  // namespace physics
