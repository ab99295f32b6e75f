// TableView: the large panel of the game window. Shows the pool table in perspective
// through a camera the player tilts and turns, lit by a headlight; draws the intro
// picture in place of the table and the help overlay on top. Owns the PoolTable; the
// game window reaches the table, stick and draw modes only through these operations.
#pragma once

#include <string>

#include "views/panel.h"

class PoolTable;
class StatusBar;

class TableView : public Panel {
 public:
  // Panel rectangle in window pixels. Creates the table (48 by 96 units) and sets the
  // material shininess once; needs a current OpenGL context.
  TableView(int x, int y, int width, int height);
  // Deletes the table; the status bar is not ours.
  ~TableView() override;

  TableView(const TableView&) = delete;
  TableView& operator=(const TableView&) = delete;

  // Intro picture or table, then the help overlay when shown. Returns 0.
  int display() override;
  // Takes width and height (x and y are kept). Returns 0.
  int resize(int x, int y, int width, int height) override;
  // Perspective whose plane 400 units away shows viewHeight (100) units top to bottom. Returns 0.
  int project() override;

  // Links the status bar (not owned) and hands it to the table; null is ignored. Returns 0.
  int attachStatusBar(StatusBar* statusBar);
  // Mode < 0 flips the flag, otherwise stores it; each returns the new value.
  int showHelp(int mode);
  int showIntro(int mode);
  int setWireframe(int mode);
  int setTextured(int mode);
  // One simulation step: hides help and intro, sets "Ready to hit:" or "Busy.." without
  // redrawing. Returns 1 when the shot is over.
  int step();
  // Camera tilt in whole degrees, kept within -18..90. Returns 0.
  int tiltBy(int degrees);
  // Camera turn in whole degrees, unbounded. Returns 0.
  int turnBy(int degrees);
  // Forwarded to the table (degrees; a pixel distance from the game window).
  int turnStick(int degrees);
  // Forwarded to the table; 1 when the stick strikes the cue ball.
  int pushStick(int amount);
  // Forwarded to the table.
  int showStick(int mode);
  // Resets the status bar's ball row and racks the balls anew. Returns 0.
  int newRack();
  // The intro picture: a textured quad filling the panel less a margin. Returns 0.
  int drawIntro();
  // The help overlay: translucent panel, bevelled frame, then the text. Returns 0.
  int drawHelp();
  // The 21 help lines from (left + 0.5, top) downwards, in view units. Returns 0.
  int drawHelpText(int left, float bottom, float right, float top);
  // The panel of the keys added to the game (F1): mode < 0 flips it, else stores it.
  // Returns the new value.
  int showKeys(int mode);
  // The keys panel: the help overlay's look with the added keys. Returns 0.
  int drawKeys();
  float viewWidth;      // view units across the plane at 400: width ÷ height × 100
  float viewHeight;     // view units top to bottom at 400: always 100
  int introShown;       // the intro picture replaces the table
  int helpShown;        // the help overlay is drawn on top
  int keysShown;        // the added keys' panel is drawn on top
  int tilt;             // degrees about x, -18..90
  int turn;             // degrees about y, unbounded
  float fovy;           // vertical field of view, degrees
  StatusBar* statusBar; // not owned
  PoolTable* table;     // owned
  int wireframe;        // outline view
  int textured;         // ball pictures
};
