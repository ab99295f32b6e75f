// Cue: the real table's cue stick as the player holds it: its angle about the cue
// ball, how far its tip is drawn back, the contact point of the tip on the ball, and
// the stroke all that makes. Angles in degrees, lengths in table units.
#pragma once

#include "physics/stroke.h"

class Cue {
 public:
  // The stroke at `speed` (table units a second) along the stick with the tip's contact
  // point: the stick at angle 0 points up the table (+y).
  physics::Stroke stroke(double speed) const;
  // Moves the stick by a push of `pixels` (negative draws it back). Returns true when
  // the tip reaches the ball: the stick is then back where it starts (-0.5).
  bool push(int pixels);
  // Moves the tip's contact point by whole tenths of the ball's radius, right and up;
  // each stays within the miscue limit, half a radius.
  void moveTip(int sideTenths, int heightTenths);
  // The tip back to the ball's centre.
  void centreTip();

  // The cue ball's speed for a push of `pixels` (the last motion of the pointer that
  // brought the tip to the ball): kSpeedPerPixel table units per second for each pixel,
  // at most kMaxSpeed (a hard break). 0 for no push.
  static double speedFor(int pixels);
  static constexpr double kSpeedPerPixel = 7.5;
  static constexpr double kMaxSpeed = 300;
  // Tenths of a radius the tip may be off centre.
  static constexpr int kTipLimit = 5;

  float angle = 0;        // degrees about the vertical through the cue ball; never wrapped
  float distance = -0.5f; // tip from the ball's surface; negative while behind it
  bool shown = false;     // the stick is drawn
  int tipSide = 0;        // contact point right of centre, tenths of a radius
  int tipHeight = 0;      // contact point above centre, tenths of a radius
  int lastPush = 0;       // the last forward push, pixels (the guide plays its speed)
};
