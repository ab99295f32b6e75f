// The one-player game: strokes, fouls, the end and the best score.
#include <gtest/gtest.h>

#include "play/single_player.h"

namespace {

// Runs hand-made shot summaries through SinglePlayer and checks the stroke count, ball in hand,
// the end of the game, the best score and the status text. The number given to the constructor is
// the best so far, with 0 for none. A game carries its potted balls from one play to the next, so
// the order of the calls matters.
ShotSummary shot(int firstHit, std::vector<int> pocketed, bool cuePocketed = false) {
  ShotSummary s;
  s.firstHit = firstHit;
  s.pocketed = std::move(pocketed);
  s.cuePocketed = cuePocketed;
  return s;
}

TEST(SinglePlayer, FoulsCostAStrokeAndGiveBallInHand) {
  struct Case {
    const char* what;
    ShotSummary stroke;
    int strokes;
    bool ballInHand;
    const char* status;
  };
  // A foul adds one stroke to the one played, hence 2.
  const Case cases[] = {
      {"a fair stroke", shot(3, {3}), 1, false, "Strokes: 1  best: 40"},
      {"no ball hit", shot(-1, {}), 2, true, "Strokes: 2  best: 40 - ball in hand: no ball hit"},
      {"cue ball potted", shot(3, {3}, true), 2, true,
       "Strokes: 2  best: 40 - ball in hand: cue ball potted"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SinglePlayer game(40);
    game.play(c.stroke);
    EXPECT_EQ(game.strokes, c.strokes);
    EXPECT_EQ(game.ballInHand, c.ballInHand);
    EXPECT_EQ(game.status(), c.status);
  }
}

TEST(SinglePlayer, ClearingTheTableEndsTheGameAndKeepsTheBest) {
  SinglePlayer first(0);
  EXPECT_EQ(first.status(), "Strokes: 0  best: none");
  first.play(shot(1, {1, 2, 3, 4, 5, 6, 7}));
  first.play(shot(-1, {}));
  EXPECT_FALSE(first.over);
  // Strokes add up as 1, then 2 for hitting nothing, then 1, making 4.
  first.play(shot(8, {8, 9, 10, 11, 12, 13, 14, 15}));
  EXPECT_TRUE(first.over);
  EXPECT_EQ(first.strokes, 4);
  EXPECT_EQ(first.best, 4);
  EXPECT_EQ(first.status(), "Cleared in 4 strokes - a new best!");
  // A stroke after the end changes nothing; counted as a foul it would give 6.
  first.play(shot(-1, {}));
  EXPECT_EQ(first.strokes, 4);

  SinglePlayer worse(3);
  worse.play(shot(1, {1, 2, 3, 4, 5, 6, 7, 8}));
  worse.play(shot(9, {9, 10, 11, 12, 13, 14}));
  // Potting the cue ball with the last ball still ends the game, but costs 2: 1 + 1 + 2 = 4, which
  // doesn't beat 3.
  worse.play(shot(15, {15}, true));
  EXPECT_TRUE(worse.over);
  EXPECT_EQ(worse.strokes, 4);
  EXPECT_EQ(worse.best, 3);
  EXPECT_FALSE(worse.newBest);
  EXPECT_EQ(worse.status(), "Cleared in 4 strokes - best 3");
}

}  // namespace
