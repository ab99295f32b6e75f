// BallRack: the sixteen balls on the playing area. Racks them for a new game, steps
// every moving ball once per frame of a shot, draws them, lets the cue strike one and
// tells the status bar which object balls dropped into pockets. Lengths in table units.
#pragma once

#include "game/ball.h"

class StatusBar;

class BallRack {
 public:
  // A rack whose far bounds of ball centres are x0 + width - 1.125 and
  // y0 + length - 1.125; racks and compiles the balls. Needs a current GL context.
  BallRack(float x0, float y0, float width, float length);
  // Deletes the balls (their display lists stay with the GL context).
  ~BallRack();
  BallRack(const BallRack&) = delete;
  BallRack& operator=(const BallRack&) = delete;

  // Numbers, colours and places all sixteen balls for a new game; velocities,
  // `moving` flags and roll angles stay. Marks the object balls 0 on an attached
  // status bar and rebuilds its row. Returns 0.
  int rack();
  // Writes ball n's (1..15) offset from the apex ball into offset[0..2], table units.
  // Returns 0.
  int rackOffset(int n, float* offset) const;
  // One simulation step of every moving ball in index order: a hand-over in place when
  // it presses against a ball, else its motion and contacts. A pocketed cue ball
  // leaves the table, stopped. Returns 1 when, after the step, no ball on the table
  // is moving (the shot is over), and then first puts a pocketed cue ball back on its
  // spot, or on the first free point down the table from it; else returns 0.
  int step();
  // Lifts the current matrix by the ball radius (left in effect) and draws every
  // ball on the table. Needs a GL context. Returns 0.
  int draw();
  // glTranslatef to ball index's centre. Returns 0.
  int translateToBall(int index);
  // Gives ball index the velocity (vx, vy), table units per step. Returns 0.
  int kick(int index, float vx, float vy);
  // Stores both draw flags and passes them to the balls, the cue ball never in
  // wireframe. Returns 0.
  int setDrawModes(int wireframe, int textured);
  // Links the status bar (not owned); a null bar keeps the previous one. Returns 0.
  int attachStatusBar(StatusBar* bar);

  Ball* balls;          // owned array of 16, index = ball number
  float maxX;           // far bound of ball centres in x
  float maxY;           // far bound of ball centres in y
  float eighth;         // maxY / 8
  float quarter;        // maxX / 4
  int wireframe;        // object balls drawn as wire spheres
  int textured;         // object balls drawn with their pictures
  StatusBar* statusBar; // not owned; null until attached

 private:
  // Puts the cue ball back on the table at its spot (2 × quarter, 2 × eighth) or, when
  // a ball lies within 2.25 of it, at the first free point 2.25, 4.5, ... units toward
  // the near end; on the spot itself when none is free above y 1.125. Returns 0.
  int spotCueBall();
  // Whether a ball on the table other than `ball` lies within 2.25 of its centre.
  bool touchesAnother(const Ball& ball) const;
};
