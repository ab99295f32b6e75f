// Names of the event kinds, as zelbar-sim writes them.
#include "physics/physics.h"

namespace physics {

const char* eventKindName(EventKind k) {
  switch (k) {
    case EventKind::kStrike: return "strike";
    case EventKind::kBall: return "ball";
    case EventKind::kCushion: return "cushion";
    case EventKind::kPocket: return "pocket";
    case EventKind::kRolling: return "rolling";
    case EventKind::kSpinning: return "spinning";
    case EventKind::kStop: return "stop";
  }
  return "strike";
}

}  // namespace physics
