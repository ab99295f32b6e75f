// RealTable: the real table's game side. Holds the sixteen balls' physical states
// between shots, plays a stroke with the physics library's simulator (the same code
// zelbar-sim runs), and shows the shot at any time since the strike by driving the
// ball rack's balls: their places, their roll, which are pocketed (with the status
// bar's row), and the shot's sounds when they fall due. It draws nothing itself: the
// rack draws the balls as on the classic table. Lengths are table units, times seconds.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/shot_sounds.h"
#include "physics/physics.h"

class BallRack;

class RealTable {
 public:
  // A racked table that drives `rack` (not owned; null drives nothing, for use without
  // a window). Shows nothing until the first rack() or showAt().
  explicit RealTable(BallRack* rack = nullptr);
  ~RealTable();
  RealTable(const RealTable&) = delete;
  RealTable& operator=(const RealTable&) = delete;

  // Drops any shot in progress and racks all sixteen balls as the physics library's
  // standard rack; puts them on the rack's table at their places. With markRow set,
  // marks the object balls 0 on the rack's status bar and rebuilds its row, as a
  // re-rack of the classic table does. Returns 0.
  int rack(int markRow);
  // Plays `stroke` on the cue ball from the balls at rest; the shot then shows from
  // time 0. Returns "" when struck, else the simulator's one-line reason (nothing
  // changes then). A shot still in progress is finished first.
  std::string strike(const physics::Stroke& stroke);
  // Shows the shot at `seconds` since the strike (clamped to the shot's span): places
  // and rolls the rack's balls, takes pocketed balls off the table and flips their
  // marks on the status bar, plays the sounds due through `sound_player`. At or after
  // the shot's end the balls come to rest for the next stroke, a pocketed cue ball back
  // on its spot. Without a shot shows the balls at rest. Returns 1 when no shot is in
  // progress any more, else 0.
  int showAt(double seconds);

  // Puts the balls at rest as given (16, index = number), dropping any shot in
  // progress: the rack's balls follow, and a ball that comes back onto the table (or
  // leaves it) flips its mark on the status bar back. For undo, ball in hand and the
  // practice table. Returns 0.
  int setBalls(const std::vector<physics::BallState>& balls);
  // The drawn balls' roll angles about x and y, degrees (index = number), and putting
  // them back: undo shows the balls turned as they were.
  void rollAngles(double out[16][2]) const;
  void setRollAngles(const double angles[16][2]);
  // Shows the last shot again from its start (the balls go back to where it began and
  // end where it ended). Returns 1 when there was a finished shot to replay, else 0.
  int replay();
  // The last shot shown to its end (replay() shows it again), or null. Owned by the table.
  const physics::Shot* lastShot() const;
  // Drops the last shot: after an undo there is nothing to replay.
  void forgetLastShot();
  // 1 while a struck shot has not been shown to its end.
  int playing() const;
  // The sixteen balls at rest between shots, index = ball number (pocketed balls have
  // motion kPocketed). During a shot: where the shot started.
  const std::vector<physics::BallState>& balls() const;
  // The shot in progress, or null. Owned by the table.
  const physics::Shot* shot() const;
  // The simulator every stroke is played with.
  const physics::Simulator& simulator() const;

  // The cue ball's speed for a push of `pixels` (the last motion of the pointer that
  // brought the stick's tip to the ball): kSpeedPerPixel table units per second for
  // each pixel, at most kMaxSpeed (a hard break). 0 for no push.
  static double cueSpeed(int pixels);
  static constexpr double kSpeedPerPixel = 7.5;
  static constexpr double kMaxSpeed = 300;

 private:
  // Writes `states` (any order, by number) into the rack's balls; dt is the time since
  // the last call, for the roll.
  void drive(const std::vector<physics::BallState>& states, double dt);
  // Takes the shot's final states as the balls at rest; a pocketed cue ball goes back
  // on its spot or the first free point down the table from it.
  void finish();

  physics::Simulator sim;
  BallRack* rackBalls;                          // not owned; may be null
  std::vector<physics::BallState> resting;      // 16, index = number
  std::unique_ptr<physics::Shot> current;       // owned; null between shots
  std::unique_ptr<physics::Shot> last;          // owned; the last shot shown to its end
  std::vector<physics::BallState> lastStart;    // 16: the balls where `last` began
  ShotSounds sounds;                            // the sounds of the current shot
  double shownAt = 0;                           // seconds of the last showAt
  double roll[16][2] = {};                      // drawn roll about x and y, degrees
};
