// Closed-form motion of a ball on the cloth; the equations and their coefficients are
// in ball_motion.h and in physics.h's parameters.
#include "physics/internal/ball_motion.h"

#include <cmath>
#include <limits>

#include "physics/internal/tolerances.h"
#include "physics/physics.h"

namespace physics {

using namespace parameters;
using tolerances::kRestSpeed;
using tolerances::kRestSpin;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// The slip direction of a sliding ball (unit, horizontal), or zero.
Vec3 slipDirection(const BallState& b) {
  Vec3 u = contactVelocity(b);
  double s = planarLength(u);
  // A ball with no slip gets a zero vector instead of 0/0, so its friction and acceleration come
  // out as zero rather than NaN.
  if (s == 0) return {};
  return {u.x / s, u.y / s, 0};
}

Vec3 headingOf(const BallState& b) {
  double s = planarLength(b.velocity);
  if (s == 0) return {};
  return {b.velocity.x / s, b.velocity.y / s, 0};
}

// The size of the spin falls linearly and stops at exactly zero, so a long dt cannot reverse its
// sign; endMotion relies on that exact zero.
double decayedSpin(double wz, double dt) {
  double m = std::fabs(wz) - kSpinDecay * dt;
  if (m <= 0) return 0;
  return wz > 0 ? m : -m;
}

}  // namespace

Vec3 contactVelocity(const BallState& b) {
  return {b.velocity.x - kBallRadius * b.spin.y, b.velocity.y + kBallRadius * b.spin.x, 0};
}

// The order of the tests matters: a ball whose centre is at rest but which has horizontal spin
// still slips, so it slides. With velocity (10, 0) and no spin the slip is 10: sliding; with
// spin.y = 10 / kBallRadius the slip is 0: rolling.
Motion classify(const BallState& b) {
  if (b.motion == Motion::kPocketed) return Motion::kPocketed;
  Vec3 u = contactVelocity(b);
  if (planarLength(u) > kRestSpeed) return Motion::kSliding;
  if (planarLength(b.velocity) > kRestSpeed) return Motion::kRolling;
  if (std::fabs(b.spin.z) > kRestSpin) return Motion::kSpinning;
  return Motion::kStationary;
}

Vec3 acceleration(const BallState& b) {
  switch (b.motion) {
    case Motion::kSliding: return slipDirection(b) * -kSlideDeceleration;
    case Motion::kRolling: return headingOf(b) * -kRollDeceleration;
    default: return {};
  }
}

double transitionTime(const BallState& b) {
  switch (b.motion) {
    case Motion::kSliding: {
      Vec3 u = contactVelocity(b);
      // Friction acts straight against the slip, which therefore shrinks at a constant rate
      // without turning.
      return planarLength(u) / kSlideDecay;
    }
    case Motion::kRolling:
      return planarLength(b.velocity) / kRollDeceleration;
    case Motion::kSpinning:
      return std::fabs(b.spin.z) / kSpinDecay;
    default:
      return kInf;
  }
}

void advance(BallState& b, double dt) {
  switch (b.motion) {
    case Motion::kSliding: {
      // Taken once for the whole dt, since velocity and spin both change the slip along s only.
      Vec3 s = slipDirection(b);
      Vec3 a = s * -kSlideDeceleration;
      // The position needs the velocity at the start of dt, so it is updated before the velocity.
      b.position += b.velocity * dt + a * (0.5 * dt * dt);
      b.velocity += a * dt;
      // Friction at the contact turns the spin about z x s: the slip shrinks.
      b.spin.x += -s.y * kSlideSpinRate * dt;
      b.spin.y += s.x * kSlideSpinRate * dt;
      b.spin.z = decayedSpin(b.spin.z, dt);
      break;
    }
    case Motion::kRolling: {
      Vec3 a = headingOf(b) * -kRollDeceleration;
      b.position += b.velocity * dt + a * (0.5 * dt * dt);
      b.velocity += a * dt;
      // Set from the new velocity rather than integrated, which keeps the contact velocity at
      // zero.
      b.spin.x = -b.velocity.y / kBallRadius;
      b.spin.y = b.velocity.x / kBallRadius;
      b.spin.z = decayedSpin(b.spin.z, dt);
      break;
    }
    case Motion::kSpinning:
      b.spin.z = decayedSpin(b.spin.z, dt);
      break;
    default:
      break;
  }
}

EventKind endMotion(BallState& b) {
  switch (b.motion) {
    case Motion::kSliding:
      // The slip is zero up to rounding: make it exactly zero.
      b.spin.x = -b.velocity.y / kBallRadius;
      b.spin.y = b.velocity.x / kBallRadius;
      // The same threshold as in classify, so a ball too slow to count as rolling goes straight to
      // spinning or rest.
      if (planarLength(b.velocity) > kRestSpeed) {
        b.motion = Motion::kRolling;
        return EventKind::kRolling;
      }
      b.velocity = {};
      b.spin.x = b.spin.y = 0;
      b.motion = b.spin.z != 0 ? Motion::kSpinning : Motion::kStationary;
      return b.spin.z != 0 ? EventKind::kSpinning : EventKind::kStop;
    case Motion::kRolling:
      // Clears what rounding leaves of the speed after the advance to the transition time.
      b.velocity = {};
      b.spin.x = b.spin.y = 0;
      b.motion = b.spin.z != 0 ? Motion::kSpinning : Motion::kStationary;
      return b.spin.z != 0 ? EventKind::kSpinning : EventKind::kStop;
    default:
      // Stationary and pocketed balls have an infinite transition time, so a ball that gets here
      // by its transition was spinning.
      b.velocity = {};
      b.spin = {};
      b.motion = Motion::kStationary;
      return EventKind::kStop;
  }
}

}  // namespace physics
