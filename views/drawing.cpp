// Shared 2D drawing: text, bevels, view angle, vertex scaling.
#include "views/drawing.h"

#include <GL/glut.h>

#include <cmath>

namespace {

constexpr float kShadowGrey = 0.44f;
constexpr float kLightGrey = 1.0f;

void setGrey(float g) { glColor3f(g, g, g); }

// Integer coordinates name pixels. A line through the pixels' centres lights exactly
// those pixels under every rasteriser; one along their edges may land a pixel off.
void pixel(int x, int y) { glVertex2f(x + 0.5f, y + 0.5f); }

// The (first, second) greys of a bevel.
struct Greys {
  float a, b;
};
Greys greysFor(int shadowFirst) {
  return shadowFirst ? Greys{kShadowGrey, kLightGrey} : Greys{kLightGrey, kShadowGrey};
}

// Draws text in GLUT's bitmap `font` from the raster position (x, y). Returns the
// number of characters drawn.
int drawTextIn(void* font, float x, float y, const char* text) {
  if (!text) return 0;
  glRasterPos2f(x, y);
  int count = 0;
  for (const char* c = text; *c; ++c, ++count) glutBitmapCharacter(font, static_cast<unsigned char>(*c));
  return count;
}

}  // namespace

int drawText(float x, float y, const char* text) { return drawTextIn(GLUT_BITMAP_9_BY_15, x, y, text); }

int drawSmallText(float x, float y, const char* text) {
  return drawTextIn(GLUT_BITMAP_HELVETICA_10, x, y, text);
}

int drawBevelBox(int x1, int y1, int x2, int y2, int shadowFirst) {
  Greys g = greysFor(shadowFirst);
  glBegin(GL_LINES);
  setGrey(g.a);
  pixel(x1, y2 - 1);
  pixel(x1, y1);
  pixel(x1, y1);
  pixel(x2, y1);
  setGrey(g.b);
  pixel(x1 + 1, y2 - 1);
  pixel(x2, y2 - 1);
  pixel(x2 - 1, y2 - 1);
  pixel(x2 - 1, y1);
  glEnd();
  return 0;
}

int drawBevelFrame(float x1, float y1, float x2, float y2, int shadowFirst) {
  Greys g = greysFor(shadowFirst);
  glBegin(GL_LINE_LOOP);
  setGrey(g.a);
  glVertex2f(x1, y2);
  glVertex2f(x1, y1);
  glVertex2f(x2, y1);
  setGrey(g.b);
  glVertex2f(x2, y1);
  glVertex2f(x2, y2);
  glEnd();
  return 0;
}

int drawBevelLine(int x, int y, int endX, int endY, int shadowFirst) {
  Greys g = greysFor(shadowFirst);
  glBegin(GL_LINES);
  if (endY > endX) {
    setGrey(g.a);
    pixel(x, endY);
    pixel(x, y);
    setGrey(g.b);
    pixel(x + 1, endY);
    pixel(x + 1, y);
  } else {
    setGrey(g.a);
    pixel(x, y);
    pixel(endX, y);
    setGrey(g.b);
    pixel(x, y + 1);
    pixel(endX, y + 1);
  }
  glEnd();
  return 0;
}

float viewAngle(float size, float distance) {
  // pi cut at ten decimals: the angle the table view's projection was tuned with.
  double radians = 2.0 * std::atan2(size / 2.0, static_cast<double>(distance));
  return static_cast<float>(radians * 180.0 / 3.1415926535);
}

int scaleVertices(float factor, float* array, int first, int stride, int count) {
  for (int i = 0; i < count; ++i) {
    float* v = array + first + i * stride;
    v[0] *= factor;
    v[1] *= factor;
    v[2] *= factor;
  }
  return 0;
}
