// Root isolation by turning points: between two neighbouring roots of p' the
// polynomial is monotone, so a sign change there brackets exactly one root.
#include "physics/contact_time.h"

#include <cmath>
#include <limits>

namespace physics {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

double eval(const double* c, int deg, double t) {
  double r = c[deg];
  for (int i = deg - 1; i >= 0; --i) r = r * t + c[i];
  return r;
}

// The root of p in [lo, hi], where p(lo) and p(hi) differ in sign: Newton steps kept
// inside the bracket, bisection when a step leaves it or stalls.
double polish(const double* c, int deg, double lo, double hi) {
  double flo = eval(c, deg, lo);
  double d[4] = {};
  for (int i = 1; i <= deg; ++i) d[i - 1] = c[i] * i;
  double t = 0.5 * (lo + hi);
  double lastStep = hi - lo;
  for (int iter = 0; iter < 100; ++iter) {
    const double f = eval(c, deg, t);
    if (f == 0) return t;
    if ((f > 0) == (flo > 0)) {
      lo = t;
    } else {
      hi = t;
    }
    const double df = eval(d, deg - 1, t);
    double next = df != 0 ? t - f / df : 0.5 * (lo + hi);
    if (!(next > lo && next < hi) || std::fabs(next - t) > 0.5 * lastStep) next = 0.5 * (lo + hi);
    lastStep = std::fabs(next - t);
    if (next == t || lastStep <= 4 * std::numeric_limits<double>::epsilon() * std::fabs(t)) {
      return next;
    }
    t = next;
    if (hi - lo <= 2 * std::numeric_limits<double>::epsilon() * std::fabs(hi)) break;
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
    if ((fa < 0 && fb > 0) || (fa > 0 && fb < 0)) out[n++] = polish(c, deg, a, b);
    a = b;
    fa = fb;
  }
  return n;
}

}  // namespace

double firstContact(const double c[5], double horizon, double touch) {
  int deg = 4;
  while (deg > 0 && c[deg] == 0) --deg;
  if (deg == 0 || !(horizon > 0)) return kInf;
  double d[4] = {};
  for (int i = 1; i <= deg; ++i) d[i - 1] = c[i] * i;
  double turns[4];
  const int nt = rootsInside(d, deg - 1, 0, horizon, turns);
  double a = 0, fa = c[0];
  for (int k = 0; k <= nt; ++k) {
    const double b = k < nt ? turns[k] : horizon;
    const double fb = eval(c, deg, b);
    if (k == 0 && fa <= touch) {
      // Touching now: a contact if closing now, or pressed together without closing
      // speed (the gap starts to shrink); otherwise wait for the gap to open.
      if (c[1] < 0 || (c[1] == 0 && fb < fa)) return 0;
    } else if (fa > 0 && fb <= 0) {
      return polish(c, deg, a, b);
    } else if (fa <= 0 && fb < fa) {
      // The gap opened by less than rounding and closes again: pressed shut at a.
      return a;
    }
    a = b;
    fa = fb;
  }
  return kInf;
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
