// RealTableLook: how the real table is lit and dressed. Two lamps hang over the table
// in place of the camera's headlight; the table model is drawn with the cloth's nap and
// the lamps' pool of light on it and wood grain on the rails; soft shadows
// lie under the balls; the balls are smooth, glossy and reflect a dim room (a cube
// map) that is also drawn round the table; edges are multisampled when the window has
// sample buffers. The classic table never sees any of it: every state this changes is
// put back by end(), so the classic table's pixels stay as they were.
//
// The art comes from the data folder (cloth.png, wood.png, room.png and the table
// model's felt and rails); a picture that can't be read leaves its part out.
#pragma once

#include <GL/gl.h>

#include <vector>

class PoolTable;

class RealTableLook {
 public:
  // PLAIN draws the real table as it was first drawn (the headlight, coarse balls, no
  // room): the yardstick the frame-rate benchmark compares with. LOW has the lamps,
  // lit cloth and room without shadows, reflections or multisampling; HIGH has all.
  enum Detail { PLAIN, LOW, HIGH };

  RealTableLook() = default;
  RealTableLook(const RealTableLook&) = delete;
  RealTableLook& operator=(const RealTableLook&) = delete;

  // Right after the camera's view is set, in the table view's frame: the lamps, the
  // room and, at HIGH, multisampling. Reads the art the first time.
  void begin(const PoolTable& table);
  // In the pool table's frame for its model: draws the model as the real table dresses
  // it and returns true; false (the plain look, the outline view, or no model read)
  // leaves the model to the pool table.
  bool drawModel(const PoolTable& table);
  // In the felt's frame: a shadow under each ball centred at (x[i], y[i]).
  void drawShadows(const PoolTable& table, const std::vector<float>& x, const std::vector<float>& y);
  // Around the balls, drawn in the felt's frame lifted to the balls' centres: the
  // balls' material and reflection; ballList gives the sphere to draw where the
  // modelview puts the ball's centre (`coarse` at PLAIN, and for far balls).
  void beginBalls();
  GLuint ballList(GLuint coarse) const;
  void endBalls();
  // After the last of the real table's drawing: the classic table's lighting and
  // multisampling back.
  void end();

  // Whether the current window has sample buffers to antialias with.
  static bool windowMultisampled();

  Detail detail = LOW;
  // Multisampled edges at HIGH, when the window has them; off, HIGH draws aliased.
  bool antialias = true;

 private:
  void load(const PoolTable& table);
  void placeLamps(const PoolTable& table) const;
  void buildRoom(float floorZ, float middleX, float middleY);
  void buildSurfaces(const PoolTable& table);

  bool loaded = false;
  bool active = false;    // begin ran without end
  GLuint cloth = 0;       // textures; 0 when their picture could not be read
  GLuint wood = 0;
  GLuint room = 0;        // the cube map
  GLuint feltTexture = 0; // the nap with the lamps' light on it, made here
  GLuint blob = 0;        // a soft round shadow, computed here
  GLuint roomList = 0;    // display lists
  GLuint modelList = 0;   // the table model as the real table draws it
  GLuint sphere = 0;
  float clothZ = 0;       // the model's felt in the felt's frame
  float pixelsPerUnit = 0;  // at one unit from the eye, at beginBalls
};
