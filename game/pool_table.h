// PoolTable: the table behind the 3D view. Owns the ball rack, builds the table's
// display lists once (the lit model from "data/pooltable.obj", a line outline with
// felt and markers, the cue stick), holds the stick's angle and distance, draws table,
// balls and stick, and turns a push of the stick into the strike on the cue ball.
#pragma once

#include <GL/gl.h>

#include <string>

class BallRack;
class FeltScene;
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

  // Draws table, balls and, when shown, the stick in the caller's camera (or the scene
  // on the felt, when one is set). Returns 0.
  int draw();
  // One simulation step of every moving ball; 1 when the shot is over.
  int step();
  // Racks the balls anew; the stick keeps its angle, distance and visibility. Returns 0.
  int newRack();
  // Turns the stick by whole degrees about the cue ball (never wrapped). Returns 0.
  int turnStick(int degrees);
  // Pushes the stick by amount × 0.25 table units; when its tip passes the cue ball's
  // surface the ball is struck with speed min(amount, 40) (table units per step) along
  // the stick and the stick is hidden. Returns 1 on a strike, else 0.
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
  // The seam through which another table takes the felt over: with a scene set, draw()
  // draws the table's model or outline and then the scene in place of the rack's balls
  // and the stick (null gives the felt back). Not owned. Returns 0.
  int setScene(FeltScene* scene);

  // Vertices of the stick: 144 × (r, g, b, x, y, z), positions at a tenth of drawn size.
  static constexpr int kStickVertices = 144;
  static constexpr int kStickFloats = kStickVertices * 6;
  // Fills `out` with the stick table: 8 sectors of 6 triangles, counter-clockwise seen
  // from outside, the stick along +z from its tip at the origin to its butt at z 5.
  static void makeStickTable(float out[kStickFloats]);

  BallRack* rack;       // owned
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
  FeltScene* scene;     // not owned: draws on the felt in place of balls and stick
};
