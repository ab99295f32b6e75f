// Exact contact times: the earliest moment a gap polynomial falls to zero while
// closing. The gap is |d(t)|^2 - D^2 for two balls, a ball and a point or a ball and a
// pocket's drop circle (a quartic when both move in closed form), or a distance to a
// line less the radius (a quadratic). No time step: the roots are isolated between the
// polynomial's turning points (themselves isolated the same way, down to a quadratic)
// and polished by Newton's method inside a shrinking bracket.
#pragma once

namespace physics {

/// The earliest t in [0, horizon] (seconds) where p(t) = c[0] + c[1] t + ... + c[4] t^4
/// falls through zero from above; or 0 when it starts at most `touch` above zero and is
/// closing now (c[1] < -creep) or pressed shut (falls below -touch before it turns).
/// A gap that starts shut and opens or closes by less than `touch` and `creep` (rounding
/// of a pair at rest against each other) has no contact. Infinity when there is none.
double firstContact(const double c[5], double horizon, double touch, double creep);

/// False when d0 + v t + a t^2 / 2 (horizontal parts) surely stays farther than `reach`
/// from the origin for t in [0, horizon]: the path is a parabola arc, which lies within
/// the triangle of its Bezier control points, and that triangle stays out of reach.
/// True when a contact is possible (a cheap test before the exact one).
bool mayReach(double d0x, double d0y, double vx, double vy, double ax, double ay, double reach,
              double horizon);

/// Coefficients of |d0 + v t + a t^2 / 2|^2 - reach^2 (horizontal parts only) into c[5].
void gapPolynomial(double d0x, double d0y, double vx, double vy, double ax, double ay,
                   double reach, double c[5]);

}  // namespace physics
