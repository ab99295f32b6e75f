// Ball: one of the sixteen billiard balls. Holds its position, velocity, roll angles,
// number, colour and drawing state, and carries out its share of the physics: the
// motion step with cushion rebounds and the pocket test, friction, and handing its
// velocity to a ball it touches. Lengths are table units, velocities table units per
// simulation step, roll angles whole degrees. Stored values are floats; arithmetic
// between them runs in double precision.
#pragma once

#include <GL/gl.h>

class Ball {
 public:
  // At rest on the table, number 0, grey, no display list: reset(0, 0, 0).
  Ball();

  // Back to rest at the origin, on the table, grey, with the given number and draw
  // flags (never wireframe for the cue ball, number 0). Returns 0.
  int reset(int number, int wireframe, int textured);
  // Compiles the solid sphere (radius 1.125) into `list`; needs a current GL context.
  // The list lives as long as the context. Returns 0.
  int buildList();
  // Stores both draw flags as given. Returns 0.
  int setDrawModes(int wireframe, int textured);
  // Sets the RGBA colour used when drawn without a picture. Returns 0.
  int setColor(float r, float g, float b, float a);
  // Sets red, green and blue from rgb[0..2]; alpha stays. Returns 0.
  int setRgb(const float* rgb);
  // Moves the centre to (x, y, 0), table units; velocity and flags stay. Returns 0.
  int setPosition(float x, float y);
  // n >= 0: on the table with number n. n < 0: pocketed and stopped (number and
  // velocity stay). Returns `number`.
  int setNumber(int n);
  // Stores the velocity (table units per step); moving when |vx| + |vy| > 0.5.
  // Returns `moving`.
  int setVelocity(float vx, float vy);
  // Returns `onTable`.
  int isOnTable() const;
  // Distance between the centres in the table plane, table units.
  float distanceTo(const Ball& other) const;
  // Before a motion step: when the ball lies within contact distance (2.25) of another
  // ball on the table of balls[0..count-1] and its velocity has a positive component
  // along the line to that ball's centre, it does not move: friction, then it hands its
  // velocity to the lowest-index such ball and stops, as do all other balls in reach,
  // and its step starts and ends where it lies (a step of no length). Returns 1 then,
  // else 0 with nothing changed.
  int strikeInReach(Ball* balls, int count);
  // One motion step inside the bounds 1.125..maxX and 1.125..maxY, with cushion
  // rebounds; remembers where it started in startX, startY, the velocity it set out
  // with in stepVx, stepVy and the cushion lines it rebounded from in reboundX,
  // reboundY. Returns 1 when the ball dropped into a pocket, else 0.
  int move(int maxX, int maxY);
  // The pocket test on y alone, for a ball at a side cushion. Returns 1 (and plays
  // the pocket sound) when y lies in a pocket's mouth, else 0.
  int checkPocket(int maxY);
  // Friction, then the contacts of the last motion step with the other on-table balls
  // of balls[0..count-1], then the new `moving` flag. Follows the step's path piece by
  // piece through its rebounds; where it first meets a ball (comes within 2.25 of its
  // centre, or begins a piece within 2.25 and moving toward it) the ball stops, hands
  // that ball the velocity it had on that piece, and every other ball within 2.25 of
  // the stop point is stopped. Returns `moving`.
  int collide(Ball* balls, int count);
  // Draws the ball at its place and roll in the current matrix; needs a GL context.
  // Returns 0.
  int draw();

  int moving;      // 1 while in motion
  float x, y, z;   // centre, table units; z is always 0
  float vx, vy;    // velocity, table units per step
  float startX;    // where the last motion step started, table units
  float startY;
  float stepVx;    // velocity the last motion step set out with, before its rebounds
  float stepVy;
  float reboundX;  // x cushion line the last motion step rebounded from; 0 for none
  float reboundY;  // y cushion line the last motion step rebounded from; 0 for none
  int rollX;       // degrees in -359..359, follows motion in x, about the x axis
  int rollY;       // degrees in -359..359, follows motion in y, about the y axis
  int number;      // 0 cue ball, 1..15 object balls; the index in the rack
  int onTable;     // 1 in play, 0 pocketed
  GLuint list;     // display list of the solid sphere; 0 until buildList
  int wireframe;   // draw as a wire sphere (never for the cue ball)
  int textured;    // draw with the ball's picture (no effect on the cue ball)
  float color[4];  // RGBA used without a picture
};
