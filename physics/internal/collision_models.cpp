// Impulse models of the strike and the collisions. Impulses are per unit mass: every
// ball weighs the same and the mass cancels.
#include "physics/internal/collision_models.h"

#include <algorithm>
#include <cmath>

#include "physics/internal/ball_motion.h"
#include "physics/internal/tolerances.h"
#include "physics/physics.h"

namespace physics {

using namespace parameters;
using tolerances::kCollapseTime;

namespace {

// Inverse moment of inertia per unit mass of a solid ball: 1 / (2/5 R^2).
constexpr double kInverseInertia = 2.5 / (kBallRadius * kBallRadius);

Vec3 horizontal(Vec3 v) { return {v.x, v.y, 0}; }

}  // namespace

void strike(BallState& cue, const Stroke& stroke) {
  const double len = std::hypot(stroke.aimX, stroke.aimY);
  const Vec3 d{stroke.aimX / len, stroke.aimY / len, 0};
  const double v = stroke.speed;
  cue.velocity = d * v;
  // Angular impulse of the cue's push through the tip's point of contact, over the
  // ball's moment of inertia: height gives spin about z x d (follow when above the
  // centre), side gives spin about z (counter-clockwise seen from above for right side).
  const double k = 2.5 * v / kBallRadius;
  const Vec3 top = cross(Vec3{0, 0, 1}, d);
  cue.spin = {top.x * k * stroke.height, top.y * k * stroke.height, k * stroke.side};
}

double collideBalls(BallState& a, BallState& b) {
  Vec3 n = horizontal(b.position - a.position);
  const double dist = length(n);
  if (dist == 0) return 0;
  n = n * (1 / dist);
  const double closing = dot(a.velocity - b.velocity, n);
  if (closing <= 0) return closing;
  const double jn = 0.5 * (1 + kBallRestitution) * closing;
  // Slip between the two surfaces at the contact point (3D: spin about a horizontal
  // axis moves the contact point up or down).
  const Vec3 ca = a.velocity + cross(a.spin, n * kBallRadius);
  const Vec3 cb = b.velocity + cross(b.spin, n * -kBallRadius);
  Vec3 slip = ca - cb;
  slip = slip - n * dot(slip, n);
  const double slipSpeed = length(slip);
  Vec3 jt{};
  if (slipSpeed > 0) {
    const double mu = kBallFrictionA +
                      kBallFrictionB * std::exp(-kBallFrictionC * slipSpeed / kInchesPerMetre);
    // Each ball's contact point answers a tangential impulse with 1 + R^2/I = 7/2 per
    // unit mass, so 2/7 of the slip speed over two balls stops the slip: the most
    // friction can do.
    const double stick = slipSpeed / 7;
    jt = slip * (-std::min(mu * jn, stick) / slipSpeed);  // on a; -jt on b
  }
  const Vec3 impulseA = n * -jn + jt;
  a.velocity += horizontal(impulseA);
  b.velocity -= horizontal(impulseA);
  a.spin += cross(n * kBallRadius, jt) * kInverseInertia;
  b.spin += cross(n * -kBallRadius, jt * -1.0) * kInverseInertia;
  return closing;
}

bool collapses(const BallState& a, const BallState& b) {
  Vec3 n = horizontal(b.position - a.position);
  const double dist = length(n);
  if (dist == 0) return false;
  n = n * (1 / dist);
  const double press = -dot(acceleration(b) - acceleration(a), n);
  if (!(press > 0)) return false;
  // The pair comes back together only when the press outruns the relative speed's
  // sweeping apart (the gap's t^2 term, |dv|^2 - 2R press, is negative): a thin cut
  // slides off however hard the cloth presses.
  const Vec3 dv = horizontal(b.velocity - a.velocity);
  if (dot(dv, dv) >= 2 * kBallRadius * press) return false;
  const double separating = std::max(0.0, dot(dv, n));
  // Rebounds against a steady press at speeds v, e v, e^2 v ... take 2 v / (press (1 - e))
  // seconds in all.
  const double series = 2 * separating / (press * (1 - kBallRestitution));
  return series < std::max(kCollapseTime, std::min(transitionTime(a), transitionTime(b)));
}

bool clings(const BallState& b, Vec3 inward) {
  const double press = dot(acceleration(b), inward);
  if (!(press < 0)) return false;
  const double separating = std::max(0.0, dot(b.velocity, inward));
  const double series = 2 * separating / (-press * (1 - kCushionRestitution));
  return series < std::max(kCollapseTime, transitionTime(b));
}

void cling(BallState& b, Vec3 inward) {
  b.velocity -= inward * dot(b.velocity, inward);
  b.velocity.z = 0;
  // The cloth contact moves into the cushion with R times the spin about the cushion's
  // horizontal direction; that spin goes.
  const Vec3 along{inward.y, -inward.x, 0};
  const double w = dot(b.spin, along);
  b.spin -= along * w;
}

void stick(BallState* const* balls, int count) {
  Vec3 v{}, w{};
  for (int k = 0; k < count; ++k) {
    v += balls[k]->velocity;
    w += balls[k]->spin;
  }
  v = v * (1.0 / count);
  w = w * (1.0 / count);
  for (int k = 0; k < count; ++k) {
    balls[k]->velocity = {v.x, v.y, 0};
    balls[k]->spin = {w.x, w.y, balls[k]->spin.z};
  }
}

double collideCushion(BallState& b, Vec3 inward) {
  const double closing = -dot(b.velocity, inward);
  if (closing <= 0) return closing;
  // The nose meets the ball above its centre: the contact direction from the centre
  // leans up by theta, sin theta = (h - R) / R.
  const double sinT = (kCushionHeight - kBallRadius) / kBallRadius;
  const double cosT = std::sqrt(1 - sinT * sinT);
  const Vec3 rc = Vec3{-inward.x * cosT, -inward.y * cosT, sinT} * kBallRadius;
  const Vec3 nc = rc * (-1 / kBallRadius);  // the cushion's push on the ball
  const double approach = -dot(b.velocity, nc);
  const double pn = (1 + kCushionRestitution) * approach;
  const Vec3 vc = b.velocity + cross(b.spin, rc);
  Vec3 slip = vc - nc * dot(vc, nc);
  const double slipSpeed = length(slip);
  Vec3 pt{};
  if (slipSpeed > 0) {
    // Stick takes 2/7 of the slip speed (see collideBalls); sliding friction less.
    pt = slip * (-std::min(kCushionFriction * pn, slipSpeed * 2 / 7) / slipSpeed);
  }
  const Vec3 p = nc * pn + pt;
  // The cloth takes the impulse's vertical part: the ball stays on the felt.
  b.velocity += horizontal(p);
  b.spin += cross(rc, p) * kInverseInertia;
  return closing;
}

}  // namespace physics
