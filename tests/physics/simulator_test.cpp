// The simulator's checks of a scene and a stroke, and that play() still ends on what
// they refuse; the event limit reported; the table: balls driven along a cushion drop
// into the pocket at its end, and the events name the nose, jaw point or pocket;
// statesAt follows the closed form.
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

// A ball with one value changed.
BallState with(BallState b, void (*change)(BallState&)) {
  change(b);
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

// play() trusts its caller; on what check() refuses it still ends within the event
// limit (the sanitizer build runs this too, for undefined behaviour on the way).
TEST_P(SimulatorCheck, PlayStillEndsOnWhatCheckRefuses) {
  Simulator sim;
  sim.setEventLimit(5000);
  const physics::Shot shot = sim.play(GetParam().balls, GetParam().stroke);
  ASSERT_GE(shot.events().size(), 1u);
  EXPECT_LE(shot.events().size(), 5000u);
  EXPECT_EQ(shot.events()[0].kind, EventKind::kStrike);
  EXPECT_EQ(shot.finalStates().size(), std::min<std::size_t>(GetParam().balls.size(), 16));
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
        BadScene{"position not a number", {ball(0, kNaN, 22)}, kFine, "ball 0's position is not a finite number"},
        BadScene{"position endless", {ball(0, 22, 22), ball(4, 22, -INFINITY)}, kFine,
                 "ball 4's position is not a finite number"},
        BadScene{"height above the felt not a number",
                 {ball(0, 22, 22), with(ball(2, 22, 60), [](BallState& b) { b.position.z = kNaN; })}, kFine,
                 "ball 2's position is not a finite number"},
        BadScene{"velocity not a number",
                 {with(ball(0, 22, 22), [](BallState& b) { b.velocity.y = kNaN; })}, kFine,
                 "ball 0's velocity is not a finite number"},
        BadScene{"spin endless",
                 {ball(0, 22, 22), with(ball(7, 22, 60), [](BallState& b) { b.spin.z = INFINITY; })}, kFine,
                 "ball 7's spin is not a finite number"},
        BadScene{"a pocketed ball's values are still numbers",
                 {ball(0, 22, 22), with(ball(9, kNaN, 0), [](BallState& b) { b.motion = Motion::kPocketed; })},
                 kFine, "ball 9's position is not a finite number"},
        BadScene{"a pocketed ball may be anywhere",
                 {ball(0, 22, 22), with(ball(9, -50, 0), [](BallState& b) { b.motion = Motion::kPocketed; })},
                 kFine, ""},
        BadScene{"motion outside the enum",
                 {ball(0, 22, 22), with(ball(3, 22, 60), [](BallState& b) { b.motion = static_cast<Motion>(9); })},
                 kFine, "ball 3's motion is 9, not one of the five"},
        BadScene{"a ball too fast",
                 {ball(0, 22, 22), with(ball(5, 22, 60), [](BallState& b) { b.velocity = {2500, 2500, 0}; })},
                 kFine, "ball 5 moves faster than 3000 table units a second"},
        BadScene{"a ball spinning too fast",
                 {ball(0, 22, 22), with(ball(5, 22, 60), [](BallState& b) { b.spin = {0, 0, 7000}; })}, kFine,
                 "ball 5 spins faster than 6666 radians a second"},
        BadScene{"a cue ball rolling at a hard break's speed",
                 {with(ball(0, 22, 22), [](BallState& b) { b.velocity = {0, 300, 0}; b.spin = {-300 / kR, 0, 0}; })},
                 kFine, ""},
        // Where a straight break at 202.5 leaves ball 11: past the side nose's line,
        // resting in the corner pocket's jaws as real balls do.
        BadScene{"in a corner's jaws", {ball(0, 22, 22), ball(11, 43.18857, 85.52247)}, kFine, ""},
        BadScene{"in a middle pocket's mouth", {ball(0, 22, 22), ball(1, 0.8, 45.9)}, kFine, ""},
        BadScene{"against a corner jaw", {ball(0, 22, 22), ball(1, 43.19, 85.2)}, kFine,
                 "ball 1 is off the felt"},
        BadScene{"behind a jaw", {ball(0, 22, 22), ball(1, 45.5, 85.5)}, kFine, "ball 1 is off the felt"},
        BadScene{"beyond the rail", {ball(0, 22, 22), ball(1, 22, -3)}, kFine, "ball 1 is off the felt"},
        BadScene{"zero aim", {ball(0, 22, 22)}, Stroke{0, 0, 100, 0, 0}, "the aim is zero or too long to be a direction"},
        BadScene{"aim too long", {ball(0, 22, 22)}, Stroke{1.7e308, -1.7e308, 100, 0, 0},
                 "the aim is zero or too long to be a direction"},
        BadScene{"aim not a number", {ball(0, 22, 22)}, Stroke{kNaN, 1, 100, 0, 0}, "the aim is not a finite number"},
        BadScene{"aim endless", {ball(0, 22, 22)}, Stroke{0, -INFINITY, 100, 0, 0}, "the aim is not a finite number"},
        BadScene{"the tiniest aim is a direction", {ball(0, 22, 22)}, Stroke{0, 5e-324, 100, 0, 0}, ""},
        BadScene{"side not a number", {ball(0, 22, 22)}, Stroke{0, 1, 100, kNaN, 0}, "the tip is not a finite number"},
        BadScene{"height endless", {ball(0, 22, 22)}, Stroke{0, 1, 100, 0, INFINITY}, "the tip is not a finite number"},
        BadScene{"side beyond half", {ball(0, 22, 22)}, Stroke{0, 1, 100, 0.51, 0},
                 "the tip is more than half a radius off centre"},
        BadScene{"height beyond half", {ball(0, 22, 22)}, Stroke{0, 1, 100, 0, -0.6},
                 "the tip is more than half a radius off centre"},
        BadScene{"negative speed", {ball(0, 22, 22)}, Stroke{0, 1, -1, 0, 0}, "the speed is negative"},
        BadScene{"endless speed", {ball(0, 22, 22)}, Stroke{0, 1, INFINITY, 0, 0}, "the speed is not a finite number"},
        BadScene{"speed not a number", {ball(0, 22, 22)}, Stroke{0, 1, kNaN, 0, 0}, "the speed is not a finite number"},
        BadScene{"speed at the limit", {ball(0, 22, 22)}, Stroke{0, 1, physics::kMaxSpeed, 0, 0}, ""},
        BadScene{"speed above the limit", {ball(0, 22, 22)}, Stroke{0, 1, 3000.001, 0, 0},
                 "the speed is above 3000 table units a second, ten times a hard break"}));

struct Limit {
  const char* name;
  long value;
  bool fromEnd;  // value is added to the events the whole shot takes; else the limit itself
  bool cutShort;
};

void PrintTo(const Limit& l, std::ostream* out) { *out << l.name; }

class EventLimit : public ::testing::TestWithParam<Limit> {};

// A shot that reaches the limit says so, is the whole shot's beginning to the bit, and
// leaves balls moving; one that ends within it is whole.
TEST_P(EventLimit, IsReportedAndCutsTheShotShort) {
  const std::vector<BallState> rack = physics::standardRack();
  const Stroke stroke{0.01, 1, 300, 0.1, -0.2};
  const physics::Shot whole = Simulator().play(rack, stroke);
  ASSERT_FALSE(whole.cutShort());
  const long events = static_cast<long>(whole.events().size());
  const long limit = GetParam().fromEnd ? events + GetParam().value : GetParam().value;
  Simulator sim;
  sim.setEventLimit(static_cast<std::size_t>(limit));
  EXPECT_EQ(sim.eventLimit(), static_cast<std::size_t>(limit));
  const physics::Shot shot = sim.play(rack, stroke);
  EXPECT_EQ(shot.cutShort(), GetParam().cutShort);
  ASSERT_EQ(static_cast<long>(shot.events().size()), std::min(events, limit));
  for (std::size_t k = 0; k < shot.events().size(); ++k) {
    EXPECT_EQ(shot.events()[k].time, whole.events()[k].time);
    EXPECT_EQ(shot.statesAfter(k)[3].position.x, whole.statesAfter(k)[3].position.x);
  }
  bool moving = false;
  for (const BallState& b : shot.finalStates()) {
    moving = moving || (b.motion != Motion::kStationary && b.motion != Motion::kPocketed);
  }
  EXPECT_EQ(moving, GetParam().cutShort);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EventLimit,
    ::testing::Values(Limit{"the strike alone", 1, false, true}, Limit{"ten events", 10, false, true},
                      Limit{"one event short", -1, true, true}, Limit{"just enough", 0, true, false},
                      Limit{"more than enough", 1, true, false}));

TEST(EventLimit, IsAtLeastTheStrikeAndTheDefaultUnlessSet) {
  Simulator sim;
  EXPECT_EQ(sim.eventLimit(), Simulator::kDefaultEventLimit);
  sim.setEventLimit(0);
  EXPECT_EQ(sim.eventLimit(), 1u);
}

struct RailShot {
  const char* name;
  double x, y, aimX, aimY;
  double pocketX, pocketY;  // the centre of the pocket it drops into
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
  const physics::Event& last = shot.events().back();
  ASSERT_EQ(last.kind, EventKind::kPocket);
  ASSERT_GE(last.pocket, 0);
  ASSERT_LT(last.pocket, static_cast<int>(sim.table().pockets.size()));
  EXPECT_EQ(sim.table().pockets[last.pocket].x, s.pocketX);
  EXPECT_EQ(sim.table().pockets[last.pocket].y, s.pocketY);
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
    ::testing::Values(RailShot{"right rail to the far right corner", kW - kR, 60, 0, 1, kW + 1, kL + 1},
                      RailShot{"right rail to the near right corner", kW - kR, 30, 0, -1, kW + 1, -1},
                      RailShot{"left rail to the far left corner", kR, 60, 0, 1, -1, kL + 1},
                      RailShot{"left rail to the near left corner", kR, 30, 0, -1, -1, -1},
                      RailShot{"far rail to the far right corner", 22, kL - kR, 1, 0, kW + 1, kL + 1},
                      RailShot{"far rail to the far left corner", 22, kL - kR, -1, 0, -1, kL + 1},
                      RailShot{"near rail to the near right corner", 22, kR, 1, 0, kW + 1, -1},
                      RailShot{"near rail to the near left corner", 22, kR, -1, 0, -1, -1},
                      RailShot{"right rail to the right middle", kW - kR, 70, 0, -1, kW + 1.3, kL / 2},
                      RailShot{"left rail to the left middle", kR, 20, 0, 1, -1.3, kL / 2}));

struct CushionHit {
  const char* name;
  double x, y, aimX, aimY;
  // The first cushion event's nose: its inward normal and the y of its end a, or the
  // jaw point met (end >= 0).
  double normalX, normalY;
  double pointX, pointY;  // end >= 0: the point; else any point on the nose's line
  int end;
};

void PrintTo(const CushionHit& c, std::ostream* out) { *out << c.name; }

class CushionEvents : public ::testing::TestWithParam<CushionHit> {};

// The first cushion event of a soft stroke names the nose met, or its end point.
TEST_P(CushionEvents, NameTheNoseOrPointMet) {
  const CushionHit& c = GetParam();
  const Simulator sim;
  const physics::Shot shot = sim.play({ball(0, c.x, c.y)}, Stroke{c.aimX, c.aimY, 60, 0, 0});
  const physics::Event* hit = nullptr;
  for (const physics::Event& e : shot.events()) {
    if (!hit && e.kind == EventKind::kCushion) hit = &e;
  }
  ASSERT_NE(hit, nullptr);
  ASSERT_GE(hit->cushion, 0);
  ASSERT_LT(hit->cushion, static_cast<int>(sim.table().cushions.size()));
  EXPECT_EQ(hit->pocket, -1);
  const physics::CushionSegment& s = sim.table().cushions[hit->cushion];
  EXPECT_EQ(hit->cushionEnd, c.end);
  if (c.end < 0) {
    EXPECT_NEAR(s.inward.x, c.normalX, 1e-12);
    EXPECT_NEAR(s.inward.y, c.normalY, 1e-12);
    // On the line through the expected point; the nose between the pockets the point
    // lies between.
    EXPECT_NEAR(physics::dot(physics::Vec3{c.pointX, c.pointY, 0} - s.a, s.inward), 0, 1e-12);
    const double lo = std::min(s.a.x * c.normalY * c.normalY + s.a.y * c.normalX * c.normalX,
                               s.b.x * c.normalY * c.normalY + s.b.y * c.normalX * c.normalX);
    const double hi = std::max(s.a.x * c.normalY * c.normalY + s.a.y * c.normalX * c.normalX,
                               s.b.x * c.normalY * c.normalY + s.b.y * c.normalX * c.normalX);
    const double along = c.pointX * c.normalY * c.normalY + c.pointY * c.normalX * c.normalX;
    EXPECT_LE(lo, along);
    EXPECT_GE(hi, along);
  } else {
    const physics::Vec3 p = c.end ? s.b : s.a;
    EXPECT_EQ(p.x, c.pointX);
    EXPECT_EQ(p.y, c.pointY);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, CushionEvents,
    ::testing::Values(CushionHit{"up to the far rail", 22, 60, 0, 1, 0, -1, 22, kL, -1},
                      CushionHit{"down to the near rail", 22, 30, 0, -1, 0, 1, 22, 0, -1},
                      CushionHit{"to the right rail below the middle", 22, 30, 1, 0, -1, 0, kW, 30, -1},
                      CushionHit{"to the right rail above the middle", 22, 60, 1, 0, -1, 0, kW, 60, -1},
                      CushionHit{"to the left rail below the middle", 22, 30, -1, 0, 1, 0, 0, 30, -1},
                      CushionHit{"to the left rail above the middle", 22, 60, -1, 0, 1, 0, 0, 60, -1},
                      // Half a radius past the end of the nose: the middle pocket's point.
                      CushionHit{"into the left middle pocket's far point", 22, kL / 2 + 2.5, -1, 0, 0, 0, 0,
                                 kL / 2 + 3, 0},
                      CushionHit{"into the right middle pocket's near point", 22, kL / 2 - 2.5, 1, 0, 0, 0, kW,
                                 kL / 2 - 3, 0}));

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
