// RealTableView: draws the real table's play on the pool table's felt: the balls where
// the real table shows them, turned as they rolled, the cue stick at the cue's aim and
// draw, and the aim guide; places the camera (CameraRig); writes the lines the
// controller gives it over the table; keeps the status bar's row of balls in step with
// the table. It reads the play's state and changes none of it. Needs a current GL
// context.
#pragma once

#include <GL/gl.h>

#include <functional>
#include <string>
#include <vector>

#include "game/felt_scene.h"
#include "play/aim_guide.h"
#include "views/camera_rig.h"
#include "views/real_table_look.h"

class Cue;
class PoolTable;
class RealTable;
class StatusBar;

class RealTableView : public FeltScene {
 public:
  // Draws `real`'s balls and `cue` on `table`'s felt (none owned), with the table's
  // draw modes and cue stick. Compiles the ball sphere.
  RealTableView(PoolTable* table, const RealTable* real, const Cue* cue);
  RealTableView(const RealTableView&) = delete;
  RealTableView& operator=(const RealTableView&) = delete;

  void drawOnFelt() override;
  bool placeCamera(int width, int height) override;
  bool drawTableModel() override;
  void drawOverlay(int width, int height) override;
  // Window pixel (x, y) (origin bottom left) to the felt plane at the balls' centres,
  // table units. False before a frame was drawn or when the ray misses the plane.
  bool feltPoint(int x, int y, double* tableX, double* tableY) const;
  // The status bar's row from the balls as shown: with `showsPotted` the potted object
  // balls, else those still on the table. Rebuilds the row only when it changed.
  void showBallRow(StatusBar* bar, bool showsPotted) const;
  // The aim guide as last drawn.
  const AimGuide& guide() const { return guides.last(); }

  bool guideOn = false;  // draw the aim guide while the stick is shown at rest
  CameraRig camera;      // the real table's own camera
  RealTableLook look;    // lamps, surfaces, shadows, room; its detail is the player's setting
  std::vector<std::string> lines;  // written over the table, top line first
  // Whether the player at the table may hit ball n first without a foul; the guide
  // shows a ball that may not be in a warning colour. Unset: every ball may be.
  std::function<bool(int)> isTarget;
  double pickModel[16] = {};      // the balls' frame at the last draw (centres at z 0)
  double pickProjection[16] = {};
  int pickViewport[4] = {};
  bool pickValid = false;         // a frame has been drawn

 private:
  void drawBalls() const;
  // The balls' shadows on the cloth, from where they are shown.
  void drawShadows();
  void drawStick() const;
  // The guide for the stroke the cue would play now, in the balls' plane: its lines
  // (under the balls), then its see-through balls (over them).
  void drawGuideLines(const AimGuide& guide) const;
  void drawGuideBalls(const AimGuide& guide) const;
  // Whether the guide's object ball may not be hit first.
  bool warns(const AimGuide& guide) const;
  // A see-through ball of `scale` radii at (x, y) in the balls' plane, lit.
  void drawGlassBall(const physics::Vec3& at, float scale, const float rgba[4]) const;

  PoolTable* table;
  const RealTable* real;
  const Cue* cue;
  GLuint sphere = 0;
  AimGuideCache guides;
};
