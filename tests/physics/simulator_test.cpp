// The simulator's checks of a scene and a stroke, and the table: balls driven along a
// cushion drop into the pocket at its end; statesAt follows the closed form.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "physics/physics.h"

namespace {

using physics::BallState;
using physics::EventKind;
using physics::Motion;
using physics::Simulator;
using physics::Stroke;

constexpr double kR = physics::parameters::kBallRadius;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

BallState ball(int number, double x, double y) {
  BallState b;
  b.number = number;
  b.position = {x, y, 0};
  return b;
}

struct BadScene {
  const char* name;
  std::vector<BallState> balls;
  Stroke stroke;
  const char* message;  // "" when playable
};

void PrintTo(const BadScene& s, std::ostream* out) { *out << s.name; }

class SimulatorCheck : public ::testing::TestWithParam<BadScene> {};

TEST_P(SimulatorCheck, NamesWhatIsWrong) {
  EXPECT_EQ(Simulator().check(GetParam().balls, GetParam().stroke), GetParam().message);
}

const Stroke kFine{0, 1, 100, 0, 0};

INSTANTIATE_TEST_SUITE_P(
    Table, SimulatorCheck,
    ::testing::Values(
        BadScene{"fine", {ball(0, 22, 22), ball(1, 22, 66)}, kFine, ""},
        BadScene{"tip at the limit", {ball(0, 22, 22)}, Stroke{1, 1, 0, 0.5, -0.5}, ""},
        BadScene{"no cue ball", {ball(1, 22, 66)}, kFine, "the cue ball (number 0) is missing"},
        BadScene{"a number twice", {ball(0, 22, 22), ball(3, 10, 10), ball(3, 30, 30)}, kFine,
                 "ball 3 is there twice"},
        BadScene{"number 16", {ball(0, 22, 22), ball(16, 10, 10)}, kFine, "ball number 16 is not 0 to 15"},
        BadScene{"overlap", {ball(0, 22, 22), ball(1, 23, 23)}, kFine, "balls 0 and 1 overlap"},
        BadScene{"in a cushion", {ball(0, 22, 22), ball(1, 0.5, 30)}, kFine, "ball 1 is off the felt"},
        BadScene{"over a pocket", {ball(0, 22, 22), ball(1, kR, 44.16)}, kFine, "ball 1 is off the felt"},
        BadScene{"not a number", {ball(0, kNaN, 22)}, kFine, "ball 0 is off the felt"},
        // Where a straight break at 202.5 leaves ball 11: past the side nose's line,
        // resting in the corner pocket's jaws as real balls do.
        BadScene{"in a corner's jaws", {ball(0, 22, 22), ball(11, 43.18857, 85.52247)}, kFine, ""},
        BadScene{"in a middle pocket's mouth", {ball(0, 22, 22), ball(1, 0.8, 45.9)}, kFine, ""},
        BadScene{"against a corner jaw", {ball(0, 22, 22), ball(1, 43.19, 85.2)}, kFine,
                 "ball 1 is off the felt"},
        BadScene{"behind a jaw", {ball(0, 22, 22), ball(1, 45.5, 85.5)}, kFine, "ball 1 is off the felt"},
        BadScene{"beyond the rail", {ball(0, 22, 22), ball(1, 22, -3)}, kFine, "ball 1 is off the felt"},
        BadScene{"zero aim", {ball(0, 22, 22)}, Stroke{0, 0, 100, 0, 0}, "the aim is zero or not a number"},
        BadScene{"side beyond half", {ball(0, 22, 22)}, Stroke{0, 1, 100, 0.51, 0},
                 "the tip is more than half a radius off centre"},
        BadScene{"height beyond half", {ball(0, 22, 22)}, Stroke{0, 1, 100, 0, -0.6},
                 "the tip is more than half a radius off centre"},
        BadScene{"negative speed", {ball(0, 22, 22)}, Stroke{0, 1, -1, 0, 0}, "the speed is negative"},
        BadScene{"endless speed", {ball(0, 22, 22)}, Stroke{0, 1, INFINITY, 0, 0}, "the speed is not a number"}));

struct RailShot {
  const char* name;
  double x, y, aimX, aimY;
};

void PrintTo(const RailShot& s, std::ostream* out) { *out << s.name; }

class PocketAlongTheRail : public ::testing::TestWithParam<RailShot> {};

// A rolling ball touching a cushion all the way drops into the pocket ahead.
TEST_P(PocketAlongTheRail, Drops) {
  const RailShot& s = GetParam();
  const Simulator sim;
  const std::vector<BallState> balls = {ball(0, s.x, s.y)};
  const Stroke stroke{s.aimX, s.aimY, 80, 0, 0.4};
  ASSERT_EQ(sim.check(balls, stroke), "");
  const physics::Shot shot = sim.play(balls, stroke);
  EXPECT_EQ(shot.finalStates()[0].motion, Motion::kPocketed);
  // Passing the jaw's point at exactly a radius grazes it at most (a closing speed of
  // rounding size), with no rebound.
  for (const physics::Event& e : shot.events()) {
    if (e.kind == EventKind::kCushion) {
      EXPECT_LT(e.impactSpeed, 1e-3) << "rebounded at " << e.time;
    }
  }
}

constexpr double kW = 44.16, kL = 88.32;

INSTANTIATE_TEST_SUITE_P(
    Table, PocketAlongTheRail,
    ::testing::Values(RailShot{"right rail to the far right corner", kW - kR, 60, 0, 1},
                      RailShot{"right rail to the near right corner", kW - kR, 30, 0, -1},
                      RailShot{"left rail to the far left corner", kR, 60, 0, 1},
                      RailShot{"left rail to the near left corner", kR, 30, 0, -1},
                      RailShot{"far rail to the far right corner", 22, kL - kR, 1, 0},
                      RailShot{"far rail to the far left corner", 22, kL - kR, -1, 0},
                      RailShot{"near rail to the near right corner", 22, kR, 1, 0},
                      RailShot{"near rail to the near left corner", 22, kR, -1, 0},
                      RailShot{"right rail to the right middle", kW - kR, 70, 0, -1},
                      RailShot{"left rail to the left middle", kR, 20, 0, 1}));

TEST(TableGeometry, SixPocketsAtTheCornersAndMiddlesWithMouthsOfAHomeTable) {
  const physics::TableGeometry t = physics::TableGeometry::standard();
  EXPECT_EQ(t.feltWidth, 44.16);
  EXPECT_EQ(t.feltLength, 88.32);
  ASSERT_EQ(t.pockets.size(), 6u);
  int corners = 0, middles = 0;
  for (const physics::Pocket& p : t.pockets) {
    const bool atEnd = p.y < 0 || p.y > kL;
    const bool atSide = p.x < 0 || p.x > kW;
    EXPECT_TRUE(atSide);
    if (atEnd) ++corners;
    if (p.y == kL / 2) ++middles;
  }
  EXPECT_EQ(corners, 4);
  EXPECT_EQ(middles, 2);
  // Mouths between the nose points: the noses on the long sides end 3.6 from the
  // corners (a 5.09 in corner mouth) and 3.0 either side of the middle (6.0 in).
  double longest = 0;
  for (const physics::CushionSegment& c : t.cushions) {
    longest = std::max(longest, std::hypot(c.b.x - c.a.x, c.b.y - c.a.y));
  }
  EXPECT_NEAR(longest, kL / 2 - 3.0 - 3.6, 1e-12);
}

TEST(Shot, StatesAtFollowsTheEventsAndClampsToTheShot) {
  const Simulator sim;
  const physics::Shot shot = sim.play({ball(0, 22.08, 10), ball(1, 22.08, 40)}, Stroke{0, 1, 60, 0, 0});
  ASSERT_GT(shot.events().size(), 3u);
  for (std::size_t k = 0; k < shot.events().size(); ++k) {
    const std::vector<BallState> at = shot.statesAt(shot.events()[k].time);
    // At an event's time, the states after it (or after the last of equal times).
    std::size_t last = k;
    while (last + 1 < shot.events().size() && shot.events()[last + 1].time == shot.events()[k].time) ++last;
    EXPECT_EQ(at[0].position.y, shot.statesAfter(last)[0].position.y);
  }
  EXPECT_EQ(shot.statesAt(-1)[0].position.y, 10);
  EXPECT_EQ(shot.statesAt(1e9)[1].position.y, shot.finalStates()[1].position.y);
  // Between the strike and the first event the ball moves on in closed form.
  const double t = 0.5 * shot.events()[1].time;
  EXPECT_GT(shot.statesAt(t)[0].position.y, 10);
  EXPECT_LT(shot.statesAt(t)[0].position.y, shot.statesAfter(1)[0].position.y);
}

}  // namespace
