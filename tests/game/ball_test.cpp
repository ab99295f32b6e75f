// The ball's motion step, pocket test, velocity threshold, friction, contacts, the path
// of a step through its rebounds and the hand-over of a ball pressed against another,
// on the standard bounds (maxX 43, maxY 87), each with the sounds it requests.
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

// Collide runs on a ball placed where its step started (a path of no length, set out
// with the ball's velocity); Step is a motion step followed by the contact test, as the
// rack runs them; Press is the test the rack makes before a ball's motion step.
enum class Act { Move, SetVelocity, Collide, Step, Press };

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
  int result;                 // move: pocketed; press: handed over; others: moving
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
    // Ball 2 at (21.5, 9.5) is within reach of the start and left behind (the ball moves
    // away from it); ball 1 at (20, 12.5) is met at once: Bq -50, C 1.1875,
    // discriminant 2025, t = (50 - 45) / 200 = 0.025, stop (20, 10.25). Ball 2, 1.677
    // from the stop point, receives (0, 0) and stops.
    {"BallInReachOfTheStopPointIsStopped", Act::Step, 20, 10, 0, 10,
     {{20, 12.5f, 0, 0, 1, 0, 9, 1}, {21.5f, 9.5f, 0.7f, 0.7f, 1, 0, 0, 0}},
     0, 20, 10.25f, 0, 0, 0, 0, 241, {kHit, kHit}},
    // The step starts 2 from ball 1 and moves toward it: it meets it where it starts,
    // though the move went on (the rack hands over before moving, see Press).
    {"StepStartingInReachTowardABallStopsWhereItStarted", Act::Step, 20, 10, 0, 10,
     {{20, 12, 0, 0, 1, 0, 9, 1}},
     0, 20, 10, 0, 0, 0, 0, 241, {kHit}},
    // 2 from ball 1 and moving away from it: nothing is met, the ball rolls on.
    {"StepStartingInReachAwayFromABallRollsOn", Act::Step, 20, 10, 0, 10,
     {{20, 8, 0, 0, 1, 0, 0, 0}},
     1, 20, 20, 0, 9, 1, 0, 241, {}},
    // In reach of ball 1 at (21.5, 9), moving away from it, passing through ball 2:
    // stops at ball 2; ball 1, 4.04 from the stop point, rolls on.
    {"StartInReachOfOneMovingAwayStopsAtTheNextOnThePath", Act::Step, 20, 10, 0, 10,
     {{21.5f, 9, 0.7f, 0.7f, 1, 0.7f, 0.7f, 1}, {20, 15, 0, 0, 1, 0, 9, 1}},
     0, 20, 12.75f, 0, 0, 0, 0, 241, {kHit}},
    // On the path and reached exactly at the end (t 1): it stops there.
    {"SlowStepReachingABallAtItsEndStopsThere", Act::Step, 10, 10, 1, 0,
     {{13.25f, 10, 0, 0, 1, 0.9f, 0, 1}},
     0, 11, 10, 0, 0, 0, 276, 0, {kHit}},
    // The move ends 1.5 from ball 1; the ball stops where it first reached it, 2.25
    // short: Bq -14, C 7.1875, discriminant 81, t = (14 - 9) / 8 = 0.625, x 11.25.
    {"StepEndingInsideABallStopsAtContactDistance", Act::Step, 10, 10, 2, 0,
     {{13.5f, 10, 0, 0, 1, 1.8f, 0, 1}},
     0, 11.25f, 10, 0, 0, 0, 192, 0, {kHit}},
    // Stroke 9:40 from a fresh rack, step 2: the unfolded move reaches y 87 at
    // u = 25.693718 / 35.5567818 = 0.7226109, at (11.190636, 87). That first piece
    // passes 1.55 from ball 15 (the straight line to the end (9.63, 77.14) passes 3.40
    // from it): A 701.31, t 0.3341371, stop (13.9003553, 69.89151), 2.2499977 from
    // ball 15. Ball 15 takes the velocity of that piece after friction,
    // (-5.06847668, 32.0011024), not the (-5.07, -32.0) after the rebound.
    {"ThroughABallAcrossACushionStopsBeforeTheRebound", Act::Step, 15.2601213f, 61.306282f,
     -5.63164091f, 35.5567818f,
     {{15.1535454f, 71.7602005f, 0, 0, 1, -5.06847668f, 32.0011024f, 1}},
     0, 13.9003553f, 69.89151f, 0, 0, 0, -342, 300, {kBumper, kHit}},
    // Stroke 0:40, step 2: the move from y 61.7987518 at 36 turns at 87 (u 0.70003);
    // its first piece meets ball 1 at y 65.3962479 - 2.25 = 63.1462479, and ball 1
    // takes (5.81546509e-08, 32.4000015), on up the table, not -32.4.
    {"FullBreakHandsOverTheVelocityBeforeTheRebound", Act::Step, 21.5174999f, 61.7987518f,
     6.46162803e-08f, 36,
     {{21.5174999f, 65.3962479f, 0, 0, 1, 5.81546509e-08f, 32.4000015f, 1}},
     0, 21.5174999f, 63.1462479f, 0, 0, 0, 0, 222, {kBumper, kHit}},
    // From (40, 50) at (6, 2): turns at x 43 at u 0.5, (43, 51), then runs to (40, 52),
    // 1.80 from ball 1 at (39, 53.5), which the first piece never comes near. On the
    // second piece: A 10, Bq -29, C 17.1875, discriminant 153.5, t 0.8305244, stop
    // (40.5084267, 51.8305244); ball 1 takes the velocity after the rebound, (-5.4, 1.8).
    {"BallMetAfterTheReboundTakesTheVelocityAfterIt", Act::Step, 40, 50, 6, 2,
     {{39, 53.5f, 0, 0, 1, -5.4000001f, 1.79999995f, 1}},
     0, 40.5084267f, 51.8305244f, 0, 0, 0, 217, 192, {kBumper, kHit}},
    // Pressed against a ball, before the move. Moving toward ball 1, 2 away: it does not
    // move; friction, and ball 1 takes (0, 9).
    {"PressedTowardABallHandsOverInPlace", Act::Press, 20, 10, 0, 10,
     {{20, 12, 0, 0, 1, 0, 9, 1}},
     1, 20, 10, 0, 0, 0, 0, 0, {kHit}},
    // Moving away from it, or along the tangent (no component toward it): nothing.
    {"PressedAwayFromABallMoves", Act::Press, 20, 10, 0, -10,
     {{20, 12, 0, 0, 1, 0, 0, 0}},
     0, 20, 10, 0, -10, 1, 0, 0, {}},
    {"PressedAlongTheTangentMoves", Act::Press, 20, 10, 10, 0,
     {{20, 12, 0, 0, 1, 0, 0, 0}},
     0, 20, 10, 10, 0, 1, 0, 0, {}},
    // Toward balls 1 (2.06 away) and 2 (2 away): the lower index takes the velocity;
    // ball 2 and ball 3 (1.80 away, behind) are stopped; ball 4, 2.3 away, is out of
    // reach and rolls on.
    {"PressedTowardTwoTheLowerIndexTakesItAndTheOthersInReachStop", Act::Press, 10, 10, 1, 1,
     {{12, 10.5f, 0, 0, 1, 0.9f, 0.9f, 1},
      {10, 12, 0.7f, 0.7f, 1, 0, 0, 0},
      {8.5f, 9, 0.7f, 0.7f, 1, 0, 0, 0},
      {10, 7.7f, 0.7f, 0.7f, 1, 0.7f, 0.7f, 1}},
     1, 10, 10, 0, 0, 0, 0, 0, {kHit, kHit, kHit}},
    // A pocketed ball is pressed against by no one.
    {"PressedAgainstAPocketedBallMoves", Act::Press, 20, 10, 0, 10,
     {{20, 12, 0, 0, 0, 0, 0, 0}},
     0, 20, 10, 0, 10, 1, 0, 0, {}},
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
      ball.stepVx = c.vx;
      ball.stepVy = c.vy;
      result = ball.collide(balls.data(), static_cast<int>(balls.size()));
      break;
    case Act::Step:
      ball.setVelocity(c.vx, c.vy);
      EXPECT_EQ(ball.move(kMaxX, kMaxY), 0);
      result = ball.collide(balls.data(), static_cast<int>(balls.size()));
      break;
    case Act::Press:
      ball.setVelocity(c.vx, c.vy);
      ball.startX = ball.startY = -1;
      result = ball.strikeInReach(balls.data(), static_cast<int>(balls.size()));
      // A hand-over in place is a step of no length from where the ball lies.
      EXPECT_EQ(ball.startX, result ? c.x : -1);
      EXPECT_EQ(ball.startY, result ? c.y : -1);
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
