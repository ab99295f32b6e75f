// Exact contact times: a table of gaps whose first contact is known in closed form, and
// random curved approaches held against a fine scan of the gap.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "physics/internal/contact_time.h"
#include "physics/internal/tolerances.h"
#include "tests/support/random_scenes.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// As the engine asks for two balls.
constexpr double kTouch = physics::tolerances::kTouchSquared;
constexpr double kCreep = physics::tolerances::kCreepSquared;

struct Approach {
  const char* name;
  double dx, dy, vx, vy, ax, ay, reach, horizon;
  double expected;  // seconds, or infinity
};

void PrintTo(const Approach& a, std::ostream* out) { *out << a.name; }

class ContactTime : public ::testing::TestWithParam<Approach> {};

TEST_P(ContactTime, IsTheFirstClosingRoot) {
  const Approach& a = GetParam();
  double c[5];
  physics::gapPolynomial(a.dx, a.dy, a.vx, a.vy, a.ax, a.ay, a.reach, c);
  const double t = physics::firstContact(c, a.horizon, kTouch, kCreep);
  if (std::isinf(a.expected)) {
    EXPECT_TRUE(std::isinf(t)) << t;
  } else {
    EXPECT_NEAR(t, a.expected, 1e-12 * std::max(1.0, a.expected));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ContactTime,
    ::testing::Values(
        Approach{"head on", 10, 0, -10, 0, 0, 0, 2.25, 10, 0.775},
        // 10 - 10 t + t^2 = 2.25
        Approach{"slowing", 10, 0, -10, 0, 2, 0, 2.25, 10, (10 - std::sqrt(69.0)) / 2},
        Approach{"stops short", 10, 0, -10, 0, 20, 0, 2.25, 10, kInf},
        Approach{"passes by", 10, 3, -10, 0, 0, 0, 2.25, 10, kInf},
        Approach{"beyond the horizon", 10, 0, -10, 0, 0, 0, 2.25, 0.5, kInf},
        Approach{"touching and closing", 2.25, 0, -1, 0, 0, 0, 2.25, 10, 0},
        Approach{"touching and opening", 2.25, 0, 1, 0, 0, 0, 2.25, 10, kInf},
        Approach{"touching, at rest", 2.25, 0, 0, 0, 0, 0, 2.25, 10, kInf},
        // Opens, then friction turns it back: 2.25 + t - t^2 / 2 = 2.25 at t = 2.
        Approach{"opens and comes back", 2.25, 0, 1, 0, -1, 0, 2.25, 10, 2},
        // Friction turns it back just short: x = 5 - 10 t + 10 t^2 comes to 2.5 at best.
        Approach{"turns back just short", 5, 0, -10, 0, 20, 0, 2.25, 10, kInf},
        Approach{"cushion corner", 0, 3, 0, -4, 0, 0, 1.125, 10, (3 - 1.125) / 4}));

// The earliest time the gap falls to zero, by a fine scan and bisection: the slow and
// obvious way.
double scanned(const double c[5], double horizon) {
  auto p = [&](double t) { return (((c[4] * t + c[3]) * t + c[2]) * t + c[1]) * t + c[0]; };
  const int steps = 20000;
  double a = 0;
  for (int k = 1; k <= steps; ++k) {
    double b = horizon * k / steps;
    if (p(a) > 0 && p(b) <= 0) {
      for (int i = 0; i < 200; ++i) {
        const double m = 0.5 * (a + b);
        (p(m) > 0 ? a : b) = m;
      }
      return a;
    }
    a = b;
  }
  return kInf;
}

TEST(ContactTime, AgreesWithAFineScanOnRandomCurvedApproaches) {
  physics_test::RandomScenes random(99);
  int met = 0;
  for (int n = 0; n < 2000; ++n) {
    const double angle = random.between(0, 6.283185307179586);
    const double dist = random.between(2.3, 30);
    double c[5];
    physics::gapPolynomial(dist * std::cos(angle), dist * std::sin(angle), random.between(-100, 100),
                           random.between(-100, 100), random.between(-150, 150),
                           random.between(-150, 150), 2.25, c);
    const double horizon = random.between(0.1, 3);
    const double exact = physics::firstContact(c, horizon, kTouch, kCreep);
    const double scan = scanned(c, horizon);
    // The scan misses only contacts shorter than its step; both agree otherwise.
    if (std::isinf(scan)) {
      if (!std::isinf(exact)) {
        auto p = [&](double t) { return (((c[4] * t + c[3]) * t + c[2]) * t + c[1]) * t + c[0]; };
        EXPECT_LE(p(exact), 1e-6) << n;
      }
      continue;
    }
    ++met;
    ASSERT_NEAR(exact, scan, 1e-9) << n;
  }
  EXPECT_GT(met, 100);
}

}  // namespace
