// NineBall: the rules of nine-ball for two players at one table, in their common short
// form. Knows whose turn it is, which balls are down, the push-out, each player's fouls
// in a row and the end of the game; learns what each stroke did from its summary. Holds
// no balls: the table it rules is the caller's (judge() puts a spotted 9 back on it).
//
// The rules as played (the README gives them to players):
// - The rack: balls 1 to 9 in a diamond, the 1 at the apex on the foot spot, the 9 in
//   the centre, the others at random from the game's seed.
// - Every stroke must hit the lowest-numbered ball on the table first.
// - Break: legal when it hits the 1 first and pots a ball or drives at least four object
//   balls to a cushion; an illegal break is a foul. The 9 potted on a legal break wins.
// - A legal shot hits the lowest ball first, then pots a ball or drives any ball to a
//   cushion. Any ball potted on a legal shot counts and keeps the table; potting the 9
//   on a legal shot (also by a combination) wins.
// - Push-out: the player who takes the first stroke after the break (the breaker after
//   a pot, else the other player, even with ball in hand after a foul) may declare it
//   (Choice::PUSH_OUT). The push-out need hit no ball and reach no cushion; potting the
//   cue ball is still a foul. Balls it pots stay down, but a 9 comes back on the foot
//   spot. The other player then plays from there or passes the stroke back
//   (Choice::PASS_BACK).
// - Fouls (cue ball potted, no ball hit, wrong ball first, no cushion after contact, an
//   illegal break) give the other player ball in hand anywhere. A 9 potted on a foul
//   comes back on the foot spot; other balls stay down.
// - Three fouls in a row by one player, on three strokes of theirs with no legal one
//   between, lose the game. Applied; the status bar warns after the second.
#pragma once

#include <cstdint>
#include <string>

#include "play/foul.h"
#include "play/rules.h"
#include "play/shot_summary.h"

class NineBall : public Rules {
 public:
  // A new game: the player `breaker` (0 or 1) to break from a rack shuffled from `seed`.
  explicit NineBall(std::uint64_t seed = 0, int breaker = 0);

  std::unique_ptr<Rules> clone() const override;
  std::vector<physics::BallState> rack() const override;
  // Applies the stroke (play) and puts a 9 that comes back on the foot spot.
  Verdict judge(const ShotSummary& shot, std::vector<physics::BallState>& balls) override;
  std::string status() const override;
  bool isTarget(int n) const override;
  Turn turn() const override;
  // The push-out on the first stroke after the break; the pass-back after a push-out.
  std::vector<Choice> choices() const override;
  bool take(Choice choice) override;

  // Applies one stroke's outcome to the game. Ignored once the game is over.
  void play(const ShotSummary& shot);
  // The lowest-numbered ball still on the table (10 when all nine are down).
  int lowest() const;

  int player;               // 0 or 1 (shown as Player 1 and Player 2): whose stroke
  bool breakShot;           // the next stroke is the break
  bool ballInHand;          // the player at the table may place the cue ball anywhere
  bool pushOutOpen;         // the next stroke may be declared a push-out
  bool pushOut;             // the next stroke is a declared push-out
  bool passBackOpen;        // after a push-out: the player at the table may pass it back
  bool nineToSpot;          // the last stroke potted the 9 and it comes back
  Foul lastFoul;            // the foul of the last stroke, NONE after a fair one
  int foulsInARow[2];       // each player's fouls since their last legal stroke
  bool ballDown[16];        // object balls potted so far (index 1..9)
  int winner;               // -1 while the game is on, else 0 or 1
  std::string ending;       // how the game ended, e.g. "Player 1 potted the 9"
  std::uint64_t seed;       // the rack is shuffled from it

 protected:
  bool cueBallInHand() const override { return ballInHand && winner < 0; }
};
