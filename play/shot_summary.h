// ShotSummary: what the rules of a game need to know about one stroke, read from the
// events of the shot the real table played: which ball the cue ball met first, which
// balls dropped, and which reached a cushion.
#pragma once

#include <algorithm>
#include <vector>

namespace physics {
struct Event;
}

class ShotSummary {
 public:
  // Reads the summary off a shot's events (time order, the strike first).
  static ShotSummary fromEvents(const std::vector<physics::Event>& events);

  // Whether object ball n dropped in this stroke.
  bool potted(int n) const { return std::find(pocketed.begin(), pocketed.end(), n) != pocketed.end(); }

  int firstHit = -1;                 // the first ball the cue ball touched; -1 none
  std::vector<int> pocketed;         // object balls that dropped, in the order they did
  bool cuePocketed = false;          // the cue ball dropped
  bool cushionAfterContact = false;  // some ball met a cushion after the first contact
  int objectBallsToCushion = 0;      // distinct object balls that met a cushion
};
