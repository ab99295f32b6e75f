// Nine-ball's rules as a table of situations and what each stroke leads to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "physics/physics.h"
#include "play/nine_ball.h"

namespace {

// A stroke's summary in short: first ball hit, balls potted, cue ball potted, a cushion
// after contact, object balls to a cushion.
ShotSummary shot(int firstHit, std::vector<int> pocketed, bool cuePocketed = false,
                 bool cushion = true, int toCushion = 0) {
  // In these cases the first ball hit is measured against the lowest one still on the table: with
  // 1 and 2 down, a firstHit of 3 is legal and 4 is a foul.
  ShotSummary s;
  s.firstHit = firstHit;
  s.pocketed = std::move(pocketed);
  s.cuePocketed = cuePocketed;
  s.cushionAfterContact = cushion;
  s.objectBallsToCushion = toCushion;
  return s;
}

// A game after the break and its first stroke, player 1 at the table, the balls listed
// down, player 1's and player 2's fouls in a row as given.
NineBall inPlay(std::vector<int> down, int fouls1 = 0, int fouls2 = 0) {
  NineBall game;
  // With breakShot left true, a plain miss would be called a weak break, since shot() sends no
  // balls to a cushion unless told to.
  game.breakShot = false;
  // The list also sets the ball to be hit: {1, 2} makes it the 3, and an empty list the 1.
  for (int n : down) game.ballDown[n] = true;
  // These are the counts before the stroke. A foul by player 1 adds one, so 2 becomes 3 and loses
  // the game; a legal stroke sets the count back to 0. Player 2's count is not touched by player
  // 1's stroke.
  game.foulsInARow[0] = fouls1;
  game.foulsInARow[1] = fouls2;
  return game;
}

NineBall pushingOut(std::vector<int> down) {
  NineBall game = inPlay(down);
  // A push-out can be taken only while it is open, which normally follows the break. inPlay()
  // skips the break, so it is opened by hand here.
  game.pushOutOpen = true;
  // An EXPECT, since gtest's ASSERT macros work only in functions that return void. Taking the
  // choice only declares the push-out; the stroke itself comes later through play().
  EXPECT_TRUE(game.take(Rules::Choice::PUSH_OUT));
  return game;
}

// Rows fill these fields by position, and three bools follow one another, so a new row must keep
// their order exactly.
struct Case {
  const char* what;
  NineBall before;
  ShotSummary stroke;
  Foul foul;            // the foul the stroke is called for
  int playerAfter;      // whose stroke next (0 or 1), or the winner when over
  bool over;            // the game ended
  bool ballInHand;      // the next player has ball in hand
  // False only in the rows where potting the 9 wins. After a foul or a push-out a potted 9 comes
  // back, so it counts as on the table again.
  bool nineOnTable;     // the 9 is on the table afterwards
  int foulsOf1;         // player 1's fouls in a row afterwards
  const char* status;   // the status bar's message afterwards
};

TEST(NineBall, EachSituationLeadsToItsOutcome) {
  // Rows with NineBall() start at the break. There a weak break is a foul with ball in hand, but
  // with a ball potted fewer than four to a cushion will do: the 9 potted with 3 to a cushion
  // wins.
  const Case cases[] = {
      {"a break that pots a ball keeps the table and may push out", NineBall(),
       shot(1, {4}, false, true, 2), Foul::NONE, 0, false, false, true, 0,
       "Player 1 - to play the 1; p to push out"},
      {"a break with four balls to a cushion passes the table and the push-out", NineBall(),
       shot(1, {}, false, true, 4), Foul::NONE, 1, false, false, true, 0,
       "Player 2 - to play the 1; p to push out"},
      {"a weak break is a foul", NineBall(), shot(1, {}, false, true, 3), Foul::WEAK_BREAK, 1,
       false, true, true, 1, "Player 2 - ball in hand: illegal break; p to push out"},
      {"a break must hit the 1 first", NineBall(), shot(3, {5}, false, true, 5),
       Foul::WRONG_BALL_FIRST, 1, false, true, true, 1,
       "Player 2 - ball in hand: wrong ball first; p to push out"},
      {"the 9 on a legal break wins", NineBall(), shot(1, {9}, false, true, 3), Foul::NONE, 0,
       true, false, false, 0, "Player 1 wins: Player 1 potted the 9 on the break"},
      {"the 9 on a break with the cue ball comes back", NineBall(), shot(1, {9, 2}, true),
       Foul::CUE_BALL_POTTED, 1, false, true, true, 1,
       "Player 2 - ball in hand: cue ball potted; p to push out"},
      {"the lowest ball potted keeps the table", inPlay({1, 2}), shot(3, {3}), Foul::NONE, 0,
       false, false, true, 0, "Player 1 - to play the 4"},
      {"any ball potted on a legal shot counts", inPlay({1, 2}), shot(3, {7}), Foul::NONE, 0,
       false, false, true, 0, "Player 1 - to play the 3"},
      {"the 9 by a combination wins", inPlay({1, 2}), shot(3, {9}), Foul::NONE, 0, true, false,
       false, 0, "Player 1 wins: Player 1 potted the 9"},
      {"the 9 as the last ball wins", inPlay({1, 2, 3, 4, 5, 6, 7, 8}), shot(9, {9}),
       Foul::NONE, 0, true, false, false, 0, "Player 1 wins: Player 1 potted the 9"},
      {"a miss passes the table", inPlay({1, 2}), shot(3, {}), Foul::NONE, 1, false, false,
       true, 0, "Player 2 - to play the 3"},
      {"a higher ball first is a foul and its pot stays down", inPlay({1, 2}), shot(4, {4}),
       Foul::WRONG_BALL_FIRST, 1, false, true, true, 1,
       "Player 2 - ball in hand: wrong ball first"},
      {"the 9 potted on a foul comes back", inPlay({1, 2}), shot(5, {9}),
       Foul::WRONG_BALL_FIRST, 1, false, true, true, 1,
       "Player 2 - ball in hand: wrong ball first"},
      {"no ball hit", inPlay({}), shot(-1, {}), Foul::NO_BALL_HIT, 1, false, true, true, 1,
       "Player 2 - ball in hand: no ball hit"},
      {"no cushion after contact", inPlay({}), shot(1, {}, false, false), Foul::NO_CUSHION, 1,
       false, true, true, 1, "Player 2 - ball in hand: no cushion after contact"},
      {"the cue ball potted after a fair pot", inPlay({}), shot(1, {1}, true),
       Foul::CUE_BALL_POTTED, 1, false, true, true, 1,
       "Player 2 - ball in hand: cue ball potted"},
      {"a push-out need hit nothing; the other player may pass it back", pushingOut({}),
       shot(-1, {}, false, false), Foul::NONE, 1, false, false, true, 0,
       "Player 2 - after a push-out: play the 1, or p to pass it back"},
      {"a push-out that pots the cue ball is a foul", pushingOut({}), shot(-1, {}, true),
       Foul::CUE_BALL_POTTED, 1, false, true, true, 1,
       "Player 2 - ball in hand: cue ball potted"},
      {"a push-out that pots the 9 does not win", pushingOut({}), shot(5, {9, 5}), Foul::NONE,
       1, false, false, true, 0, "Player 2 - after a push-out: play the 1, or p to pass it back"},
      {"a second foul in a row is warned of", inPlay({}, 0, 1), shot(-1, {}), Foul::NO_BALL_HIT,
       1, false, true, true, 1, "Player 2 - ball in hand: no ball hit"},
      {"a player with two fouls in a row is warned", inPlay({1}, 0, 2), shot(2, {}), Foul::NONE,
       1, false, false, true, 0, "Player 2 - to play the 2 (two fouls in a row: a third loses)"},
      {"a third foul in a row loses", inPlay({}, 2), shot(2, {}), Foul::WRONG_BALL_FIRST, 1,
       true, false, true, 3, "Player 2 wins: Player 1 fouled three times in a row"},
      {"a legal stroke clears the fouls in a row", inPlay({}, 2), shot(1, {}), Foul::NONE, 1,
       false, false, true, 0, "Player 2 - to play the 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // play() changes the game while the row is const, so each row is played on a copy.
    NineBall game = c.before;
    game.play(c.stroke);
    EXPECT_EQ(game.lastFoul, c.foul);
    EXPECT_EQ(game.winner >= 0, c.over);
    // playerAfter is read by way of over: after a third foul in a row, 1 means that player 2 has
    // won, while after a miss it means that player 2 strikes next.
    EXPECT_EQ(c.over ? game.winner : game.player, c.playerAfter);
    EXPECT_EQ(game.ballInHand, c.ballInHand);
    // ballDown is true for a ball off the table, hence the negation.
    EXPECT_EQ(!game.ballDown[9], c.nineOnTable);
    EXPECT_EQ(game.foulsInARow[0], c.foulsOf1);
    EXPECT_EQ(game.status(), c.status);
    // turn() reports the state a second time, so it has to agree with the fields in each row,
    // including those where the game is over.
    EXPECT_EQ(game.turn().seat, game.player);
    EXPECT_EQ(game.turn().winner, game.winner);
  }
}

TEST(NineBall, APushOutIsOpenOnlyOnTheFirstStrokeAfterTheBreak) {
  NineBall game;
  EXPECT_TRUE(game.choices().empty()) << "not on the break";
  // Potting the 2 keeps player 1 at the table, so the push-out falls to the breaker here.
  game.play(shot(1, {2}, false, true, 4));
  ASSERT_EQ(game.choices(), std::vector<Rules::Choice>{Rules::Choice::PUSH_OUT});
  // A legal miss, not a foul, and not a push-out either: playing an ordinary stroke is enough to
  // close the option.
  game.play(shot(1, {}));
  EXPECT_TRUE(game.choices().empty());
  // A choice that is not open is refused by returning false.
  EXPECT_FALSE(game.take(Rules::Choice::PUSH_OUT));
}

TEST(NineBall, PassingBackAPushOutHandsTheStrokeToThePlayerWhoPushed) {
  NineBall game;
  // A legal break without a pot: the turn goes to player 2, and the push-out with it.
  game.play(shot(1, {}, false, true, 4));
  ASSERT_EQ(game.player, 1);
  ASSERT_TRUE(game.take(Rules::Choice::PUSH_OUT));
  EXPECT_TRUE(game.turn().pushOut);
  // The 1 is still up and would normally be the only ball to hit first, but the declared push-out
  // lifts that rule.
  EXPECT_TRUE(game.isTarget(6)) << "a push-out may hit any ball";
  // Hitting the 6 first would otherwise be a foul. Instead player 1 comes to the table without
  // ball in hand and may pass the stroke back.
  game.play(shot(6, {}));
  ASSERT_EQ(game.player, 0);
  ASSERT_EQ(game.choices(), std::vector<Rules::Choice>{Rules::Choice::PASS_BACK});
  ASSERT_TRUE(game.take(Rules::Choice::PASS_BACK));
  EXPECT_EQ(game.player, 1);
  EXPECT_EQ(game.status(), "Player 2 - to play the 1");
  // The stroke passed back is an ordinary one, so the 1 has to be hit first again.
  EXPECT_FALSE(game.isTarget(6));
  EXPECT_FALSE(game.take(Rules::Choice::PASS_BACK)) << "only once";
}

TEST(NineBall, ANineThatComesBackIsSpottedOnTheTable) {
  NineBall game = inPlay({1, 2});
  // The 1 and 2 are down only in the rules' own marks. The balls come from a full rack, so the 1
  // still lies on the foot spot and blocks it.
  std::vector<physics::BallState> balls = game.rack();
  // judge() gets the balls as they lie after the stroke, so the potted 9 has to be marked as such
  // here. The list is indexed by ball number.
  balls[9].motion = physics::Motion::kPocketed;
  // With the 3 as the lowest ball, hitting the 4 first is a foul. The 9 therefore does not win,
  // and judge() puts it back by changing the list it was given.
  EXPECT_EQ(game.judge(shot(4, {9}), balls), Rules::PLAY_ON);
  EXPECT_EQ(balls[9].motion, physics::Motion::kStationary);
  EXPECT_EQ(balls[9].position.x, physics::kFootSpotX);
  // The 9 goes on the same x as the spot but at a greater y, clear of the ball already there.
  EXPECT_GT(balls[9].position.y, physics::kFootSpotY) << "the spot is taken by the 1";
}

}  // namespace
