// PoolTable: the table behind the 3D view. Owns the ball rack, builds the table's
// display lists once (the lit model from "data/pooltable.obj", a line outline with
// felt and markers, the cue stick), holds the stick's angle and distance, draws table,
// balls and stick, and turns a push of the stick into the strike on the cue ball.
#pragma once

#include <GL/gl.h>

#include <string>

#include "physics/physics.h"

class BallRack;
class RealGame;
class RealTable;
class StatusBar;

class PoolTable {
 public:
  // Table of tableWidth by tableLength units with its corner at the origin; the balls
  // move on 0.92 of it. Reads the model from the DataFolder in force (ends the process
  // with status 1 if it is missing, broken or has no triangles); needs a current
  // OpenGL context.
  PoolTable(float originX, float originY, float tableWidth, float tableLength);
  // Deletes the rack; the display lists stay with the OpenGL context.
  ~PoolTable();

  PoolTable(const PoolTable&) = delete;
  PoolTable& operator=(const PoolTable&) = delete;

  // Draws table, balls and, when shown, the stick in the caller's camera. Returns 0.
  int draw();
  // One simulation step of every moving ball; 1 when the shot is over.
  int step();
  // Racks the balls anew (on the table in play); the stick keeps its angle, distance
  // and visibility. Returns 0.
  int newRack();
  // on 1: the real table is in play from now on, on 0 the classic one; either way the
  // balls are racked anew and the cue tip goes back to the ball's centre. Returns 0.
  int setRealTable(int on);
  // The real table's shot at `seconds` since the strike (RealTable::showAt). Returns 1
  // when the shot is over.
  int showShotAt(double seconds);
  // 1 while a real-table shot has not been shown to its end.
  int realShotPlaying() const;
  // Moves the cue tip's contact point on the real table by whole tenths of the ball's
  // radius, right and up; each stays within -5..5 (the miscue limit, half a radius).
  // Returns 0.
  int moveTip(int sideTenths, int heightTenths);
  // Starts a game on the real table: 0 free play, 1 the one-player game, 2 practice,
  // 3 eight-ball for two (RealGame::Kind). Returns 0.
  int startGame(int kind);
  // The real table's shot has been shown to its end: the game's rules decide. Returns ""
  // or a line for the player (a score that could not be saved).
  std::string shotOver();
  // The message for the game in play on the real table; "" in free play.
  std::string gameStatus() const;
  // The ball a press at window pixel (x, y) (origin bottom left) lands on, when the
  // game lets the player move it by hand; else -1. Needs a frame drawn before.
  int pickBall(int x, int y) const;
  // Moves ball `number` under window pixel (x, y) when it fits there. Returns 1 when moved.
  int dragBall(int number, int x, int y);
  // Undo and replay on the real table (RealGame). Each returns 1 when done.
  int undo();
  int replay();
  // The speed the push of `amount` pixels gives the cue ball, as a share of the hardest
  // stroke (0..1).
  double pushPower(int amount) const;
  // Turns the stick by whole degrees about the cue ball (never wrapped). Returns 0.
  int turnStick(int degrees);
  // Pushes the stick by amount × 0.25 table units; when its tip passes the cue ball's
  // surface the ball is struck with speed min(amount, 40) (table units per step) along
  // the stick and the stick is hidden. On the real table the strike plays the stroke
  // instead, at RealTable::cueSpeed(amount) with the tip's contact point, which then
  // goes back to the centre; a stroke the simulator refuses (or one while a shot is
  // still shown) does not strike. Returns 1 on a strike, else 0.
  int pushStick(int amount);
  // Shows (1) or hides (0) the stick. Returns 0.
  int showStick(int flag);
  // Outline view instead of the model; object balls as wire spheres or pictures. Returns 0.
  int setDrawModes(int wireframe, int textured);
  // Hands the status bar (not owned) to the rack; null is ignored. Returns 0.
  int attachStatusBar(StatusBar* statusBar);
  // which 0: reads, prepares and compiles the table model into modelList (list unused);
  // which 1: compiles the outline view into `list`. Returns 0.
  int buildTableLists(int which, GLuint list);
  // Compiles the cue stick into `list`. Returns 0.
  int buildStickList(GLuint list);

  // Vertices of the stick: 144 × (r, g, b, x, y, z), positions at a tenth of drawn size.
  static constexpr int kStickVertices = 144;
  static constexpr int kStickFloats = kStickVertices * 6;
  // Fills `out` with the stick table: 8 sectors of 6 triangles, counter-clockwise seen
  // from outside, the stick along +z from its tip at the origin to its butt at z 5.
  static void makeStickTable(float out[kStickFloats]);

  BallRack* rack;       // owned
  RealTable* real;      // owned: the real table's states and shots, driving `rack`
  RealGame* game;       // owned: the games on the real table
  int realInPlay;       // the real table is in play (else the classic one)
  int aimGuide;         // draw the aim guide on the real table while aiming
  int guideAmount;      // the push (pixels) the guide plays its stroke with
  int tipSide;          // cue tip's contact point right of centre, tenths of a radius
  int tipHeight;        // cue tip's contact point above centre, tenths of a radius
  float originX;        // rack origin x (0)
  float tableWidth;     // outer width, table units (48)
  float originY;        // rack origin y (0)
  float tableLength;    // outer length, table units (96)
  int wireframe;        // draw the outline view
  int textured;         // object balls drawn with their pictures
  float stickAngle;     // degrees about the vertical through the cue ball; never wrapped
  float stickDistance;  // tip relative to the ball's surface; negative while behind it
  float lastPush;       // last push step: amount × 0.25
  int stickShown;       // the stick is drawn
  GLuint listBase;      // three names: unused, outline view, cue stick
  GLuint modelList;     // the table model
  float modelDrop;      // how far the model is lowered: half its depth − 2.25 + 0.6
  double pickModel[16];       // the rack frame's modelview at the last draw
  double pickProjection[16];  // and its projection
  int pickViewport[4];        // and the viewport
  int pickValid;              // a frame has been drawn
  std::string refusal;        // why the last push that reached the ball struck nothing

 private:
  // The strike on the real table, for the push of `amount` pixels that reached the
  // ball. Returns 1 when the stroke is played.
  int strikeReal(int amount);
  // The real table's stroke at `speed` (table units a second): along the stick, with
  // the cue tip's contact point.
  physics::Stroke realStroke(double speed) const;
  // Draws the aim guide in the rack's frame (balls' centres at z 0).
  void drawGuide() const;
  // Window pixel (x, y) to the felt plane at the balls' centres, table units. False
  // before a frame was drawn or when the ray misses the plane.
  bool feltPoint(int x, int y, double* tableX, double* tableY) const;

};
