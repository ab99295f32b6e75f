// AimGuide: what a stroke would do up to the cue ball's first contact, worked out by
// playing it on the real table's simulator (spin and all): the cue ball's path there,
// the ghost ball where it touches the object ball, and the direction the object ball
// takes. The game draws it while the player aims; it moves no ball.
#pragma once

#include <vector>

#include "physics/physics.h"

class AimGuide {
 public:
  // Plays `stroke` from `balls` (16 by number, pocketed ones off the table) and reads
  // off the guide. An unplayable stroke gives an empty guide.
  static AimGuide compute(const physics::Simulator& simulator,
                          const std::vector<physics::BallState>& balls,
                          const physics::Stroke& stroke);

  std::vector<physics::Vec3> path;  // the cue ball's centre from the strike to the first
                                    // contact (or to where it stops), table units
  bool contact = false;             // the cue ball meets a ball
  physics::Vec3 ghost;              // the cue ball's centre at that contact
  int objectBall = -1;              // the ball it meets
  physics::Vec3 objectStart;        // that ball's centre at the contact
  physics::Vec3 objectDirection;    // unit vector of its motion right after the contact
};
