// Cue: the real table's cue stick as the player holds it: the aim about the cue ball,
// how far it is drawn back (which sets the stroke's speed before anything is struck),
// the tip's contact point on the ball, and the stroke all that makes. Angles are
// degrees, lengths table units (inches), speeds table units a second.
#pragma once

#include <vector>

#include "physics/physics.h"

class Cue {
 public:
  // The stroke at the set speed along the aim with the tip's contact point.
  physics::Stroke stroke() const { return stroke(speed()); }
  // The same at another speed (the guide before any power is set).
  physics::Stroke stroke(double speed) const;

  // Turns the aim by `degrees` (counter-clockwise seen from above); the angle stays in
  // [0, 360).
  void turn(double degrees);
  // Aims from the cue ball at (x, y) on the felt: a new rack aims at its apex ball.
  void aimAt(const std::vector<physics::BallState>& balls, double x, double y);
  // Aims along (aimX, aimY) and draws the stick back to play `speed`, with the tip's
  // point of `stroke`: the cue as another player holds it for that stroke.
  void hold(const physics::Stroke& stroke);
  // Draws the stick back by `share` of the full draw (negative eases it forward); the
  // draw stays within 0..1.
  void draw(double share);
  // The draw back to nothing: the stroke is called off.
  void cancel() { pull = 0; }
  // The speed the draw gives: kMaxSpeed × pull², so that the soft strokes, where a
  // touch matters most, get the finest steps.
  double speed() const;

  // Moves the tip's contact point by whole tenths of the ball's radius, right and up;
  // each stays within the miscue limit, half a radius.
  void moveTip(int sideTenths, int heightTenths);
  // The tip back to the ball's centre.
  void centreTip();

  // The hardest stroke, a full-power break, table units a second (7.6 m/s).
  static constexpr double kMaxSpeed = 300;
  // Tenths of a radius the tip may be off centre.
  static constexpr int kTipLimit = 5;
  // Metres a second per table unit a second, for the player's eyes.
  static constexpr double kMetresPerSecond = 0.0254;

  double angle = 0;       // degrees in [0, 360): 0 up the table (+y), 90 toward -x
  double pull = 0;        // how far the stick is drawn back, 0..1 of the full draw
  bool shown = false;     // the stick is drawn
  int tipSide = 0;        // contact point right of centre, tenths of a radius
  int tipHeight = 0;      // contact point above centre, tenths of a radius
};
