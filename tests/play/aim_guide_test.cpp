// The aim guide against the geometry of simple shots.
#include <gtest/gtest.h>

#include <cmath>

#include "play/aim_guide.h"
#include "physics/physics.h"

namespace {

using physics::BallState;
using physics::Motion;

std::vector<BallState> twoBalls(double objectX) {
  std::vector<BallState> balls = physics::standardRack();
  for (BallState& b : balls) {
    if (b.number >= 2) b.motion = Motion::kPocketed;
  }
  balls[0].position = {22.08, 22.08, 0};
  balls[1].position = {objectX, 50, 0};
  return balls;
}

physics::Stroke straightUp(double speed) {
  physics::Stroke s;
  s.aimX = 0;
  s.aimY = 1;
  s.speed = speed;
  return s;
}

TEST(AimGuide, AStraightShotTouchesFullAndSendsTheBallOnTheSameLine) {
  physics::Simulator sim;
  AimGuide guide = AimGuide::compute(sim, twoBalls(22.08), straightUp(100));
  ASSERT_TRUE(guide.contact);
  EXPECT_EQ(guide.objectBall, 1);
  EXPECT_NEAR(guide.ghost.x, 22.08, 1e-9);
  EXPECT_NEAR(guide.ghost.y, 50 - 2.25, 1e-6);
  EXPECT_NEAR(guide.objectDirection.x, 0, 1e-9);
  EXPECT_NEAR(guide.objectDirection.y, 1, 1e-9);
  ASSERT_GE(guide.path.size(), 2u);
  EXPECT_NEAR(guide.path.front().y, 22.08, 1e-9);
  EXPECT_NEAR(guide.path.back().y, guide.ghost.y, 1e-6);
}

TEST(AimGuide, AHalfBallHitSendsTheObjectBallAlongTheLineOfCentres) {
  physics::Simulator sim;
  // The object ball a radius to the right of the cue ball's line: a half-ball hit,
  // the line of centres 30 degrees off the aim (within the throw's few degrees).
  AimGuide guide = AimGuide::compute(sim, twoBalls(22.08 + 1.125), straightUp(100));
  ASSERT_TRUE(guide.contact);
  const double angle =
      std::atan2(guide.objectDirection.x, guide.objectDirection.y) * 180 / M_PI;
  EXPECT_NEAR(angle, 30, 4);
  const double offset = guide.objectStart.x - guide.ghost.x;
  EXPECT_NEAR(offset, 1.125, 1e-6);
}

TEST(AimGuide, AMissFollowsTheCueBallToItsEndAndAnUnplayableStrokeGivesNothing) {
  physics::Simulator sim;
  physics::Stroke across = straightUp(30);
  across.aimX = 1;
  across.aimY = 0;
  AimGuide miss = AimGuide::compute(sim, twoBalls(22.08), across);
  EXPECT_FALSE(miss.contact);
  ASSERT_GE(miss.path.size(), 2u);
  EXPECT_GT(miss.path.back().x, 22.08);

  physics::Stroke zero = straightUp(100);
  zero.aimY = 0;
  AimGuide none = AimGuide::compute(sim, twoBalls(22.08), zero);
  EXPECT_TRUE(none.path.empty());
  EXPECT_FALSE(none.contact);
}

}  // namespace
