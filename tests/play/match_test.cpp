// The real table's games without a window: turns, ball in hand, undo, replay, practice
// and the best score, on strokes the simulator plays.
#include <gtest/gtest.h>

#include <vector>

#include "play/computer_player.h"
#include "play/match.h"
#include "play/nine_ball.h"
#include "play/practice.h"
#include "play/single_player.h"
#include "play/real_table.h"
#include "physics/physics.h"
#include "platform/user_file.h"
#include "tests/support/temp_dir.h"

namespace {

using physics::BallState;
using physics::Motion;
using zelbar_test::readFile;
using zelbar_test::TempDir;

physics::Stroke stroke(double aimX, double aimY, double speed) {
  physics::Stroke s;
  s.aimX = aimX;
  s.aimY = aimY;
  s.speed = speed;
  return s;
}

// Strikes and shows the shot to its end, then lets the game judge it.
void playOut(Match& game, RealTable& table, const physics::Stroke& s) {
  ASSERT_EQ(game.strike(s), "");
  ASSERT_EQ(table.showAt(1e9), 1);
  game.shotOver();
}

bool sameBalls(const std::vector<BallState>& a, const std::vector<BallState>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].number != b[i].number || a[i].motion != b[i].motion ||
        a[i].position.x != b[i].position.x || a[i].position.y != b[i].position.y) {
      return false;
    }
  }
  return true;
}

TEST(Match, AMissPassesTheTurnWithBallInHandAndUndoTakesItBack) {
  TempDir dir;
  RealTable table;
  Match game(&table, UserFile(dir.file("best-score")));
  game.start(Match::EIGHT_BALL);
  EXPECT_EQ(game.status(), "Player 1 (open table) - to break");
  const std::vector<BallState> racked = table.balls();
  EXPECT_FALSE(game.mayPlace(0));

  // Straight across the table, away from the rack: no ball is hit.
  playOut(game, table, stroke(1, 0, 40));
  EXPECT_EQ(game.status(), "Player 2 (open table) - ball in hand: no ball hit");
  EXPECT_TRUE(game.mayPlace(0));
  EXPECT_FALSE(game.mayPlace(1));

  // Ball in hand: anywhere free on the felt, nowhere else.
  const BallState apex = table.balls()[1];
  EXPECT_EQ(game.place(0, apex.position.x + 1.0, apex.position.y), 0) << "onto a ball";
  EXPECT_EQ(game.place(0, -3, 40), 0) << "off the felt";
  EXPECT_EQ(game.place(0, 30, 20), 1);
  EXPECT_EQ(table.balls()[0].position.x, 30);

  EXPECT_EQ(game.undo(), 1);
  EXPECT_TRUE(sameBalls(table.balls(), racked));
  EXPECT_EQ(game.status(), "Player 1 (open table) - to break");
  EXPECT_EQ(game.undo(), 0) << "back at the rack";
}

TEST(Match, AReplayShowsTheShotAgainAndLeavesTheGameAsItWas) {
  TempDir dir;
  RealTable table;
  Match game(&table, UserFile(dir.file("best-score")));
  game.start(Match::EIGHT_BALL);
  EXPECT_EQ(game.replay(), 0) << "nothing to replay yet";
  playOut(game, table, stroke(0, 1, 300));
  const std::vector<BallState> after = table.balls();
  const std::string status = game.status();

  ASSERT_EQ(game.replay(), 1);
  EXPECT_TRUE(table.playing());
  table.showAt(0);
  EXPECT_EQ(table.balls()[0].position.y, physics::standardRack()[0].position.y)
      << "the balls start where the shot began";
  table.showAt(1e9);
  game.shotOver();
  EXPECT_TRUE(sameBalls(table.balls(), after));
  EXPECT_EQ(game.status(), status);
}

TEST(Match, PracticeHasTheCueBallAndOneBallBothPlacedByHand) {
  TempDir dir;
  RealTable table;
  Match game(&table, UserFile(dir.file("best-score")));
  game.start(Match::PRACTICE);
  int onTable = 0;
  for (const BallState& b : table.balls()) onTable += b.motion != Motion::kPocketed;
  EXPECT_EQ(onTable, 2);
  EXPECT_TRUE(game.mayPlace(0));
  EXPECT_TRUE(game.mayPlace(1));
  EXPECT_FALSE(game.mayPlace(2));
  EXPECT_EQ(game.place(1, 10, 80), 1);
  EXPECT_EQ(game.status(), "Practice - place the balls by hand");
}

TEST(Match, ClearingTheTableKeepsTheBestScoreInItsFile) {
  TempDir dir;
  const std::string file = dir.file("zelbar/best-score");
  RealTable table;
  Match game(&table, UserFile(file));
  EXPECT_EQ(game.loadBest(), "");
  game.start(Match::ONE_PLAYER);
  // Fourteen balls already down, the last one before the bottom left corner pocket and
  // the cue ball behind it on the diagonal.
  std::vector<BallState> balls = table.balls();
  for (BallState& b : balls) {
    if (b.number >= 2) b.motion = Motion::kPocketed;
  }
  balls[1].position = {4, 4, 0};
  balls[0].position = {12, 12, 0};
  table.setBalls(balls);
  SinglePlayer& rules = dynamic_cast<SinglePlayer&>(game.rules());
  for (int n = 2; n <= 15; ++n) rules.ballDown[n] = true;
  rules.strokes = 6;

  playOut(game, table, stroke(-1, -1, 120));
  ASSERT_EQ(table.balls()[1].motion, Motion::kPocketed);
  EXPECT_EQ(game.status(), "Cleared in 7 strokes - a new best!");
  EXPECT_EQ(readFile(file), "zelbar-best-score 1\nstrokes 7\n");

  Match next(&table, UserFile(file));
  EXPECT_EQ(next.loadBest(), "");
  next.start(Match::ONE_PLAYER);
  EXPECT_EQ(next.status(), "Strokes: 0  best: 7");
}

// Practice: the 1 potted and back on its spot, then a replay of that stroke: the table
// and the game end as they were before the replay, and undo goes back before the pot.
TEST(Match, AReplayInPracticeLeavesTheBallItBroughtBack) {
  TempDir dir;
  RealTable table;
  Match game(&table, UserFile(dir.file("best-score")));
  game.start(Match::PRACTICE);
  // The cue ball straight behind the 1, toward the far corner pocket beyond it.
  ASSERT_EQ(game.place(1, 40, 84), 1);
  ASSERT_EQ(game.place(0, 30, 74), 1);
  const std::vector<BallState> before = table.balls();
  playOut(game, table, stroke(1, 1, 60));
  ASSERT_EQ(game.status(), "Practice - ball 1 potted");
  const std::vector<BallState> after = table.balls();
  ASSERT_NE(after[Practice::kBall].motion, Motion::kPocketed) << "back on its spot";
  double roll[16][2];
  table.rollAngles(roll);

  ASSERT_EQ(game.replay(), 1);
  table.showAt(1e9);
  game.shotOver();
  EXPECT_TRUE(sameBalls(table.balls(), after));
  EXPECT_EQ(game.status(), "Practice - ball 1 potted");
  double replayed[16][2];
  table.rollAngles(replayed);
  for (int n = 0; n < 16; ++n) {
    EXPECT_EQ(replayed[n][0], roll[n][0]) << n;
    EXPECT_EQ(replayed[n][1], roll[n][1]) << n;
  }
  // Undo takes back the stroke, and with it the message it left.
  ASSERT_EQ(game.undo(), 1);
  EXPECT_TRUE(sameBalls(table.balls(), before));
  EXPECT_EQ(game.status(), "Practice - place the balls by hand");
}

// A race to two games of nine-ball, a person against the computer: the game won by the
// person's stroke is over and takes no stroke, the loser breaks the next game, and the
// computer's decision is played through the match as the window plays it.
TEST(Match, ARaceCountsTheGamesAndTheLoserBreaksTheNext) {
  TempDir dir;
  RealTable table;
  Match game(&table, UserFile(dir.file("best-score")));
  const Seat person, computer{true, Level::EASY};
  game.setSeed(9);
  game.startRace(Match::NINE_BALL, person, computer, 2);
  EXPECT_EQ(game.seatToPlay(), 0);
  // Only the 9 is left, before the bottom left corner, the cue ball behind it.
  std::vector<BallState> balls = table.balls();
  for (BallState& b : balls) {
    if (b.number != 0 && b.number != 9) b.motion = Motion::kPocketed;
  }
  balls[9].position = {4, 4, 0};
  balls[0].position = {12, 12, 0};
  table.setBalls(balls);
  NineBall& rules = dynamic_cast<NineBall&>(game.rules());
  rules.breakShot = false;
  for (int n = 1; n <= 8; ++n) rules.ballDown[n] = true;

  playOut(game, table, stroke(-1, -1, 120));
  ASSERT_TRUE(game.gameOver());
  EXPECT_EQ(game.status(), "Player 1 wins: Player 1 potted the 9");
  EXPECT_EQ(game.strike(stroke(0, 1, 100)), "the game is over");
  const Race& race = game.race();
  EXPECT_FALSE(race.over());
  EXPECT_EQ(race.lastEnding, "Player 1 potted the 9");
  EXPECT_EQ(race.total[0].gamesWon, 1);
  EXPECT_EQ(race.game[0].pots, 1);
  EXPECT_EQ(race.game[0].longestRun, 1);
  EXPECT_EQ(race.game[0].potAttempts, 1);
  EXPECT_EQ(race.game[0].potsMade, 1);

  game.nextGame();
  EXPECT_FALSE(game.gameOver());
  EXPECT_EQ(game.seatToPlay(), 1) << "the loser breaks";
  EXPECT_TRUE(game.rules().turn().breakShot);
  EXPECT_EQ(game.status(), "Player 2 - to break");
  EXPECT_EQ(race.total[0].gamesWon, 1) << "the score carries over";
  EXPECT_EQ(race.game[0].pots, 0) << "the game's own figures start afresh";

  const Decision d = ComputerPlayer(game.seat(1).level).decide(game.situation());
  ASSERT_EQ(d.kind, Decision::STRIKE);
  EXPECT_EQ(d.plan, Decision::BREAK);
  ASSERT_EQ(game.play(d), "");
  ASSERT_EQ(table.showAt(1e9), 1);
  game.shotOver();
  EXPECT_EQ(race.total[1].strokes, 1);
  EXPECT_EQ(race.total[1].breaks, 1);
  EXPECT_EQ(race.total[1].potAttempts, 0) << "a break attempts no pot";
  ASSERT_EQ(game.undo(), 1);
  EXPECT_EQ(race.total[1].strokes, 0) << "undo takes the statistics back too";
}

}  // namespace
