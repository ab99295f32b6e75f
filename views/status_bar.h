// StatusBar: the 26-pixel strip along the top of the game window. Grey with a double
// bevel, a blue message at the left and, right of an etched separator, a row of lit
// spheres in ball colours, one for each object ball whose flag is set. Frame and ball
// row are display lists; only the message is drawn afresh each frame.
#pragma once

#include <GL/gl.h>

#include <string>

#include "views/panel.h"

class StatusBar : public Panel {
 public:
  // A bar 26 pixels high at window pixels (x, y), width pixels wide, all fifteen
  // flags set, no message. Reserves its display lists; compiles nothing until the
  // first resize. Needs a current GL context.
  StatusBar(int x, int y, int width);
  ~StatusBar() override;
  StatusBar(const StatusBar&) = delete;
  StatusBar& operator=(const StatusBar&) = delete;

  // Projects, then draws the frame, the ball row and the message. Returns 0.
  int display() override;
  // y and width (pixels) replace the current values when >= 0; x and height are
  // ignored. Recompiles the frame and the ball row. Returns 0.
  int resize(int x, int y, int width, int height) override;
  // One unit per pixel from the bar's bottom-left corner; viewport and scissor box on
  // the bar. Returns 0.
  int project() override;

  // Replaces the message with a copy of text (not null); with redraw non-zero draws
  // the bar at once into the current draw buffer, without swapping. Returns 0.
  int setMessage(const char* text, int redraw);
  // Sets all fifteen ball flags; the row on screen changes at the next rebuild.
  // Returns 0.
  int resetBalls();
  // Ball n (1..15): a negative mode flips its flag, else the flag becomes mode; the
  // row on screen changes at the next rebuild. Returns 0.
  int markBall(int n, int mode);
  // Recompiles the ball row from the flags: spheres packed from the left. Returns 0.
  int buildBallRow();
  // shown 1: a small cue-ball picture left of the separator marks the cue tip's contact
  // point at (side, height), in ball radii from the ball's centre (right and up); shown
  // 0 takes it away. Drawn at the next display. Returns 0.
  int showTip(int shown, float side, float height);
  // Shows (shown 1) the power bar left of the cue-tip picture, filled to `share` (0..1)
  // of the hardest stroke, or hides it. Returns 0.
  int showPower(int shown, float share);

  GLuint listBase;    // frame list; listBase + 1 the ball row (three names reserved)
  char* message;      // owned copy of the current message; null at first
  int ballShown[15];  // flag of ball n at index n - 1
  int tipShown;       // the cue-tip picture is drawn (the real table only)
  float tipSide;      // contact point right of the centre, ball radii
  float tipHeight;    // contact point above the centre, ball radii
  int powerShown;     // the power bar is drawn (Hit mode on the real table)
  float power;        // its filled share, 0..1

  // The message's width in the small font, and the longest start of it that fits in
  // `room` pixels with an ellipsis ("" when not even that fits).
  static float textWidth(const std::string& line);
  static std::string fitted(const std::string& line, float room);

 private:
  // The message from the bar's left, in the 9-by-15 font where it fits.
  void drawMessage() const;
  // Where the separator stands, pixels from the left; the ball row's scale (1 but on
  // the real table's bar in a narrow window).
  float separatorX() const;
  double rowScale() const;
};
