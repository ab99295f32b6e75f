// One event of a shot: the strike, a collision, a drop into a pocket or a change of a
// ball's motion, at its exact time.
#pragma once

namespace physics {

enum class EventKind { kStrike, kBall, kCushion, kPocket, kRolling, kSpinning, kStop };

/// The kind's name: "strike", "ball", "cushion", "pocket", "rolling", "spinning", "stop".
/// Static storage; never null.
const char* eventKindName(EventKind k);

struct Event {
  double time = 0;          ///< seconds since the strike
  EventKind kind = EventKind::kStrike;
  int balls[2] = {-1, -1};  ///< ball numbers involved (second -1 when one ball)
  int ballCount = 0;        ///< 1 or 2
  double impactSpeed = 0;   ///< closing speed along the contact normal (ball, cushion),
                            ///< the ball's speed (pocket), the cue ball's speed (strike),
                            ///< table units per second; 0 otherwise
};

}  // namespace physics
