// EightBall: the rules of eight-ball for two players at one table, in their common short
// form. Knows whose turn it is, each player's group, which object balls are down, the
// last foul and the end of the game; learns what each stroke did from its summary. Holds
// no balls: the table it rules is the caller's.
//
// The rules as played (the README gives them to players):
// - Break: legal when it pots a ball or drives at least four object balls to a cushion.
//   A legal break that pots a ball keeps the table; one that pots none passes it. After
//   an illegal break the other player may re-rack and break (rerack()) or play on. The 8
//   potted on the break is no loss: the breaker breaks again from a new rack (the other
//   player, if the break was also a foul).
// - The table is open after the break until a player legally pots a ball of one group
//   (1-7 solids, 9-15 stripes): the first such ball decides the player's group, the
//   other player gets the other one.
// - A legal shot hits one of the player's own balls first (on an open table any ball but
//   the 8; once the group is down, the 8), then pots a ball or drives any ball to a
//   cushion. The player keeps the table after a legal shot that pots one of their own
//   balls (on an open table, any ball).
// - Fouls (cue ball potted, no ball hit, wrong ball first, no cushion after contact) pass
//   the table with ball in hand anywhere on it.
// - Potting the 8 after clearing one's group, in a shot without a foul, wins; potting it
//   before that, or with a foul, loses.
// - Three fouls in a row lose nothing in this game.
// The rack: the 8 in the centre, a solid and a stripe in the back corners, the others at
// random from the game's seed (each new rack of the game from the next seed).
#pragma once

#include <cstdint>
#include <string>

#include "play/foul.h"
#include "play/rules.h"
#include "play/shot_summary.h"

class EightBall : public Rules {
 public:
  enum Group { OPEN, SOLIDS, STRIPES };

  // A new game: the player `breaker` (0 or 1) to break from a fresh rack shuffled from
  // `seed`.
  explicit EightBall(std::uint64_t seed = 0, int breaker = 0);

  std::unique_ptr<Rules> clone() const override;
  std::vector<physics::BallState> rack() const override;
  Turn turn() const override;
  // A re-rack when one is offered.
  std::vector<Choice> choices() const override;
  bool take(Choice choice) override;
  // Applies the stroke (play) and asks for a fresh rack where the rules say so.
  Verdict judge(const ShotSummary& shot, std::vector<physics::BallState>& balls) override;
  // The re-rack offered after an illegal break, when there is one.
  bool takeRerack() override;

  // Applies one stroke's outcome to the game. Ignored once the game is over.
  void play(const ShotSummary& shot);
  // Takes the re-rack offered after an illegal break: the player at the table breaks
  // from a fresh rack. Ignored when no re-rack is offered.
  void rerack();

  // The status bar's message: whose turn, their group, the last foul or what the player
  // may do; at the end, the winner and how.
  std::string status() const override;
  // The group of the player at the table.
  Group group() const { return groups[player]; }
  // Whether object ball n may be hit first by the player at the table.
  bool isTarget(int n) const override;

  int player;                 // 0 or 1 (shown as Player 1 and Player 2): whose stroke
  Group groups[2];            // each player's group, OPEN until assigned
  bool breakShot;             // the next stroke is a break from a fresh rack
  bool newRack;               // the caller must rack afresh before the next stroke
  bool ballInHand;            // the player at the table may place the cue ball anywhere
  bool rerackOffered;         // an illegal break: the player at the table may re-rack
  Foul lastFoul;              // the foul of the last stroke, NONE after a fair one
  bool ballDown[16];          // object balls potted so far (index 1..15)
  int winner;                 // -1 while the game is on, else 0 or 1
  std::string ending;         // how the game ended, e.g. "Player 2 potted the 8 early"
  std::uint64_t seed;         // the game's racks are shuffled from it
  int racksMade;              // fresh racks asked for since the first one

 protected:
  bool cueBallInHand() const override { return ballInHand && winner < 0; }

 private:
  // Whether all seven balls of `group` are down.
  bool cleared(Group group) const;
  void passTable();
};

// "solids", "stripes" or "open table".
const char* groupName(EightBall::Group group);
// The group ball n (1..15, not 8) belongs to.
EightBall::Group groupOf(int n);
