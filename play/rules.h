// Rules: one game played on the real table, as the match sees it. Each game is one
// class behind this interface (free play, the one-player game, practice, eight-ball):
// it racks the table, judges each stroke from its summary, says what the status bar
// shows and which balls the player may move by hand. Rules hold no balls; the match
// hands them the table when they need it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "physics/physics.h"
#include "play/shot_summary.h"

class Rules {
 public:
  // What the match must do after a stroke was judged.
  enum Verdict { PLAY_ON, RACK_AFRESH };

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

 protected:
  // The player at the table places the cue ball anywhere free before the stroke.
  virtual bool cueBallInHand() const { return false; }
};
