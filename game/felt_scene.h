// FeltScene: what the pool table draws on its felt in place of its own balls and cue
// stick. The real table's view is one: while it is in play, the table draws its model
// (or outline) as always and hands the felt to the scene.
#pragma once

class FeltScene {
 public:
  virtual ~FeltScene() = default;
  // Draws in the felt's frame: origin at the felt's corner, x across, y along, z up,
  // the felt at z 0. Needs the current GL context; leaves the matrix as it found it.
  virtual void drawOnFelt() = 0;
  // Sets the projection and the view for the table view's panel, `width` by `height`
  // pixels, and returns true; false leaves the camera to the table view.
  virtual bool placeCamera(int width, int height) {
    (void)width;
    (void)height;
    return false;
  }
  // Draws the table model in the model's place (the pool table's frame for it, lit as
  // placeCamera left the lights) and returns true; false leaves the pool table to draw
  // its own.
  virtual bool drawTableModel() { return false; }
  // Draws over the drawn table in the panel's pixels (origin bottom left).
  virtual void drawOverlay(int width, int height) {
    (void)width;
    (void)height;
  }
};
