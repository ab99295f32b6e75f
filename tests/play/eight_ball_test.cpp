// Eight-ball's rules as a table of situations and what each stroke leads to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play/eight_ball.h"

namespace {

// A stroke's summary in short: first ball hit, balls potted, cue ball potted, a cushion
// after contact, object balls to a cushion.
ShotSummary shot(int firstHit, std::vector<int> pocketed, bool cuePocketed = false,
                 bool cushion = true, int toCushion = 0) {
  // The defaults describe a stroke with nothing wrong after contact: the cue ball stays up and a
  // cushion is reached. A case then spells out only what it is about. A firstHit of -1 stands for
  // no ball hit.
  ShotSummary s;
  s.firstHit = firstHit;
  // The order of the list matters: on an open table {10, 3} gives the player stripes, because the
  // 10 comes first, even though the 3 was the ball hit.
  s.pocketed = std::move(pocketed);
  s.cuePocketed = cuePocketed;
  s.cushionAfterContact = cushion;
  // This counts on the break. With nothing potted, 4 balls to a cushion make it legal and 3 do
  // not; with a ball potted, 2 are enough.
  s.objectBallsToCushion = toCushion;
  return s;
}

// A game after the break with player 1 at the table, groups as given (player 1's first)
// and the balls listed down.
EightBall inPlay(EightBall::Group first, std::vector<int> down = {}) {
  // Fields not set here keep the values of a new game, which has player 0 at the table and no
  // winner.
  EightBall game;
  // Left true, the stroke would be judged as a break, where potting the 8 leads to another break
  // instead of ending the game.
  game.breakShot = false;
  game.groups[0] = first;
  // The second group follows from the first, so a case cannot start with both players on the same
  // group: SOLIDS gives STRIPES, STRIPES gives SOLIDS, and OPEN leaves both open.
  game.groups[1] = first == EightBall::OPEN      ? EightBall::OPEN
                   : first == EightBall::SOLIDS ? EightBall::STRIPES
                                                : EightBall::SOLIDS;
  // Ball numbers index ballDown directly. With 1 to 6 down only the 7 is left of the solids, so
  // shot(7, {7, 8}) pots the last group ball and the 8 in one stroke.
  for (int n : down) game.ballDown[n] = true;
  return game;
}

// With these down, a player on solids must hit the 8 first: shot(8, {8}) wins, while hitting the
// 12 first is a foul.
const std::vector<int> kSolids = {1, 2, 3, 4, 5, 6, 7};

// Rows fill these fields by position. The two bools stand side by side, so swapping them in a row
// still compiles and changes what is expected.
struct Case {
  const char* what;
  EightBall before;
  ShotSummary stroke;
  // NONE does not mean the stroke went well: potting the 8 early loses the game without a foul
  // being called.
  Foul foul;                 // the foul the stroke is called for
  int playerAfter;           // whose stroke next (0 or 1), or the winner when over
  bool over;                 // the game ended
  // This is false once the game has ended, even when a foul ended it, as when the 8 and the cue
  // ball go down together.
  bool ballInHand;           // the next player has ball in hand
  EightBall::Group groupOf1; // player 1's group afterwards
  const char* status;        // the status bar's message afterwards
};

TEST(EightBall, EachSituationLeadsToItsOutcome) {
  // Rows with EightBall() start at the break, rows with inPlay() after it. The same pot can thus
  // lead to different outcomes: the 8 on the break gives a new break, on an open table it loses.
  const Case cases[] = {
      {"break that pots a ball keeps the table", EightBall(), shot(1, {3}, false, true, 2),
       Foul::NONE, 0, false, false, EightBall::OPEN, "Player 1 (open table) - to play"},
      {"break with four balls to a cushion passes the table", EightBall(),
       shot(1, {}, false, true, 4), Foul::NONE, 1, false, false, EightBall::OPEN,
       "Player 2 (open table) - to play"},
      {"weak break: the other player may re-rack", EightBall(), shot(1, {}, false, true, 3),
       Foul::NONE, 1, false, false, EightBall::OPEN,
       "Player 2 (open table) - illegal break: a to re-rack and break, or play on"},
      {"cue ball potted on the break", EightBall(), shot(1, {}, true, true, 5),
       Foul::CUE_BALL_POTTED, 1, false, true, EightBall::OPEN,
       "Player 2 (open table) - ball in hand: cue ball potted"},
      {"8 on the break: the breaker breaks again", EightBall(), shot(1, {8, 2}),
       Foul::NONE, 0, false, false, EightBall::OPEN, "Player 1 (open table) - to break"},
      {"a solid potted on an open table assigns solids", inPlay(EightBall::OPEN),
       shot(12, {4}), Foul::NONE, 0, false, false, EightBall::SOLIDS,
       "Player 1 (solids) - to play"},
      {"the first of two groups potted decides", inPlay(EightBall::OPEN), shot(3, {10, 3}),
       Foul::NONE, 0, false, false, EightBall::STRIPES, "Player 1 (stripes) - to play"},
      {"the 8 first on an open table is a foul", inPlay(EightBall::OPEN), shot(8, {}),
       Foul::WRONG_BALL_FIRST, 1, false, true, EightBall::OPEN,
       "Player 2 (open table) - ball in hand: wrong ball first"},
      {"open table, no ball potted: turn passes", inPlay(EightBall::OPEN), shot(5, {}),
       Foul::NONE, 1, false, false, EightBall::OPEN, "Player 2 (open table) - to play"},
      {"own ball potted keeps the table", inPlay(EightBall::SOLIDS), shot(2, {2}),
       Foul::NONE, 0, false, false, EightBall::SOLIDS, "Player 1 (solids) - to play"},
      {"only the opponent's ball potted: turn passes", inPlay(EightBall::SOLIDS),
       shot(2, {11}), Foul::NONE, 1, false, false, EightBall::SOLIDS,
       "Player 2 (stripes) - to play"},
      {"wrong group first", inPlay(EightBall::SOLIDS), shot(9, {2}),
       Foul::WRONG_BALL_FIRST, 1, false, true, EightBall::SOLIDS,
       "Player 2 (stripes) - ball in hand: wrong ball first"},
      {"no ball hit", inPlay(EightBall::SOLIDS), shot(-1, {}), Foul::NO_BALL_HIT, 1, false,
       true, EightBall::SOLIDS, "Player 2 (stripes) - ball in hand: no ball hit"},
      {"no cushion after contact", inPlay(EightBall::SOLIDS), shot(6, {}, false, false),
       Foul::NO_CUSHION, 1, false, true, EightBall::SOLIDS,
       "Player 2 (stripes) - ball in hand: no cushion after contact"},
      {"a pot without a cushion is fair", inPlay(EightBall::SOLIDS), shot(6, {6}, false, false),
       Foul::NONE, 0, false, false, EightBall::SOLIDS, "Player 1 (solids) - to play"},
      {"cue ball potted after a fair pot", inPlay(EightBall::SOLIDS), shot(6, {6}, true),
       Foul::CUE_BALL_POTTED, 1, false, true, EightBall::SOLIDS,
       "Player 2 (stripes) - ball in hand: cue ball potted"},
      {"the 8 after clearing the group wins", inPlay(EightBall::SOLIDS, kSolids), shot(8, {8}),
       Foul::NONE, 0, true, false, EightBall::SOLIDS, "Player 1 wins: Player 1 potted the 8"},
      {"a group ball first once the group is down", inPlay(EightBall::SOLIDS, kSolids),
       shot(12, {}), Foul::WRONG_BALL_FIRST, 1, false, true, EightBall::SOLIDS,
       "Player 2 (stripes) - ball in hand: wrong ball first"},
      {"the 8 before the group is down loses", inPlay(EightBall::SOLIDS, {1, 2}), shot(3, {8}),
       Foul::NONE, 1, true, false, EightBall::SOLIDS,
       "Player 2 wins: Player 1 potted the 8 early"},
      {"the last group ball and the 8 together lose", inPlay(EightBall::SOLIDS, {1, 2, 3, 4, 5, 6}),
       shot(7, {7, 8}), Foul::NONE, 1, true, false, EightBall::SOLIDS,
       "Player 2 wins: Player 1 potted the 8 early"},
      {"the 8 with the cue ball loses", inPlay(EightBall::SOLIDS, kSolids), shot(8, {8}, true),
       Foul::CUE_BALL_POTTED, 1, true, false, EightBall::SOLIDS,
       "Player 2 wins: Player 1 potted the 8 on a foul"},
      {"the 8 on an open table loses", inPlay(EightBall::OPEN), shot(2, {8}), Foul::NONE, 1,
       true, false, EightBall::OPEN, "Player 2 wins: Player 1 potted the 8 early"},
  };
  for (const Case& c : cases) {
    // Names the row in any failure message. The checks below are EXPECTs, so a failing row does
    // not keep the later ones from running.
    SCOPED_TRACE(c.what);
    // The row is const and play() changes the game, so the stroke is played on a copy.
    EightBall game = c.before;
    game.play(c.stroke);
    EXPECT_EQ(game.lastFoul, c.foul);
    // The winner is -1 while the game goes on, and 0 or 1 once a player has won.
    EXPECT_EQ(game.winner >= 0, c.over);
    // For the 8 potted early, playerAfter 1 is read as the winner; for a miss on an open table,
    // the same 1 is the player to strike next.
    EXPECT_EQ(c.over ? game.winner : game.player, c.playerAfter);
    EXPECT_EQ(game.ballInHand, c.ballInHand);
    EXPECT_EQ(game.groups[0], c.groupOf1);
    EXPECT_EQ(game.status(), c.status);
    // The groups always stay apart once given.
    if (game.groups[0] != EightBall::OPEN) {
      // The check needs the condition above it, since on an open table both entries are OPEN and
      // therefore equal.
      EXPECT_NE(game.groups[0], game.groups[1]);
    }
  }
}

TEST(EightBall, ReRackAfterAnIllegalBreakLetsTheOtherPlayerBreak) {
  EightBall game;
  // Two balls to a cushion and none potted fall short of the four a break needs, which brings the
  // offer to player 2.
  game.play(shot(1, {}, false, true, 2));
  ASSERT_TRUE(game.rerackOffered);
  game.rerack();
  // A new rack is asked for and the next stroke is a break again, but the turn stays with player
  // 2, to whom it passed after the weak break.
  EXPECT_TRUE(game.newRack);
  EXPECT_TRUE(game.breakShot);
  EXPECT_EQ(game.player, 1);
  EXPECT_EQ(game.status(), "Player 2 (open table) - to break");
  // Playing on instead takes the offer back.
  EightBall playOn;
  playOn.play(shot(1, {}, false, true, 2));
  // Player 2 plays on and pots the 5 on the open table. That drops the offer and also gives player
  // 2 solids, as the last check shows.
  playOn.play(shot(5, {5}));
  EXPECT_FALSE(playOn.rerackOffered);
  // Without an offer, the call must not ask for a new rack.
  playOn.rerack();
  EXPECT_FALSE(playOn.newRack);
  EXPECT_EQ(playOn.groups[1], EightBall::SOLIDS);
}

TEST(EightBall, EightOnABreakWithAFoulPassesTheBreak) {
  EightBall game;
  // The 3 is marked down so that the check further on can show that a new rack clears the marks.
  game.ballDown[3] = true;
  // Without the foul the breaker would break again. Here the cue ball goes down too, so the break
  // passes to player 2, and the 8 still decides no game.
  game.play(shot(1, {3, 8}, true));
  EXPECT_TRUE(game.newRack);
  EXPECT_EQ(game.player, 1);
  EXPECT_FALSE(game.ballDown[3]);
  EXPECT_EQ(game.winner, -1);
}

TEST(EightBall, NoStrokeCountsOnceTheGameIsOver) {
  EightBall game = inPlay(EightBall::SOLIDS, kSolids);
  game.play(shot(8, {8}));
  ASSERT_EQ(game.winner, 0);
  // This stroke hits nothing and pots the cue ball, so judging it would call a foul. That lastFoul
  // stays NONE shows it was ignored.
  game.play(shot(-1, {}, true));
  EXPECT_EQ(game.winner, 0);
  EXPECT_EQ(game.lastFoul, Foul::NONE);
}

}  // namespace
