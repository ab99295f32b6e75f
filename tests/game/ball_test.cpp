// The ball's motion step, pocket test, velocity threshold, friction, contacts and the
// path of a step on the standard bounds (maxX 43, maxY 87), each with the sounds it
// requests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ball.h"
#include "tests/game/sound_scope.h"

namespace {

const std::string kBumper = "data/bumper.wav";
const std::string kSunk = "data/sunk_ball.wav";
const std::string kHit = "data/ball_hit.wav";

constexpr int kMaxX = 43;
constexpr int kMaxY = 87;

// Collide runs on a ball placed where its step started (a path of no length); Step is
// a motion step followed by the contact test, as the rack runs them.
enum class Act { Move, SetVelocity, Collide, Step };

// Another ball of the scene: where it lies, what it carries, and what it must end with.
struct Other {
  float x, y, vx, vy;
  int onTable;
  float endVx, endVy;
  int endMoving;
};

struct BallCase {
  const char* name;
  Act act;
  float x, y, vx, vy;         // the acting ball, number 0
  std::vector<Other> others;  // numbers 1, 2, ... in this order
  int result;                 // move: pocketed; setVelocity, collide and step: moving
  float endX, endY, endVx, endVy;
  int endMoving;
  int endRollX, endRollY;
  std::vector<std::string> sounds;
};

std::ostream& operator<<(std::ostream& out, const BallCase& c) { return out << c.name; }

const std::vector<BallCase> kCases = {
    // Side cushions and pockets.
    {"FarSideCushionRebounds", Act::Move, 42, 20, 1.5f, 0.5f, {},
     0, 42.5f, 20.5f, -1.5f, 0.5f, 1, 954 % 360, 318, {kBumper}},
    {"CornerPocketAtY3", Act::Move, 42, 3, 1.5f, 0.5f, {},
     1, 43.5f, 3, 1.5f, 0.5f, 1, 954 % 360, 0, {kSunk}},
    {"MiddleBandLowEdgeRebounds", Act::Move, 42, 38.5f, 1.5f, 0, {},
     0, 42.5f, 38.5f, -1.5f, 0, 1, 954 % 360, 0, {kBumper}},
    {"MiddleBandHighEdgeRebounds", Act::Move, 42, 47.5f, 1.5f, 0, {},
     0, 42.5f, 47.5f, -1.5f, 0, 1, 954 % 360, 0, {kBumper}},
    {"MiddlePocketAt38_6", Act::Move, 42, 38.6f, 1.5f, 0, {},
     1, 43.5f, 38.6f, 1.5f, 0, 1, 954 % 360, 0, {kSunk}},
    {"NearSidePocketInMiddleBand", Act::Move, 2, 43, -1, 0, {},
     1, 1, 43, -1, 0, 1, -276, 0, {kSunk}},
    {"XExactly1_125CountsAsCushion", Act::Move, 2.125f, 20, -1, 0, {},
     0, 1.125f, 20, 1, 0, 1, -276, 0, {kBumper}},
    // End cushions: no pockets there, however near the corner.
    {"YExactlyMaxYRebounds", Act::Move, 20, 86, 0, 1, {},
     0, 20, 87, 0, -1, 1, 0, 276, {kBumper}},
    {"EndCushionNearCornerRebounds", Act::Move, 2, 86, 0, 2, {},
     0, 2, 86, 0, -2, 1, 0, 1272 % 360, {kBumper}},
    {"SideAndEndCushionInOneStep", Act::Move, 42, 5, 1.5f, -4, {},
     0, 42.5f, 1.25f, -1.5f, 4, 1, 954 % 360, -2544 % 360, {kBumper, kBumper}},
    // Roll angles: the product v / 2 * pi * r * 360, truncated, modulo 360.
    {"RollForward", Act::Move, 20, 20, 1, 0, {}, 0, 21, 20, 1, 0, 1, 276, 0, {}},
    {"RollBackward", Act::Move, 20, 20, -1, 0, {}, 0, 19, 20, -1, 0, 1, -276, 0, {}},
    // The stop threshold is on |vx| + |vy|, strictly above 0.5; nothing is zeroed.
    {"SumExactlyHalfDoesNotMove", Act::SetVelocity, 10, 10, 0.25f, -0.25f, {},
     0, 10, 10, 0.25f, -0.25f, 0, 0, 0, {}},
    {"SumAboveHalfMoves", Act::SetVelocity, 10, 10, 0.25f, 0.375f, {},
     1, 10, 10, 0.25f, 0.375f, 1, 0, 0, {}},
    // Friction and contacts.
    {"ContactAtExactly2_25", Act::Collide, 10, 10, 1, 0,
     {{12.25f, 10, 0, 0, 1, 0.9f, 0, 1}},
     0, 10, 10, 0, 0, 0, 0, 0, {kHit}},
    {"TwoBallsInReachLowerIndexGetsAll", Act::Collide, 10, 10, 1, 0,
     {{12, 10, 0, 0, 1, 0.9f, 0, 1}, {10, 12, 0.7f, 0.7f, 1, 0, 0, 0}},
     0, 10, 10, 0, 0, 0, 0, 0, {kHit, kHit}},
    {"JustOutOfReachNoContact", Act::Collide, 10, 10, 1, 0,
     {{12.26f, 10, 0, 0, 1, 0, 0, 0}},
     1, 10, 10, 0.9f, 0, 1, 0, 0, {}},
    {"SlowAfterFrictionStopsAndZeroes", Act::Collide, 10, 10, 0.5f, 0.05f, {},
     0, 10, 10, 0, 0, 0, 0, 0, {}},
    {"PocketedBallIsNotTouched", Act::Collide, 10, 10, 1, 0,
     {{11, 10, 0, 0, 0, 0, 0, 0}},
     1, 10, 10, 0.9f, 0, 1, 0, 0, {}},
    // The path of a step. From (20, 10) at (0, 10) the path ends at (20, 20); a ball at
    // (20, 15) lies on it, 5 from the end: A 100, Bq -100, C 25 - 5.0625, discriminant
    // 2025, t = (100 - 45) / 200 = 0.275, so the ball stops at y 12.75, 2.25 short of it.
    {"FastBallStopsWhereItFirstReachesABall", Act::Step, 20, 10, 0, 10,
     {{20, 15, 0, 0, 1, 0, 9, 1}},
     0, 20, 12.75f, 0, 0, 0, 0, 6361 % 360, {kHit}},
    // (10, 10) to (18, 16) past (15, 12): A 100, Bq -104, C 23.9375, discriminant 1241,
    // t = (104 - sqrt(1241)) / 200 = 0.3438609; the struck ball leaves with the
    // striker's velocity after friction, (7.2, 5.4), whatever the angle.
    {"DiagonalPassThroughStopsAtTheContactPoint", Act::Step, 10, 10, 8, 6,
     {{15, 12, 0, 0, 1, 7.2f, 5.4f, 1}},
     0, 12.750887f, 12.063165f, 0, 0, 0, 5089 % 360, 3817 % 360, {kHit}},
    // The end (20, 20) touches ball 1 at (21, 21.5), but ball 2 comes first on the path
    // (t 0.275 against 0.948): ball 2 is struck, ball 1 stays at rest.
    {"EndTouchesABallButTheFirstOnThePathIsStruck", Act::Step, 20, 10, 0, 10,
     {{21, 21.5f, 0, 0, 1, 0, 0, 0}, {20, 15, 0, 0, 1, 0, 9, 1}},
     0, 20, 12.75f, 0, 0, 0, 0, 241, {kHit}},
    // Ball 2 at (22, 12), 2 off the line, is reached first (t 0.0969224) though the end
    // touches neither it nor the ball passed through.
    {"GrazedBallEarlierOnThePathIsStruck", Act::Step, 20, 10, 0, 10,
     {{20, 15, 0, 0, 1, 0, 0, 0}, {22, 12, 0, 0, 1, 0, 9, 1}},
     0, 20, 10.969224f, 0, 0, 0, 0, 241, {kHit}},
    // Ball 2 at (21.5, 11.4) was within reach of the start (no sweep for it) and is
    // within reach of the stop point (20, 12.75): it receives (0, 0) and stops.
    {"BallInReachOfTheStopPointIsStopped", Act::Step, 20, 10, 0, 10,
     {{20, 15, 0, 0, 1, 0, 9, 1}, {21.5f, 11.4f, 0.7f, 0.7f, 1, 0, 0, 0}},
     0, 20, 12.75f, 0, 0, 0, 0, 241, {kHit, kHit}},
    // The step starts 2 from ball 1 (C < 0): no sweep, and the end is 8 from it, so
    // nothing touches and the ball rolls on.
    {"StepStartingWithinReachDoesNotSweep", Act::Step, 20, 10, 0, 10,
     {{20, 12, 0, 0, 1, 0, 0, 0}},
     1, 20, 20, 0, 9, 1, 0, 241, {}},
    // Started within reach of ball 1, passing through ball 2: stops at ball 2, and
    // ball 1, within reach of the stop point, is stopped.
    {"StartWithinReachOfOneStopsAtTheNextOnThePath", Act::Step, 20, 10, 0, 10,
     {{20, 12, 0.7f, 0.7f, 1, 0, 0, 0}, {20, 15, 0, 0, 1, 0, 9, 1}},
     0, 20, 12.75f, 0, 0, 0, 0, 241, {kHit, kHit}},
    // On the path but touched at the end (t exactly 1): the ordinary contact pass.
    {"SlowStepTouchingAtTheEndIsTheContactPass", Act::Step, 10, 10, 1, 0,
     {{13.25f, 10, 0, 0, 1, 0.9f, 0, 1}},
     0, 11, 10, 0, 0, 0, 276, 0, {kHit}},
    // A pocketed ball is not on anyone's path.
    {"PocketedBallIsNotOnThePath", Act::Step, 20, 10, 0, 10,
     {{20, 15, 0, 0, 0, 0, 0, 0}},
     1, 20, 20, 0, 9, 1, 0, 241, {}},
};

class BallCases : public ::testing::TestWithParam<BallCase> {
 protected:
  SoundScope sounds;
};

TEST_P(BallCases, EndStateAndSounds) {
  const BallCase& c = GetParam();
  std::vector<Ball> balls(1 + c.others.size());
  for (size_t i = 0; i < balls.size(); ++i) balls[i].reset(static_cast<int>(i), 0, 0);
  for (size_t i = 0; i < c.others.size(); ++i) {
    const Other& o = c.others[i];
    Ball& b = balls[i + 1];
    b.setPosition(o.x, o.y);
    b.setVelocity(o.vx, o.vy);
    if (!o.onTable) b.setNumber(-1);
  }
  Ball& ball = balls[0];
  ball.setPosition(c.x, c.y);

  int result = 0;
  switch (c.act) {
    case Act::Move:
      ball.setVelocity(c.vx, c.vy);
      result = ball.move(kMaxX, kMaxY);
      break;
    case Act::SetVelocity:
      result = ball.setVelocity(c.vx, c.vy);
      break;
    case Act::Collide:
      ball.setVelocity(c.vx, c.vy);
      ball.startX = c.x;
      ball.startY = c.y;
      result = ball.collide(balls.data(), static_cast<int>(balls.size()));
      break;
    case Act::Step:
      ball.setVelocity(c.vx, c.vy);
      EXPECT_EQ(ball.move(kMaxX, kMaxY), 0);
      result = ball.collide(balls.data(), static_cast<int>(balls.size()));
      break;
  }
  if (c.act == Act::Move || c.act == Act::Step) {
    EXPECT_EQ(ball.startX, c.x);
    EXPECT_EQ(ball.startY, c.y);
  }

  EXPECT_EQ(result, c.result);
  EXPECT_EQ(ball.x, c.endX);
  EXPECT_EQ(ball.y, c.endY);
  EXPECT_EQ(ball.z, 0.0f);
  EXPECT_EQ(ball.vx, c.endVx);
  EXPECT_EQ(ball.vy, c.endVy);
  EXPECT_EQ(ball.moving, c.endMoving);
  EXPECT_EQ(ball.rollX, c.endRollX);
  EXPECT_EQ(ball.rollY, c.endRollY);
  for (size_t i = 0; i < c.others.size(); ++i) {
    SCOPED_TRACE("other ball " + std::to_string(i + 1));
    const Other& o = c.others[i];
    const Ball& b = balls[i + 1];
    EXPECT_EQ(b.vx, o.endVx);
    EXPECT_EQ(b.vy, o.endVy);
    EXPECT_EQ(b.moving, o.endMoving);
    EXPECT_EQ(b.x, o.x);
    EXPECT_EQ(b.y, o.y);
  }
  EXPECT_EQ(sounds.paths(), c.sounds);
}

INSTANTIATE_TEST_SUITE_P(WorkedExamples, BallCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Ball, RollAnglesStayWithinAFullTurnOverManySteps) {
  Ball ball;
  ball.setPosition(20, 20);
  ball.setVelocity(-1, 0.75f);
  for (int i = 0; i < 10; ++i) {
    ball.x = 20;  // keep it away from the cushions
    ball.y = 20;
    ball.move(kMaxX, kMaxY);
  }
  // Each step adds -636 and +477 degrees; the remainder keeps the dividend's sign.
  EXPECT_EQ(ball.rollX, -240);  // -6360 mod 360
  EXPECT_EQ(ball.rollY, 90);    // 4770 mod 360
}

TEST(Ball, EventsWithoutASoundPlayerStillHappen) {
  ASSERT_EQ(sound_player, nullptr);
  Ball ball;
  ball.setPosition(42, 3);
  ball.setVelocity(1.5f, 0);
  EXPECT_EQ(ball.move(kMaxX, kMaxY), 1);
  ball.setPosition(42, 20);
  EXPECT_EQ(ball.move(kMaxX, kMaxY), 0);
  EXPECT_EQ(ball.x, 42.5f);
}

TEST(Ball, DefaultIsAtRestGreyNumberZeroOnTable) {
  Ball ball;
  EXPECT_EQ(ball.moving, 0);
  EXPECT_EQ(ball.number, 0);
  EXPECT_EQ(ball.onTable, 1);
  EXPECT_EQ(ball.list, 0u);
  EXPECT_EQ(ball.wireframe, 0);
  EXPECT_EQ(ball.textured, 0);
  const float grey[4] = {0.8f, 0.8f, 0.8f, 1.0f};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(ball.color[i], grey[i]);
}

TEST(Ball, ResetNeverMakesTheCueBallAWireSphere) {
  Ball ball;
  ball.reset(0, 1, 1);
  EXPECT_EQ(ball.wireframe, 0);
  EXPECT_EQ(ball.textured, 1);
  ball.reset(4, 1, 0);
  EXPECT_EQ(ball.wireframe, 1);
  EXPECT_EQ(ball.number, 4);
}

TEST(Ball, PocketingKeepsNumberAndVelocityAndRenumberingBringsItBack) {
  Ball ball;
  ball.reset(5, 0, 0);
  ball.setVelocity(2, 1);
  EXPECT_EQ(ball.setNumber(-1), 5);
  EXPECT_EQ(ball.isOnTable(), 0);
  EXPECT_EQ(ball.moving, 0);
  EXPECT_EQ(ball.vx, 2.0f);
  EXPECT_EQ(ball.vy, 1.0f);
  EXPECT_EQ(ball.setNumber(5), 5);
  EXPECT_EQ(ball.isOnTable(), 1);
  EXPECT_EQ(ball.moving, 0);
}

TEST(Ball, SetRgbKeepsAlphaAndDistanceIsInThePlane) {
  Ball a;
  a.setColor(0.1f, 0.2f, 0.3f, 0.5f);
  const float rgb[3] = {1.0f, 0.4f, 0.0f};
  a.setRgb(rgb);
  EXPECT_EQ(a.color[0], 1.0f);
  EXPECT_EQ(a.color[1], 0.4f);
  EXPECT_EQ(a.color[2], 0.0f);
  EXPECT_EQ(a.color[3], 0.5f);
  Ball b;
  a.setPosition(1, 2);
  b.setPosition(4, 6);
  EXPECT_EQ(a.distanceTo(b), 5.0f);
  EXPECT_EQ(b.distanceTo(a), 5.0f);
}

}  // namespace
