// Root isolation by turning points: between two neighbouring roots of p' the
// polynomial is monotone, so a sign change there brackets exactly one root.
#include "physics/internal/contact_time.h"

#include <cmath>
#include <limits>

#include "physics/internal/tolerances.h"

namespace physics {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

double eval(const double* c, int deg, double t) {
  double r = c[deg];
  for (int i = deg - 1; i >= 0; --i) r = r * t + c[i];
  return r;
}

// The root of p in [lo, hi], where p(lo) and p(hi) differ in sign: Newton steps kept
// inside the bracket from a secant's first guess, bisection when a step leaves the
// bracket or does not halve the last one.
double polish(const double* c, int deg, double lo, double hi, double flo, double fhi) {
  double d[4] = {};
  for (int i = 1; i <= deg; ++i) d[i - 1] = c[i] * i;
  const bool rising = flo < 0;
  double t = lo - flo * (hi - lo) / (fhi - flo);
  if (!(t > lo && t < hi)) t = 0.5 * (lo + hi);
  double lastStep = hi - lo;
  for (int iter = 0; iter < tolerances::kPolishSteps; ++iter) {
    const double f = eval(c, deg, t);
    if (f == 0) return t;
    if ((f < 0) == rising) {
      lo = t;
    } else {
      hi = t;
    }
    const double df = eval(d, deg - 1, t);
    double next = df != 0 ? t - f / df : 0.5 * (lo + hi);
    if (!(next > lo && next < hi) || std::fabs(next - t) > 0.5 * lastStep) next = 0.5 * (lo + hi);
    lastStep = std::fabs(next - t);
    if (next == t || lastStep <= tolerances::kPolishStep * std::fabs(t)) {
      return next;
    }
    t = next;
    if (hi - lo <= tolerances::kPolishBracket * std::fabs(hi)) break;
  }
  return t;
}

// Sign-changing roots of p (degree deg, leading coefficient non-zero) strictly inside
// (lo, hi), in increasing order; returns their count.
int rootsInside(const double* c, int deg, double lo, double hi, double* out) {
  while (deg > 0 && c[deg] == 0) --deg;
  if (deg == 0) return 0;
  if (deg == 1) {
    const double t = -c[0] / c[1];
    if (t > lo && t < hi) {
      out[0] = t;
      return 1;
    }
    return 0;
  }
  if (deg == 2) {
    const double disc = c[1] * c[1] - 4 * c[2] * c[0];
    if (disc <= 0) return 0;
    // The stable pair of formulas: no cancellation between -b and the root.
    const double q = -0.5 * (c[1] + std::copysign(std::sqrt(disc), c[1]));
    double r1 = q / c[2];
    double r2 = q != 0 ? c[0] / q : r1;
    if (r1 > r2) std::swap(r1, r2);
    int n = 0;
    if (r1 > lo && r1 < hi) out[n++] = r1;
    if (r2 > lo && r2 < hi && r2 != r1) out[n++] = r2;
    return n;
  }
  double d[4] = {};
  for (int i = 1; i <= deg; ++i) d[i - 1] = c[i] * i;
  double turns[4];
  const int nt = rootsInside(d, deg - 1, lo, hi, turns);
  int n = 0;
  double a = lo, fa = eval(c, deg, lo);
  for (int k = 0; k <= nt; ++k) {
    const double b = k < nt ? turns[k] : hi;
    const double fb = eval(c, deg, b);
    if ((fa < 0 && fb > 0) || (fa > 0 && fb < 0)) out[n++] = polish(c, deg, a, b, fa, fb);
    a = b;
    fa = fb;
  }
  return n;
}

// The touching rule, for every gap: one that starts (`start`, c[0]) at most `touch`
// above zero touches now. Touching, it is a contact now when it closes (`slope`, c[1])
// faster than `creep` (slower is rounding of a pair at rest against each other), or
// when it is pressed shut: it does not open, and `ahead()`, its value where its fall
// ends, is below -touch. Otherwise a touching gap waits for the gap to open. (`ahead`
// is asked only when needed: for most touching gaps the slope alone decides.)
bool touching(double start, double touch) { return start <= touch; }
template <typename Ahead>
bool contactWhileTouching(double slope, double touch, double creep, Ahead ahead) {
  return slope < -creep || (slope <= 0 && ahead() < -touch);
}

// firstContact for a line or a parabola (a ball and a straight cushion): the roots in
// closed form, the one where the gap falls (the first for an upward parabola, the
// second for a downward one) polished by a Newton step.
double firstContactQuadratic(const double* c, int deg, double horizon, double touch, double creep) {
  const bool touchingNow = touching(c[0], touch);
  if (touchingNow) {
    // Where the fall ends: for a line at the horizon; for a downward parabola at its
    // turn, clipped to [0, horizon] (with the gap not opening, that is the start); an
    // upward parabola turns back up and is not taken as pressed.
    const auto ahead = [&] {
      if (deg == 1) return eval(c, 1, horizon);
      if (!(c[2] < 0)) return kInf;
      return eval(c, 2, std::max(std::min(horizon, -c[1] / (2 * c[2])), 0.0));
    };
    if (contactWhileTouching(c[1], touch, creep, ahead)) return 0;
  }
  double t;
  if (deg == 1) {
    if (c[1] >= 0) return kInf;
    t = -c[0] / c[1];
  } else {
    const double disc = c[1] * c[1] - 4 * c[2] * c[0];
    if (disc < 0) return kInf;
    const double q = -0.5 * (c[1] + std::copysign(std::sqrt(disc), c[1]));
    double r1 = q / c[2];
    double r2 = q != 0 ? c[0] / q : r1;
    if (r1 > r2) std::swap(r1, r2);
    t = c[2] > 0 ? r1 : r2;
    // A touching pair that opens and never comes back.
    if (touchingNow && c[2] > 0) return kInf;
    const double slope = c[1] + 2 * c[2] * t;
    if (!(slope < 0)) return kInf;
    const double polished = t - eval(c, 2, t) / slope;
    if (std::fabs(polished - t) < tolerances::kNewtonAgreement * (1 + t)) t = polished;
  }
  if (!(t >= 0 && t <= horizon)) return kInf;
  return t;
}

}  // namespace

double firstContact(const double c[5], double horizon, double touch, double creep) {
  int deg = 4;
  while (deg > 0 && c[deg] == 0) --deg;
  if (deg == 0 || !(horizon > 0)) return kInf;
  if (deg <= 2) return firstContactQuadratic(c, deg, horizon, touch, creep);
  double d[4] = {};
  for (int i = 1; i <= deg; ++i) d[i - 1] = c[i] * i;
  double turns[4];
  const int nt = rootsInside(d, deg - 1, 0, horizon, turns);
  double a = 0, fa = c[0];
  for (int k = 0; k <= nt; ++k) {
    const double b = k < nt ? turns[k] : horizon;
    const double fb = eval(c, deg, b);
    if (k == 0 && touching(fa, touch)) {
      // The fall ends at the first turn or the horizon, b.
      if (contactWhileTouching(c[1], touch, creep, [fb] { return fb; })) return 0;
    } else if (fa > 0 && fb <= 0) {
      return polish(c, deg, a, b, fa, fb);
    } else if (fa <= 0 && fb < -touch) {
      // The gap opened by less than rounding and closes again: pressed shut at a.
      return a;
    }
    a = b;
    fa = fb;
  }
  return kInf;
}

namespace {

// Squared distance from the origin to the segment p q.
double segmentDistanceSquared(double px, double py, double qx, double qy) {
  const double dx = qx - px, dy = qy - py;
  const double len = dx * dx + dy * dy;
  double u = len > 0 ? -(px * dx + py * dy) / len : 0;
  u = u < 0 ? 0 : (u > 1 ? 1 : u);
  const double x = px + u * dx, y = py + u * dy;
  return x * x + y * y;
}

}  // namespace

bool mayReach(double d0x, double d0y, double vx, double vy, double ax, double ay, double reach,
              double horizon) {
  if (!(horizon < kInf)) return true;
  // Control points of the arc over [0, horizon]: start, the tangents' meeting point, end.
  const double h = horizon;
  const double p0x = d0x, p0y = d0y;
  const double p1x = d0x + 0.5 * vx * h, p1y = d0y + 0.5 * vy * h;
  const double p2x = d0x + (vx + 0.5 * ax * h) * h, p2y = d0y + (vy + 0.5 * ay * h) * h;
  // The origin inside the triangle: within reach.
  const double c0 = (p1x - p0x) * (-p0y) - (p1y - p0y) * (-p0x);
  const double c1 = (p2x - p1x) * (-p1y) - (p2y - p1y) * (-p1x);
  const double c2 = (p0x - p2x) * (-p2y) - (p0y - p2y) * (-p2x);
  if ((c0 >= 0 && c1 >= 0 && c2 >= 0) || (c0 <= 0 && c1 <= 0 && c2 <= 0)) return true;
  // Otherwise its nearest point lies on an edge.
  const double r2 = reach * reach * (1 + tolerances::kReachRelative) + tolerances::kReachSquared;
  return segmentDistanceSquared(p0x, p0y, p1x, p1y) <= r2 || segmentDistanceSquared(p1x, p1y, p2x, p2y) <= r2 ||
         segmentDistanceSquared(p2x, p2y, p0x, p0y) <= r2;
}

void gapPolynomial(double d0x, double d0y, double vx, double vy, double ax, double ay,
                   double reach, double c[5]) {
  c[4] = 0.25 * (ax * ax + ay * ay);
  c[3] = vx * ax + vy * ay;
  c[2] = vx * vx + vy * vy + d0x * ax + d0y * ay;
  c[1] = 2 * (d0x * vx + d0y * vy);
  c[0] = d0x * d0x + d0y * d0y - reach * reach;
}

}  // namespace physics
