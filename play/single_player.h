// SinglePlayer: the one-player game. Clear all fifteen object balls in as few strokes as
// possible; a foul (the cue ball potted, or no ball hit) costs one stroke more and gives
// ball in hand. Keeps the stroke count and the best score it is given; learns what each
// stroke did from its summary.
#pragma once

#include <string>

#include "play/foul.h"
#include "play/rules.h"
#include "play/shot_summary.h"

class SinglePlayer : public Rules {
 public:
  // A new game from a fresh rack; best is the best score so far (0: none yet).
  explicit SinglePlayer(int best);

  std::unique_ptr<Rules> clone() const override;
  Verdict judge(const ShotSummary& shot, std::vector<physics::BallState>& balls) override;
  int bestBeaten() const override { return over && newBest ? best : 0; }

  // Applies one stroke's outcome. Ignored once all balls are down.
  void play(const ShotSummary& shot);
  // "Strokes: 7  best: 23" with the last foul, or the result at the end.
  std::string status() const override;

  int strokes;       // strokes so far, fouls counted twice
  int best;          // fewest strokes of a finished game; 0 none
  bool newBest;     // the finished game set `best`
  bool ballInHand;   // the next stroke starts with the cue ball placed by hand
  Foul lastFoul;     // the last stroke's foul, NONE after a fair one
  bool ballDown[16]; // object balls potted (index 1..15)
  bool over;         // all fifteen are down
 protected:
  bool cueBallInHand() const override { return ballInHand && !over; }
};
