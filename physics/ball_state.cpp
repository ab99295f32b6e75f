// Names of the motion states, as zelbar-sim writes them.
#include "physics/physics.h"

namespace physics {

const char* motionName(Motion m) {
  switch (m) {
    case Motion::kStationary: return "stationary";
    case Motion::kSpinning: return "spinning";
    case Motion::kRolling: return "rolling";
    case Motion::kSliding: return "sliding";
    case Motion::kPocketed: return "pocketed";
  }
  return "stationary";
}

}  // namespace physics
