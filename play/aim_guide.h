// AimGuide: what a stroke would do, worked out by playing it on the real table's
// simulator (spin and all): the cue ball's path to its first contact and on to the
// next, the ghost ball where it touches the object ball, and the object ball's way to
// its pocket or its first cushion. The game draws it while the player aims; it moves
// no ball.
#pragma once

#include <vector>

#include "physics/physics.h"

class AimGuide {
 public:
  // How a stretch of a ball's path ends.
  enum class End {
    kNone,     // there is no such stretch
    kBall,     // it meets another ball
    kCushion,  // it meets a cushion nose or jaw
    kPocket,   // it drops into a pocket
    kRest,     // it stops moving across the cloth
    kLength,   // it goes on beyond the stretch the guide shows
  };

  // Plays `stroke` from `balls` (16 by number, pocketed ones off the table) and reads
  // off the guide. An unplayable stroke gives an empty guide.
  static AimGuide compute(const physics::Simulator& simulator,
                          const std::vector<physics::BallState>& balls,
                          const physics::Stroke& stroke);

  // The most of the cue ball's way on from its first contact that the guide shows,
  // table units: enough to show the bend that spin gives it and where it heads, short
  // enough not to cross the table with a line the player would read as the shot.
  static constexpr double kAfterLength = 36;

  // The cue ball's centre from the strike to its first contact with a ball or a
  // cushion, or to where it drops or stops; table units.
  std::vector<physics::Vec3> path;
  End pathEnd = End::kNone;
  // The cue ball's centre on from a contact at the end of `path` to its next contact,
  // its drop or its stop, at most kAfterLength along.
  std::vector<physics::Vec3> after;
  End afterEnd = End::kNone;

  // The cue ball's first ball contact, when the guide's paths reach it: at the end of
  // `path`, or at the end of `after` when the cue ball meets a cushion first.
  bool contact = false;
  physics::Vec3 ghost;              // the cue ball's centre at that contact
  int objectBall = -1;              // the ball it meets
  physics::Vec3 objectStart;        // that ball's centre at the contact
  physics::Vec3 objectDirection;    // unit vector of its motion right after the contact
  // The object ball's centre from the contact to its pocket, its first cushion, the
  // next ball it meets or where it stops.
  std::vector<physics::Vec3> objectPath;
  End objectEnd = End::kNone;
  int objectPocket = -1;            // the table's pocket it drops into (kPocket)
};

// The guide of the last stroke and table asked for, worked out again only when either
// changed: a still aim is drawn many times a second.
class AimGuideCache {
 public:
  const AimGuide& guide(const physics::Simulator& simulator,
                        const std::vector<physics::BallState>& balls,
                        const physics::Stroke& stroke);
  // The guide last asked for (empty before any).
  const AimGuide& last() const { return guide_; }
  // Times the guide was worked out.
  int computed() const { return computed_; }

 private:
  bool valid = false;
  const physics::Simulator* simulator_ = nullptr;
  physics::Stroke stroke_;
  std::vector<physics::BallState> balls_;
  AimGuide guide_;
  int computed_ = 0;
};
