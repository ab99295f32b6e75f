// Panel: a rectangle of the game window with its own viewport, scissor box and
// projection. The table view and the status bar derive from it; the game window
// owns them and calls resize on every reshape and display every frame.
#pragma once

class Panel {
 public:
  // Rectangle in window pixels, origin at the window's bottom-left (as glViewport takes it).
  Panel(int x, int y, int width, int height);
  virtual ~Panel();

  // Sets up this panel's viewport, scissor box and projection, then draws it.
  virtual int display();
  // New rectangle in window pixels; each panel says which values it takes
  // (by convention a negative value keeps the current one).
  virtual int resize(int x, int y, int width, int height);
  // Viewport, scissor box and matrices for this panel.
  virtual int project();

  int vW;  // viewport width, pixels
  int vH;  // viewport height, pixels
  int vX;  // left edge, pixels from the window's left edge
  int vY;  // bottom edge, pixels from the window's bottom edge
};
