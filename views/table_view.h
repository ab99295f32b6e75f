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
  // on 1 puts the real table in play, 0 the classic one: resets the status bar's ball
  // row, racks anew (the row as after a re-rack only when markRow is set) and shows the
  // cue-tip picture on the status bar with the real table. Returns 0.
  int setRealTable(int on, int markRow);
  // 1 while the real table is in play.
  int realTable() const;
  // 1 while a shot on the real table is still being shown.
  int realShotPlaying() const;
  // The real table's shot at `seconds` since the strike: hides help and intro, shows
  // the balls, sets "Ready to hit:" or "Busy.." without redrawing. Returns 1 when over.
  int showShotAt(double seconds);
  // Moves the cue tip's contact point by tenths of a radius (right, up) and shows it on
  // the status bar. Returns 0.
  int moveTip(int sideTenths, int heightTenths);
  // The intro picture: a textured quad filling the panel less a margin. Returns 0.
  int drawIntro();
  // The help overlay: translucent panel, bevelled frame, then the text. Returns 0.
  int drawHelp();
  // The 21 help lines from (left + 0.5, top) downwards, in view units. Returns 0.
  int drawHelpText(int left, float bottom, float right, float top);
  // Shows the cue tip's contact point on the status bar while the real table is in
  // play, and no picture otherwise. Returns 0.
  int showTip();
  // Starts a game on the real table (PoolTable::startGame's kinds), resetting the
  // status bar's ball row. Returns 0.
  int startGame(int kind);
  // The message of the game in play on the real table; "" in free play and on the
  // classic table.
  std::string gameStatus() const;
  // The panel of the keys added to the game (F1): mode < 0 flips it, else stores it.
  // Returns the new value.
  int showKeys(int mode);
  // The keys panel: the help overlay's look with the added keys. Returns 0.
  int drawKeys();
  // The aim guide on (1) or off (0), drawn on the real table while the stick is shown.
  // Returns the new value.
  int setAimGuide(int on);
  // The ball under window pixel (x, y) (origin bottom left) that the game lets the
  // player move by hand, or -1.
  int pickBall(int x, int y) const;
  // Moves that ball under window pixel (x, y) when it fits there. 1 when moved.
  int dragBall(int number, int x, int y);
  // Undo of the last stroke and replay of the last shot on the real table; hide help
  // and intro. Each returns 1 when done.
  int undo();
  int replay();
  // The power bar on the status bar (the real table only): the share of the hardest
  // stroke that a push of `amount` pixels gives, shown or hidden. Returns 0.
  int showPower(int shown, int amount);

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
