// RealTable: the real table's balls. Holds the sixteen balls' physical states between
// shots, plays a stroke with the physics library's simulator (the same code zelbar-sim
// runs), and tells where every ball is at any time since the strike, how far each has
// turned, and which sounds fall due. It draws and plays nothing itself: the views draw
// what it tells, the caller plays the sounds. Lengths are table units, times seconds.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "physics/physics.h"
#include "play/shot_sounds.h"

class RealTable {
 public:
  // All sixteen balls in the standard rack, no shot.
  RealTable();
  ~RealTable();
  RealTable(const RealTable&) = delete;
  RealTable& operator=(const RealTable&) = delete;

  // Drops any shot in progress and the last shot, and racks all sixteen balls as the
  // physics library's standard rack. Returns 0.
  int rack();
  // Plays `stroke` on the cue ball from the balls at rest; the shot then shows from
  // time 0. Returns "" when struck, else the simulator's one-line reason, or that the
  // shot was cut short (nothing changes then). A shot still in progress is finished
  // first.
  std::string strike(const physics::Stroke& stroke);
  // Shows the shot at `seconds` since the strike (clamped to the shot's span): the
  // balls' places and turns, and the sounds that fell due since the last call (see
  // takeSounds). At or after the shot's end the balls come to rest for the next stroke,
  // a pocketed cue ball back on its spot; a replay ends on the table it started from.
  // Returns 1 when no shot is in progress any more, else 0.
  int showAt(double seconds);
  // The sounds that fell due in showAt since the last call, in time order.
  std::vector<ShotSounds::Sound> takeSounds();

  // Puts the balls at rest as given (16, index = number), dropping any shot in
  // progress. For undo, ball in hand and the practice table. Returns 0.
  int setBalls(const std::vector<physics::BallState>& balls);
  // How far each ball has turned about x and y since the rack, degrees (index =
  // number): the integral of its spin over the shots, read off each shot in closed
  // form, so the same shot ends with the same turns however its frames fell.
  void rollAngles(double out[16][2]) const;
  void setRollAngles(const double angles[16][2]);
  // Shows the last shot again from its start; at its end the table is as it was
  // before the replay. Returns 1 when there was a finished shot to replay, else 0.
  int replay();
  // The last shot shown to its end (replay() shows it again), or null.
  const physics::Shot* lastShot() const;
  // Drops the last shot: after an undo there is nothing to replay.
  void forgetLastShot();
  // 1 while a struck shot (or a replay) has not been shown to its end.
  int playing() const;
  // 1 while the shot being shown is a replay.
  int replaying() const;
  // The sixteen balls at rest between shots, index = ball number (pocketed balls have
  // motion kPocketed). During a shot: where the shot started.
  const std::vector<physics::BallState>& balls() const;
  // The sixteen balls as last shown: during a shot where showAt put them, else at rest.
  const std::vector<physics::BallState>& shown() const;
  // The shot in progress, or null.
  const physics::Shot* shot() const;
  // The simulator every stroke is played with.
  const physics::Simulator& simulator() const;

 private:
  // Takes the shot's final states as the balls at rest; a pocketed cue ball goes back
  // on its spot or the first free point down the table from it.
  void finish();
  // Starts showing `shot` from `start` (the balls where it begins, by number).
  void begin(std::unique_ptr<physics::Shot> shot, const std::vector<physics::BallState>& start);
  // The turns at `t` seconds into the shot in progress.
  void turnsAt(double t, double out[16][2]) const;

  physics::Simulator sim;
  std::vector<physics::BallState> resting;      // 16, index = number
  std::vector<physics::BallState> shownBalls;   // 16, index = number
  std::unique_ptr<physics::Shot> current;       // null between shots
  std::unique_ptr<physics::Shot> last;          // the last shot shown to its end
  std::vector<physics::BallState> lastStart;    // 16: the balls where `last` began
  ShotSounds sounds;                            // the sounds of the current shot
  std::vector<ShotSounds::Sound> due;           // fallen due, not taken yet
  // Turns: at rest, where the current shot started, and the integral of each ball's
  // spin (degrees) from the shot's start to each of its events.
  double roll[16][2] = {};
  double rollStart[16][2] = {};
  double lastRollStart[16][2] = {};
  std::vector<std::vector<std::array<double, 2>>> rollAtEvent;  // [event][number]
  // A replay puts the table back as it was before it (rules never judge a replay).
  bool isReplay = false;
  std::vector<physics::BallState> beforeReplay;
  double rollBeforeReplay[16][2] = {};
};
