// Reading a shot's events for the rules.
#include "play/shot_summary.h"

#include "physics/physics.h"

// One pass in time order fills the summary, and the order matters: a cushion counts as after
// contact only once firstHit is set.
ShotSummary ShotSummary::fromEvents(const std::vector<physics::Event>& events) {
  ShotSummary summary;
  bool cushioned[16] = {};
  for (const physics::Event& event : events) {
    switch (event.kind) {
      case physics::EventKind::kBall:
        if (summary.firstHit < 0) {
          // The cue ball may be in either slot; two object balls touching leave firstHit at -1.
          if (event.balls[0] == 0) summary.firstHit = event.balls[1];
          else if (event.balls[1] == 0) summary.firstHit = event.balls[0];
        }
        break;
      case physics::EventKind::kCushion: {
        const int n = event.balls[0];
        if (summary.firstHit >= 0) summary.cushionAfterContact = true;
        // Rebounds by balls 3, 3 and 5 count as 2; the cue ball is not counted.
        if (n >= 1 && n <= 15 && !cushioned[n]) {
          cushioned[n] = true;
          ++summary.objectBallsToCushion;
        }
        break;
      }
      case physics::EventKind::kPocket: {
        const int n = event.balls[0];
        if (n == 0) summary.cuePocketed = true;
        else if (n >= 1 && n <= 15) summary.pocketed.push_back(n);
        break;
      }
      default:
        break;
    }
  }
  return summary;
}
