// The aim guide against the geometry of simple shots.
#include <gtest/gtest.h>

#include <cmath>

#include "play/aim_guide.h"
#include "physics/physics.h"

namespace {

using physics::BallState;
using physics::Motion;
using physics::Vec3;
using End = AimGuide::End;

constexpr double kR = 1.125;

// The cue ball at `cue` and ball 1 at `object`; ball 1 off the table when object.x < 0.
std::vector<BallState> scene(Vec3 cue, Vec3 object) {
  std::vector<BallState> balls = physics::standardRack();
  for (BallState& b : balls) {
    if (b.number >= 2) b.motion = Motion::kPocketed;
  }
  balls[0].position = cue;
  balls[1].position = object;
  if (object.x < 0) balls[1].motion = Motion::kPocketed;
  return balls;
}

std::vector<BallState> twoBalls(double objectX) { return scene({22.08, 22.08, 0}, {objectX, 50, 0}); }

physics::Stroke stroke(double aimX, double aimY, double speed, double height = 0) {
  physics::Stroke s;
  s.aimX = aimX;
  s.aimY = aimY;
  s.speed = speed;
  s.height = height;
  return s;
}

physics::Stroke straightUp(double speed) { return stroke(0, 1, speed); }

double distance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The direction from a to b, degrees counterclockwise from the stroke's aim, in (-180, 180].
double heading(const Vec3& a, const Vec3& b, const physics::Stroke& s) {
  const double d = std::atan2(b.y - a.y, b.x - a.x) - std::atan2(s.aimY, s.aimX);
  return std::remainder(d * 180 / M_PI, 360.0);
}

const physics::Pocket& pocketNear(const physics::Simulator& sim, double x, double y) {
  const physics::Pocket* best = &sim.table().pockets.front();
  for (const physics::Pocket& p : sim.table().pockets) {
    if (std::hypot(p.x - x, p.y - y) < std::hypot(best->x - x, best->y - y)) best = &p;
  }
  return *best;
}

// The top right corner pocket's centre, and points on the diagonal that runs into it.
constexpr double kCornerX = 45.16, kCornerY = 89.32;
Vec3 onDiagonal(double before) {
  return {kCornerX - before / std::sqrt(2.0), kCornerY - before / std::sqrt(2.0), 0};
}

struct GuideCase {
  const char* name;
  Vec3 cue, object;  // object.x < 0: no object ball
  physics::Stroke stroke;
  End pathEnd;
  bool contact;
  End objectEnd;
  Vec3 objectTo;      // where the object ball's path ends, within objectWithin
  double objectWithin;
  double afterHeading;  // the cue ball's way on from its first contact, degrees from the aim
  double headingWithin;
};

class AimGuideCases : public ::testing::TestWithParam<GuideCase> {};

TEST_P(AimGuideCases, PathsEndWhereTheBallsMeetSomething) {
  const GuideCase& c = GetParam();
  physics::Simulator sim;
  const AimGuide guide = AimGuide::compute(sim, scene(c.cue, c.object), c.stroke);
  ASSERT_GE(guide.path.size(), 2u);
  EXPECT_NEAR(distance(guide.path.front(), c.cue), 0, 1e-9);
  EXPECT_EQ(guide.pathEnd, c.pathEnd);
  ASSERT_EQ(guide.contact, c.contact);
  // The cue ball's way on starts where its path to the contact ends.
  ASSERT_GE(guide.after.size(), 2u);
  EXPECT_NEAR(distance(guide.after.front(), guide.path.back()), 0, 1e-9);
  double along = 0;
  for (std::size_t i = 1; i < guide.after.size(); ++i) along += distance(guide.after[i - 1], guide.after[i]);
  EXPECT_LE(along, AimGuide::kAfterLength + 1e-9);
  EXPECT_EQ(guide.afterEnd == End::kLength, along > AimGuide::kAfterLength - 1e-9);
  EXPECT_NEAR(std::remainder(heading(guide.after.front(), guide.after.back(), c.stroke) - c.afterHeading, 360.0),
              0, c.headingWithin);
  if (!c.contact) {
    EXPECT_TRUE(guide.objectPath.empty());
    EXPECT_EQ(guide.objectEnd, End::kNone);
    return;
  }
  EXPECT_EQ(guide.objectBall, 1);
  // The path runs up to the ghost ball, which touches the object ball.
  EXPECT_NEAR(distance(guide.path.back(), guide.ghost), 0, 1e-9);
  EXPECT_NEAR(distance(guide.ghost, guide.objectStart), 2 * kR, 1e-6);
  ASSERT_GE(guide.objectPath.size(), 2u);
  EXPECT_NEAR(distance(guide.objectPath.front(), c.object), 0, 1e-9);
  EXPECT_EQ(guide.objectEnd, c.objectEnd);
  EXPECT_LE(distance(guide.objectPath.back(), c.objectTo), c.objectWithin);
  if (c.objectEnd == End::kPocket) {
    const physics::Pocket& pocket = pocketNear(sim, c.objectTo.x, c.objectTo.y);
    EXPECT_EQ(&sim.table().pockets.at(guide.objectPocket), &pocket);
  } else {
    EXPECT_EQ(guide.objectPocket, -1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shots, AimGuideCases,
    ::testing::Values(
        // Straight in along the diagonal: the object ball's path ends in the corner
        // pocket's drop circle; the cue ball, nearly stunned, creeps on after it.
        GuideCase{"StraightIntoTheCornerPocket", onDiagonal(42), onDiagonal(22), stroke(1, 1, 150),
                  End::kBall, true, End::kPocket, {kCornerX, kCornerY, 0}, 2.5 + 1e-9, 0, 5},
        // Straight up the middle: the object ball runs to the foot cushion, a radius
        // short of its nose.
        GuideCase{"StraightToTheFootCushion", {22.08, 22.08, 0}, {22.08, 50, 0}, straightUp(100),
                  End::kBall, true, End::kCushion, {22.08, 88.32 - kR, 0}, 1e-6, 0, 5},
        // A half-ball cut to the right: the object ball runs to the side cushion (30
        // degrees off the aim less a degree and a half of throw), the cue ball leaves
        // to the left, between the tangent line (60 degrees off) and the rolling
        // ball's 30 degrees.
        GuideCase{"HalfBallCutDeflectsTheCueBall", {22.08, 22.08, 0}, {22.08 + kR, 40, 0},
                  straightUp(100), End::kBall, true, End::kCushion, {44.16 - kR, 76.9, 0}, 1, 45, 16},
        // Bottom spin brings the cue ball back from a full hit, top spin takes it on.
        GuideCase{"DrawComesBack", {22.08, 22.08, 0}, {22.08, 50, 0}, stroke(0, 1, 150, -0.5),
                  End::kBall, true, End::kCushion, {22.08, 88.32 - kR, 0}, 1e-6, 180, 2},
        GuideCase{"FollowGoesOn", {22.08, 22.08, 0}, {22.08, 50, 0}, stroke(0, 1, 150, 0.5),
                  End::kBall, true, End::kCushion, {22.08, 88.32 - kR, 0}, 1e-6, 0, 2},
        // Nothing in the way: the path ends at the side cushion and the way on comes
        // straight back off it.
        GuideCase{"AMissRunsToTheCushion", {22.08, 22.08, 0}, {-1, 0, 0}, stroke(1, 0, 30),
                  End::kCushion, false, End::kNone, {}, 0, 180, 1}),
    [](const ::testing::TestParamInfo<GuideCase>& info) { return std::string(info.param.name); });

TEST(AimGuide, AMissEndsAtTheCushionNoseARadiusAway) {
  physics::Simulator sim;
  const AimGuide miss = AimGuide::compute(sim, twoBalls(22.08), stroke(1, 0, 30));
  EXPECT_NEAR(miss.path.back().x, 44.16 - kR, 1e-6);
  EXPECT_NEAR(miss.path.back().y, 22.08, 1e-9);
}

TEST(AimGuide, AStraightShotTouchesFullAndSendsTheBallOnTheSameLine) {
  physics::Simulator sim;
  AimGuide guide = AimGuide::compute(sim, twoBalls(22.08), straightUp(100));
  ASSERT_TRUE(guide.contact);
  EXPECT_NEAR(guide.ghost.x, 22.08, 1e-9);
  EXPECT_NEAR(guide.ghost.y, 50 - 2.25, 1e-6);
  EXPECT_NEAR(guide.objectDirection.x, 0, 1e-9);
  EXPECT_NEAR(guide.objectDirection.y, 1, 1e-9);
}

TEST(AimGuide, AHalfBallHitSendsTheObjectBallAlongTheLineOfCentres) {
  physics::Simulator sim;
  // The object ball a radius to the right of the cue ball's line: a half-ball hit,
  // the line of centres 30 degrees off the aim (within the throw's few degrees).
  AimGuide guide = AimGuide::compute(sim, twoBalls(22.08 + kR), straightUp(100));
  ASSERT_TRUE(guide.contact);
  const double angle =
      std::atan2(guide.objectDirection.x, guide.objectDirection.y) * 180 / M_PI;
  EXPECT_NEAR(angle, 30, 4);
  const double offset = guide.objectStart.x - guide.ghost.x;
  EXPECT_NEAR(offset, kR, 1e-6);
}

TEST(AimGuide, TopSpinCurvesTheCueBallsWayOnFromACut) {
  physics::Simulator sim;
  // A cut with top spin: sliding off the contact along the tangent line, the cue ball
  // bends forward as the spin takes hold, so its way on is no straight line.
  const physics::Stroke top = stroke(0, 1, 150, 0.5);
  const AimGuide guide = AimGuide::compute(sim, twoBalls(22.08 + kR), top);
  ASSERT_TRUE(guide.contact);
  ASSERT_GE(guide.after.size(), 3u);
  const double start = heading(guide.after[0], guide.after[1], top);
  const double end = heading(guide.after[guide.after.size() - 2], guide.after.back(), top);
  EXPECT_LT(end - start, -10) << "the way on turns toward the aim";
}

TEST(AimGuide, AKickOffACushionFindsTheBallBeyondIt) {
  physics::Simulator sim;
  const physics::Stroke kick = stroke(1, 0.6, 120);
  const AimGuide open = AimGuide::compute(sim, twoBalls(-1), kick);
  ASSERT_EQ(open.pathEnd, End::kCushion);
  ASSERT_GE(open.after.size(), 2u);
  // Ball 1 on the rebound's way, beyond the cue ball's reach of the side cushion.
  const Vec3 on = open.after[open.after.size() / 2];
  const AimGuide guide = AimGuide::compute(sim, scene({22.08, 22.08, 0}, on), kick);
  EXPECT_EQ(guide.pathEnd, End::kCushion);
  EXPECT_EQ(guide.afterEnd, End::kBall);
  ASSERT_TRUE(guide.contact);
  EXPECT_EQ(guide.objectBall, 1);
  EXPECT_NEAR(distance(guide.after.back(), guide.ghost), 0, 1e-9);
  EXPECT_FALSE(guide.objectPath.empty());
}

TEST(AimGuide, AnUnplayableStrokeGivesNothing) {
  physics::Simulator sim;
  physics::Stroke zero = straightUp(100);
  zero.aimY = 0;
  AimGuide none = AimGuide::compute(sim, twoBalls(22.08), zero);
  EXPECT_TRUE(none.path.empty());
  EXPECT_TRUE(none.after.empty());
  EXPECT_FALSE(none.contact);
}

TEST(AimGuideCache, WorksTheGuideOutAgainOnlyWhenTheStrokeOrTheTableChanged) {
  physics::Simulator sim;
  AimGuideCache cache;
  std::vector<BallState> balls = twoBalls(22.08);
  physics::Stroke s = straightUp(100);
  struct Step {
    const char* change;
    void (*apply)(std::vector<BallState>&, physics::Stroke&);
    int computed;
  } steps[] = {
      {"first", [](std::vector<BallState>&, physics::Stroke&) {}, 1},
      {"nothing", [](std::vector<BallState>&, physics::Stroke&) {}, 1},
      {"aim", [](std::vector<BallState>&, physics::Stroke& st) { st.aimX = 0.01; }, 2},
      {"speed", [](std::vector<BallState>&, physics::Stroke& st) { st.speed = 90; }, 3},
      {"tip", [](std::vector<BallState>&, physics::Stroke& st) { st.side = 0.2; }, 4},
      {"a ball", [](std::vector<BallState>& b, physics::Stroke&) { b[1].position.x += 0.5; }, 5},
      {"a ball potted", [](std::vector<BallState>& b, physics::Stroke&) { b[1].motion = Motion::kPocketed; }, 6},
      {"nothing again", [](std::vector<BallState>&, physics::Stroke&) {}, 6},
  };
  for (const Step& step : steps) {
    step.apply(balls, s);
    const AimGuide& got = cache.guide(sim, balls, s);
    EXPECT_EQ(cache.computed(), step.computed) << step.change;
    const AimGuide fresh = AimGuide::compute(sim, balls, s);
    EXPECT_EQ(got.contact, fresh.contact) << step.change;
    ASSERT_EQ(got.path.size(), fresh.path.size()) << step.change;
    EXPECT_NEAR(distance(got.path.back(), fresh.path.back()), 0, 0) << step.change;
  }
}

}  // namespace
