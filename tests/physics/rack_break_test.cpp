// The rack: its balls touch, and breaking it spreads them with no ball through another,
// no pair closer than two radii beyond rounding and no endless chain of collisions at
// one instant.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "physics/physics.h"
#include "tests/support/random_scenes.h"

namespace {

using physics::BallState;
using physics::EventKind;
using physics::Motion;
using physics::Shot;
using physics::Simulator;
using physics::Stroke;

constexpr double kR = physics::parameters::kBallRadius;

double distance(const BallState& a, const BallState& b) {
  return std::hypot(a.position.x - b.position.x, a.position.y - b.position.y);
}

TEST(StandardRack, TouchingTriangleOnTheSpotsInTheRackOrder) {
  const std::vector<BallState> rack = physics::standardRack();
  ASSERT_EQ(rack.size(), 16u);
  EXPECT_EQ(rack[0].position.x, physics::kHeadSpotX);
  EXPECT_EQ(rack[0].position.y, physics::kHeadSpotY);
  EXPECT_EQ(rack[1].position.x, physics::kFootSpotX);
  EXPECT_EQ(rack[1].position.y, physics::kFootSpotY);
  int touching = 0;
  for (int i = 1; i < 16; ++i) {
    EXPECT_EQ(rack[i].number, i);
    EXPECT_EQ(rack[i].motion, Motion::kStationary);
    // Row and column as the order says: rows further from the apex lie further up.
    EXPECT_NEAR(rack[i].position.x - rack[1].position.x, physics::kRackPlaces[i].column * kR, 1e-12);
    EXPECT_NEAR(rack[i].position.y - rack[1].position.y, physics::kRackPlaces[i].row * std::sqrt(3.0) * kR, 1e-12);
    for (int j = i + 1; j < 16; ++j) {
      const double d = distance(rack[i], rack[j]);
      EXPECT_GE(d, 2 * kR - 1e-12) << i << " and " << j;
      if (d < 2 * kR + 1e-12) ++touching;
    }
  }
  // Five rows: 10 pairs side by side within the rows and 20 between them.
  EXPECT_EQ(touching, 30);
  EXPECT_EQ(Simulator().check(rack, Stroke{0, 1, 300, 0, 0}), "");
}

struct Break {
  const char* name;
  Stroke stroke;
};

void PrintTo(const Break& b, std::ostream* out) { *out << b.name; }

class RackBreak : public ::testing::TestWithParam<Break> {};

TEST_P(RackBreak, SpreadsTheRackWithoutOverlapsOrEndlessChains) {
  const Simulator sim;
  const std::vector<BallState> rack = physics::standardRack();
  const Shot shot = sim.play(rack, GetParam().stroke);
  const auto& events = shot.events();
  // The instant the cue ball meets the rack: every collision in the touching cluster.
  std::size_t first = 0;
  while (first < events.size() && events[first].kind != EventKind::kBall) ++first;
  ASSERT_LT(first, events.size());
  std::size_t atOnce = 0;
  bool racked[16] = {};
  for (std::size_t k = first; k < events.size() && events[k].time == events[first].time; ++k) {
    ++atOnce;
    if (events[k].kind == EventKind::kBall) racked[events[k].balls[0]] = racked[events[k].balls[1]] = true;
  }
  int reached = 0;
  for (int n = 1; n < 16; ++n) reached += racked[n];
  // (Nearly) every racked ball takes part in the first instant, in a chain of a few
  // dozen collisions, not an endless one.
  EXPECT_GE(reached, 13);
  EXPECT_LT(atOnce, 400u);
  // No two balls closer than two radii beyond rounding: after every event and every
  // millisecond between.
  double least = 1e9;
  for (double t = 0; t <= shot.duration() + 1e-3; t += 1e-3) {
    const std::vector<BallState> now = shot.statesAt(t);
    for (int i = 0; i < 16; ++i) {
      for (int j = i + 1; j < 16; ++j) {
        if (now[i].motion == Motion::kPocketed || now[j].motion == Motion::kPocketed) continue;
        least = std::min(least, distance(now[i], now[j]) - 2 * kR);
      }
    }
  }
  for (std::size_t k = 0; k < events.size(); ++k) {
    const std::vector<BallState>& after = shot.statesAfter(k);
    for (int i = 0; i < 16; ++i) {
      for (int j = i + 1; j < 16; ++j) {
        if (after[i].motion == Motion::kPocketed || after[j].motion == Motion::kPocketed) continue;
        least = std::min(least, distance(after[i], after[j]) - 2 * kR);
      }
    }
  }
  EXPECT_GE(least, -1e-9);
  // The rack is spread: most object balls end far from where they were racked.
  int moved = 0;
  for (int n = 1; n < 16; ++n) {
    const BallState& end = shot.finalStates()[n];
    if (end.motion == Motion::kPocketed || distance(end, rack[n]) > 6 * kR) ++moved;
    EXPECT_TRUE(end.motion == Motion::kStationary || end.motion == Motion::kPocketed);
  }
  EXPECT_GE(moved, 12);
  std::printf("%s: %zu events, %zu at the first contact, %d balls moved, %.3g s, least gap %.3g\n",
              GetParam().name, events.size(), atOnce, moved, shot.duration(), least);
}

INSTANTIATE_TEST_SUITE_P(
    Strokes, RackBreak,
    ::testing::Values(Break{"full power straight", {0, 1, 300, 0, 0}},
                      Break{"full power with draw", {0, 1, 300, 0, -0.4}},
                      Break{"full power with follow and right side", {0, 1, 300, 0.4, 0.3}},
                      Break{"full power a little left", {-0.01, 1, 300, 0, 0}},
                      Break{"full power at the second row", {0.03, 1, 300, 0, 0}},
                      Break{"medium straight", {0, 1, 150, 0, 0}}));

TEST(RackBreak, IsTheSameBitForBitEveryTime) {
  const Simulator sim;
  const Shot a = sim.play(physics::standardRack(), Stroke{0, 1, 300, 0, 0});
  const Shot b = sim.play(physics::standardRack(), Stroke{0, 1, 300, 0, 0});
  ASSERT_EQ(a.events().size(), b.events().size());
  for (std::size_t k = 0; k < a.events().size(); ++k) {
    EXPECT_EQ(a.events()[k].time, b.events()[k].time);
    EXPECT_EQ(a.events()[k].kind, b.events()[k].kind);
  }
  for (int n = 0; n < 16; ++n) {
    EXPECT_EQ(a.finalStates()[n].position.x, b.finalStates()[n].position.x);
    EXPECT_EQ(a.finalStates()[n].position.y, b.finalStates()[n].position.y);
  }
}

}  // namespace

namespace {

// Strokes into the rack that once ran on without end: a ball sliding along a cushion
// with spin into it, and pairs and clusters of balls pressed together by cloth friction,
// rebounding ever more often. They settle into resting contact and the shot ends.
TEST(RackBreak, PressedBallsSettleInsteadOfReboundingWithoutEnd) {
  const Simulator sim;
  physics_test::RandomScenes random(2026);
  for (int n = 0; n <= 899; ++n) {
    const Stroke stroke = random.stroke(300);
    if (n != 143 && n != 441 && n != 598 && n != 643 && n != 877 && n != 899) continue;
    const Shot shot = sim.play(physics::standardRack(), stroke);
    EXPECT_LT(shot.events().size(), 1000u) << "stroke " << n;
    for (const BallState& b : shot.finalStates()) {
      EXPECT_TRUE(b.motion == Motion::kStationary || b.motion == Motion::kPocketed) << "stroke " << n;
    }
  }
}

}  // namespace
