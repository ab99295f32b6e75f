// The computer player on fixed tables: what it chooses, judged by the game's own rules
// and the simulator, at every level.
#include <gtest/gtest.h>

#include <vector>

#include "physics/physics.h"
#include "play/ball_spots.h"
#include "play/computer_player.h"
#include "play/eight_ball.h"
#include "play/nine_ball.h"
#include "play/shot_summary.h"

namespace {

using physics::BallState;
using physics::Motion;

const Level kLevels[] = {Level::EASY, Level::MEDIUM, Level::HARD};

// A table with only the cue ball and the balls given, at rest (16 by number).
std::vector<BallState> table(physics::Vec3 cue, std::vector<std::pair<int, physics::Vec3>> balls) {
  std::vector<BallState> out(16);
  for (int n = 0; n < 16; ++n) {
    out[n].number = n;
    out[n].motion = Motion::kPocketed;
  }
  out[0].position = cue;
  out[0].motion = Motion::kStationary;
  for (const auto& b : balls) {
    out[b.first].position = b.second;
    out[b.first].motion = Motion::kStationary;
  }
  return out;
}

std::vector<BallState> onTable(const std::vector<BallState>& balls) {
  std::vector<BallState> out;
  for (const BallState& b : balls) {
    if (b.motion != Motion::kPocketed) out.push_back(b);
  }
  return out;
}

// The decision's stroke as meant (no noise) from the situation, cue ball placed first.
ShotSummary playAimed(const Situation& s, const Decision& d) {
  std::vector<BallState> balls = s.balls;
  if (d.placeCueBall) balls[0].position = d.cueBall;
  const physics::Simulator sim;
  return ShotSummary::fromEvents(sim.play(onTable(balls), d.aimed).events());
}

// Eight-ball after the break, player 1 on solids or the table open.
std::unique_ptr<Rules> eightBall(EightBall::Group group, bool ballInHand = false) {
  auto game = std::make_unique<EightBall>(5);
  game->breakShot = false;
  game->groups[0] = group;
  game->groups[1] = group == EightBall::SOLIDS ? EightBall::STRIPES : group;
  game->ballInHand = ballInHand;
  for (int n = 1; n <= 15; ++n) game->ballDown[n] = true;
  return game;
}

std::unique_ptr<Rules> nineBall(std::vector<int> down, bool ballInHand = false) {
  auto game = std::make_unique<NineBall>(5);
  game->breakShot = false;
  game->ballInHand = ballInHand;
  for (int n : down) game->ballDown[n] = true;
  return game;
}

// Marks the balls on the table as not down in the rules that count them.
void markUp(Rules& rules, const std::vector<BallState>& balls) {
  for (const BallState& b : balls) {
    if (b.number == 0 || b.motion == Motion::kPocketed) continue;
    if (auto* e = dynamic_cast<EightBall*>(&rules)) e->ballDown[b.number] = false;
    if (auto* n = dynamic_cast<NineBall*>(&rules)) n->ballDown[b.number] = false;
  }
}

Situation situation(std::vector<BallState> balls, std::unique_ptr<Rules> rules, std::uint64_t seed) {
  markUp(*rules, balls);
  return Situation(std::move(balls), std::move(rules), seed);
}

TEST(ComputerPlayer, PotsAStraightInBallWhenOneIsOpen) {
  struct Case {
    const char* what;
    Situation s;
    int ball;
  };
  // The 3 on the line from the cue ball to the far right corner, the rest out of the way.
  const std::vector<BallState> straight =
      table({26, 70, 0}, {{3, {36, 80, 0}}, {12, {8, 20, 0}}, {9, {30, 30, 0}}});
  Case cases[] = {
      {"eight-ball, own group", situation(straight, eightBall(EightBall::SOLIDS), 11), 3},
      {"eight-ball, open table",
       situation(table({26, 70, 0}, {{3, {36, 80, 0}}, {8, {8, 20, 0}}}), eightBall(EightBall::OPEN), 12),
       3},
      {"nine-ball, the lowest ball", situation(straight, nineBall({1, 2, 4, 5, 6, 7, 8}), 13), 3},
  };
  for (const Case& c : cases) {
    for (Level level : kLevels) {
      SCOPED_TRACE(std::string(c.what) + ", " + levelName(level));
      const Decision d = ComputerPlayer(level).decide(c.s);
      ASSERT_EQ(d.kind, Decision::STRIKE);
      EXPECT_EQ(d.plan, Decision::POT);
      EXPECT_EQ(d.target, c.ball);
      EXPECT_TRUE(d.potAttempt());
      EXPECT_TRUE(playAimed(c.s, d).potted(c.ball));
    }
  }
}

TEST(ComputerPlayer, AtMediumAndHardWinsWithTheNineOffTheLowestBall) {
  // The 1 hides the 9's corner from the cue ball, and the 9 lies on the 1's line to it.
  const Situation s = situation(table({18, 72, 0}, {{1, {33, 77, 0}}, {9, {38, 82, 0}}}),
                                nineBall({2, 3, 4, 5, 6, 7, 8}), 61);
  for (Level level : {Level::MEDIUM, Level::HARD}) {
    SCOPED_TRACE(levelName(level));
    const Decision d = ComputerPlayer(level).decide(s);
    EXPECT_EQ(d.target, 9);
    EXPECT_TRUE(d.potAttempt());
    std::unique_ptr<Rules> rules = s.rules->clone();
    std::vector<BallState> balls = s.balls;
    rules->judge(playAimed(s, d), balls);
    EXPECT_EQ(rules->turn().winner, 0);
  }
}

TEST(ComputerPlayer, NeverChoosesAFoulOrALossWhenAFairStrokeExists) {
  struct Case {
    const char* what;
    Situation s;
  };
  Case cases[] = {
      // A stripe sits straight in; the solid is far off and behind the stripe's line.
      {"the other group's easy ball",
       situation(table({26, 70, 0}, {{12, {36, 80, 0}}, {2, {6, 10, 0}}, {10, {30, 40, 0}}}),
                 eightBall(EightBall::SOLIDS), 21)},
      // The 8 sits straight in while solids remain.
      {"the 8 before the group is down",
       situation(table({26, 70, 0}, {{8, {36, 80, 0}}, {5, {10, 30, 0}}, {13, {40, 10, 0}}}),
                 eightBall(EightBall::SOLIDS), 22)},
      // The 6 sits straight in, the 2 is the lowest and far away.
      {"a higher ball straight in",
       situation(table({26, 70, 0}, {{6, {36, 80, 0}}, {2, {8, 12, 0}}, {9, {22, 44, 0}}}),
                 nineBall({1, 3, 4, 5, 7, 8}), 23)},
      // The 1 is hidden behind the 9 from the cue ball.
      {"the lowest ball hidden",
       situation(table({22, 20, 0}, {{9, {22, 40, 0}}, {1, {22, 60, 0}}, {4, {40, 80, 0}}}),
                 nineBall({2, 3, 5, 6, 7, 8}), 24)},
  };
  for (const Case& c : cases) {
    for (Level level : kLevels) {
      SCOPED_TRACE(std::string(c.what) + ", " + levelName(level));
      const Decision d = ComputerPlayer(level).decide(c.s);
      ASSERT_EQ(d.kind, Decision::STRIKE);
      std::unique_ptr<Rules> rules = c.s.rules->clone();
      std::vector<BallState> balls = c.s.balls;
      rules->judge(playAimed(c.s, d), balls);
      EXPECT_EQ(rules->turn().lastFoul, Foul::NONE);
      EXPECT_NE(rules->turn().winner, 1) << "the stroke loses the game";
    }
  }
}

TEST(ComputerPlayer, BallInHandPutsTheCueBallOnAFreeSpot) {
  struct Case {
    const char* what;
    Situation s;
  };
  // The cue ball where the last foul left it, in the middle of a crowd.
  const std::vector<BallState> crowd = table(
      {22, 44, 0}, {{1, {22, 46.3, 0}}, {2, {24.3, 44, 0}}, {3, {10, 70, 0}}, {9, {35, 20, 0}},
                    {11, {19.7, 44, 0}}, {5, {30, 60, 0}}, {8, {22, 80, 0}}});
  Case cases[] = {
      {"eight-ball", situation(crowd, eightBall(EightBall::SOLIDS, true), 31)},
      {"nine-ball", situation(crowd, nineBall({4, 6, 7}, true), 32)},
  };
  const physics::Simulator sim;
  for (const Case& c : cases) {
    for (Level level : kLevels) {
      SCOPED_TRACE(std::string(c.what) + ", " + levelName(level));
      const Decision d = ComputerPlayer(level).decide(c.s);
      ASSERT_EQ(d.kind, Decision::STRIKE);
      ASSERT_TRUE(d.placeCueBall);
      EXPECT_TRUE(ballSpots::isFree(c.s.balls, d.cueBall.x, d.cueBall.y, 0));
      std::vector<BallState> placed = c.s.balls;
      placed[0].position = d.cueBall;
      EXPECT_EQ(sim.check(onTable(placed), d.stroke), "");
      EXPECT_TRUE(c.s.rules->isTarget(playAimed(c.s, d).firstHit)) << "it hits a legal ball first";
    }
  }
}

TEST(ComputerPlayer, TheSameSeedGivesTheSameStroke) {
  NineBall rack(77);
  const Situation breakShot(rack.rack(), rack.clone(), 41);
  const Situation inHand = situation(
      table({22, 44, 0}, {{1, {12, 60, 0}}, {12, {30, 70, 0}}, {6, {35, 15, 0}}}),
      eightBall(EightBall::SOLIDS, true), 42);
  for (const Situation* s : {&breakShot, &inHand}) {
    for (Level level : kLevels) {
      SCOPED_TRACE(levelName(level));
      const ComputerPlayer player(level);
      const Decision a = player.decide(*s);
      const Decision b = player.decide(Situation(*s));
      EXPECT_EQ(a.stroke.aimX, b.stroke.aimX);
      EXPECT_EQ(a.stroke.aimY, b.stroke.aimY);
      EXPECT_EQ(a.stroke.speed, b.stroke.speed);
      EXPECT_EQ(a.stroke.side, b.stroke.side);
      EXPECT_EQ(a.stroke.height, b.stroke.height);
      EXPECT_EQ(a.cueBall.x, b.cueBall.x);
      EXPECT_EQ(a.cueBall.y, b.cueBall.y);
      // Another seed strikes with other noise.
      Situation other(*s);
      other.seed += 1;
      EXPECT_NE(player.decide(other).stroke.aimX, a.stroke.aimX);
    }
  }
}

TEST(ComputerPlayer, PushesOutWhenTheLowestBallIsHiddenAndPassesBackAHardShot) {
  // After the break the 1 sits behind the 9 from the cue ball: push out.
  auto game = std::make_unique<NineBall>(3);
  game->breakShot = false;
  game->pushOutOpen = true;
  const std::vector<BallState> hidden =
      table({22, 20, 0}, {{9, {22, 40, 0}}, {1, {22, 42.3, 0}}, {4, {40, 80, 0}}});
  const Situation afterBreak = situation(hidden, std::move(game), 51);
  const Decision d = ComputerPlayer(Level::HARD).decide(afterBreak);
  ASSERT_EQ(d.kind, Decision::CHOOSE);
  EXPECT_EQ(d.choice, Rules::Choice::PUSH_OUT);

  // The same table offered back after a push-out: pass it back.
  auto pushed = std::make_unique<NineBall>(3);
  pushed->breakShot = false;
  pushed->passBackOpen = true;
  const Decision back = ComputerPlayer(Level::HARD).decide(situation(hidden, std::move(pushed), 52));
  ASSERT_EQ(back.kind, Decision::CHOOSE);
  EXPECT_EQ(back.choice, Rules::Choice::PASS_BACK);
}

}  // namespace
