// CameraRig: the real table's camera. Three views: from behind the cue ball along the
// aim (following it while the player aims), from above with the whole table filling
// the window, and a free orbit about the table's centre; each can be zoomed. A change
// of view glides from where the camera was over a fraction of a second instead of
// jumping. Works in the felt's frame (table units: x across, y along, z up, the felt at
// z 0) and holds no GL state.
#pragma once

#include <cstdint>

#include "physics/physics.h"

class CameraRig {
 public:
  enum View { BEHIND_CUE, TOP, ORBIT };

  // A camera: where it is, what it looks at, which way is up, its vertical field of
  // view in degrees.
  struct Pose {
    physics::Vec3 eye, target, up;
    double fovy;
  };

  // The pose the current view asks for now, with the cue ball at `cue` aimed at
  // `aimDegrees` (0 up the table), for a viewport `aspect` wide per unit of height.
  Pose goal(physics::Vec3 cue, double aimDegrees, double aspect) const;
  // The pose to draw at `nowMs` (the clock's milliseconds): the goal, or on the way to
  // it from where the last change of view left the camera.
  Pose at(physics::Vec3 cue, double aimDegrees, double aspect, std::uint32_t nowMs);
  // Whether a glide is still under way at `nowMs`.
  bool gliding(std::uint32_t nowMs) const;

  // Switches to `view` (or the next in turn), gliding from the pose last drawn.
  void show(View view, std::uint32_t nowMs);
  void next(std::uint32_t nowMs);
  // Zooms by `steps` (positive comes closer), within limits.
  void zoomBy(int steps);
  // The orbit: tilt up and turn about the table's centre, degrees.
  void orbitBy(double tiltDegrees, double turnDegrees);

  // The view's name for the player.
  const char* name() const;

  View view = BEHIND_CUE;
  double zoom = 1;          // distance factor: under 1 nearer, over 1 farther
  double tilt = 35;         // orbit: degrees above the felt, 5..89
  double turn = 0;          // orbit: degrees about the vertical, 0 looking up the table

  // How long a glide takes, milliseconds.
  static constexpr std::uint32_t kGlideMs = 350;

 private:
  Pose from{};               // where the last change of view started
  Pose last{};               // the pose last drawn
  bool drawn = false;        // `last` holds a pose
  std::uint32_t since = 0;   // when the glide started
  bool glide = false;
};
