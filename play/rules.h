// Rules: one game played on the real table, as the match sees it. Each game is one
// class behind this interface (free play, the one-player game, practice, eight-ball,
// nine-ball):
// it racks the table, judges each stroke from its summary, says what the status bar
// shows and which balls the player may move by hand. Rules hold no balls; the match
// hands them the table when they need it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "physics/physics.h"
#include "play/foul.h"
#include "play/shot_summary.h"

class Rules {
 public:
  // What the match must do after a stroke was judged.
  enum Verdict { PLAY_ON, RACK_AFRESH };
  // What the player at the table may do instead of a stroke: eight-ball's re-rack after
  // an illegal break, nine-ball's push-out after the break and its pass-back after one.
  enum class Choice { RERACK, PUSH_OUT, PASS_BACK };
  // Where the game stands, in the same words for every game: what the match keeps the
  // score and the statistics with and a computer player reads. Games for one player
  // have seat 0 at the table always and no winner.
  struct Turn {
    int seat = 0;                // the player at the table, 0 or 1
    int winner = -1;             // -1 while the game is on
    bool breakShot = false;      // the next stroke breaks a fresh rack
    bool pushOut = false;        // the next stroke is a declared push-out
    Foul lastFoul = Foul::NONE;  // the last stroke's foul
    std::string ending;          // how the game was won, e.g. "Player 2 potted the 9"
  };

  virtual ~Rules() = default;

  // A copy in the same state, for the undo history.
  virtual std::unique_ptr<Rules> clone() const = 0;
  // The table the game starts from: 16 balls by number, those not in the game pocketed.
  virtual std::vector<physics::BallState> rack() const;
  // Applies one stroke's outcome. `balls` is the table at rest after it (16 by number);
  // rules that bring a ball back put it on the table there.
  virtual Verdict judge(const ShotSummary& shot, std::vector<physics::BallState>& balls) = 0;
  // The status bar's message for the game; "" when there is nothing to say.
  virtual std::string status() const = 0;
  // Whether the player at the table may move ball `number` by hand before the stroke:
  // by default the cue ball with ball in hand.
  virtual bool mayPlace(int number) const;
  // The `a` key when the rules offer a re-rack of their own (eight-ball after an
  // illegal break): takes it and returns true; the match then racks afresh without
  // starting the game over. False when there is none to take.
  virtual bool takeRerack() { return false; }
  // Whether the player at the table may hit object ball n first without a foul.
  virtual bool isTarget(int n) const { return n >= 1 && n <= 15; }
  // The strokes of a game just finished when they beat the best score the rules were
  // given, else 0: the match keeps it.
  virtual int bestBeaten() const { return 0; }
  // Where the game stands now.
  virtual Turn turn() const { return {}; }
  // The choices open to the player at the table now, and taking one (false when it is
  // not open). A re-rack is taken through takeRerack() and the match's new rack.
  virtual std::vector<Choice> choices() const { return {}; }
  virtual bool take(Choice) { return false; }

 protected:
  // The player at the table places the cue ball anywhere free before the stroke.
  virtual bool cueBallInHand() const { return false; }
};
