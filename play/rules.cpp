// What most games share: the standard rack, ball in hand for the cue ball alone.
#include "play/rules.h"

#include "physics/physics.h"

std::vector<physics::BallState> Rules::rack() const { return physics::standardRack(); }

bool Rules::mayPlace(int number) const { return number == 0 && cueBallInHand(); }
