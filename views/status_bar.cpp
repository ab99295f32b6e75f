// The status bar: frame and ball row compiled into display lists, message as text.
#include "views/status_bar.h"

#include <GL/glu.h>
#include <GL/glut.h>

#include <cmath>
#include <algorithm>
#include <cstring>
#include <string>

#include "game/table_measures.h"
#include "views/drawing.h"

namespace {

constexpr int kHeight = table_measures::kStatusBarHeight;
// The separator between the message and the ball row, pixels from the bar's right edge:
// room for the row of fifteen balls 22 pixels apart and a margin.
constexpr int kSeparatorFromRight = 338;
// Centre of the first small ball, pixels from the right edge: its left side (radius 11)
// 4.7 pixels right of the separator, and the row's 14 steps of 22 put the last ball's
// right side 3.3 pixels inside the bar's edge.
constexpr double kFirstBallFromRight = 322.3;
constexpr float kBallStep = 22;  // pixels between the centres of neighbouring small balls
// The cue-tip picture: a cue ball of this radius (pixels) centred this far left of the
// separator, with the contact point as a dot; one ball radius on the picture is the
// picture's radius, so the miscue limit of half a radius stays well inside it.
constexpr float kTipBallRadius = 10;
constexpr float kTipBallFromSeparator = 16;
constexpr float kTipDotRadius = 2.5f;
// The power bar: this wide and high (pixels), ending this far left of the tip picture.
constexpr float kPowerWidth = 40;
constexpr float kPowerHeight = 8;
constexpr float kPowerGap = 6;
// Characters of the 9-by-15 font, pixels wide.
constexpr int kCharWidth = 9;

// A filled circle of radius r round (x, y) in the bar's pixel units.
void fillCircle(float x, float y, float r) {
  constexpr int kSegments = 24;
  glBegin(GL_TRIANGLE_FAN);
  glVertex2f(x, y);
  for (int i = 0; i <= kSegments; ++i) {
    const double a = 2 * M_PI * i / kSegments;
    glVertex2f(static_cast<float>(x + r * std::cos(a)), static_cast<float>(y + r * std::sin(a)));
  }
  glEnd();
}

}  // namespace

StatusBar::StatusBar(int x, int y, int width)
    : Panel(x, y, width, kHeight),
      message(nullptr),
      tipShown(0),
      tipSide(0),
      tipHeight(0),
      powerShown(0),
      power(0) {
  listBase = glGenLists(3);
  resetBalls();
}

StatusBar::~StatusBar() { delete[] message; }

int StatusBar::setMessage(const char* text, int redraw) {
  size_t length = std::strlen(text);
  char* copy = new char[length + 1];
  std::memcpy(copy, text, length + 1);
  delete[] message;
  message = copy;
  if (redraw) display();
  return 0;
}

int StatusBar::resetBalls() {
  for (int& shown : ballShown) shown = 1;
  return 0;
}

int StatusBar::markBall(int n, int mode) {
  int& shown = ballShown[n - 1];
  shown = mode < 0 ? !shown : mode;
  return 0;
}

int StatusBar::resize(int /*x*/, int y, int width, int /*height*/) {
  if (y >= 0) vY = y;
  if (width >= 0) vW = width;
  const int w = vW;

  glNewList(listBase, GL_COMPILE);
  glColor3f(0.75f, 0.75f, 0.75f);
  glBegin(GL_QUADS);
  glVertex2i(0, kHeight);
  glVertex2i(0, 0);
  glVertex2i(w, 0);
  glVertex2i(w, kHeight);
  glEnd();
  drawBevelBox(0, 0, w, kHeight, 1);
  drawBevelBox(1, 1, w - 1, kHeight - 1, 0);
  drawBevelLine(static_cast<int>(separatorX()), 1, 0, 24, 1);
  glEndList();

  buildBallRow();
  return 0;
}

int StatusBar::buildBallRow() {
  GLUquadric* quadric = gluNewQuadric();
  gluQuadricNormals(quadric, GLU_SMOOTH);

  glNewList(listBase + 1, GL_COMPILE);
  glEnable(GL_COLOR_MATERIAL);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glMaterialf(GL_FRONT, GL_SHININESS, 50);
  // A directional light from the upper right front.
  const GLfloat lightPosition[4] = {0.5f, 0.5f, 0.5f, 0.0f};
  glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
  glPushMatrix();
  glLoadIdentity();
  const double scale = rowScale();
  glTranslatef(static_cast<float>(vW - kFirstBallFromRight * scale), 13, -20);
  for (int n = 1; n <= 15; ++n) {
    if (!ballShown[n - 1]) continue;
    glColor3fv(table_measures::kBallColors[n]);
    gluSphere(quadric, 11 * scale, 10, 5);
    glTranslatef(static_cast<float>(kBallStep * scale), 0, 0);
  }
  glPopMatrix();
  glDisable(GL_COLOR_MATERIAL);
  glDisable(GL_LIGHTING);
  glDisable(GL_LIGHT0);
  glEndList();

  gluDeleteQuadric(quadric);
  return 0;
}

int StatusBar::project() {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, vW, 0, vH, -10, 20);
  glViewport(vX, vY, vW, vH);
  glScissor(vX, vY, vW, vH);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  return 0;
}

int StatusBar::display() {
  project();
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glShadeModel(GL_FLAT);
  glCallList(listBase);
  glShadeModel(GL_SMOOTH);
  glCallList(listBase + 1);
  if (message) {
    glColor3f(0, 0, 1);
    drawMessage();
  }
  if (tipShown) {
    // Counter-clockwise fans face the viewer, so culling (on) keeps them.
    const float x = separatorX() - kTipBallFromSeparator;
    const float y = kHeight / 2.0f;
    glColor3f(0.3f, 0.3f, 0.3f);
    fillCircle(x, y, kTipBallRadius + 1);
    glColor3f(0.95f, 0.95f, 0.92f);
    fillCircle(x, y, kTipBallRadius);
    glColor3f(0.85f, 0.0f, 0.0f);
    fillCircle(x + tipSide * kTipBallRadius, y + tipHeight * kTipBallRadius, kTipDotRadius);
    if (powerShown) {
      const float right = x - kTipBallRadius - kPowerGap;
      const float left = right - kPowerWidth;
      const float bottom = y - kPowerHeight / 2;
      glColor3f(0.3f, 0.3f, 0.3f);
      glRectf(left - 1, bottom - 1, right + 1, bottom + kPowerHeight + 1);
      glColor3f(0.15f, 0.15f, 0.15f);
      glRectf(left, bottom, right, bottom + kPowerHeight);
      // Green for a soft stroke through yellow to red for the hardest.
      glColor3f(std::min(1.0f, 2 * power), std::min(1.0f, 2 * (1 - power)), 0);
      glRectf(left, bottom, left + kPowerWidth * power, bottom + kPowerHeight);
    }
  }
  return 0;
}

void StatusBar::drawMessage() const {
  // A message that runs into the pictures on the right (a game's, on the real table)
  // takes the small font, and two lines when it has a " - " to break at.
  const float tipLeft = separatorX() - kTipBallFromSeparator - kTipBallRadius - kPowerGap;
  const float room = (tipShown ? tipLeft - (powerShown ? kPowerWidth + kPowerGap : 0)
                               : static_cast<float>(vW - kSeparatorFromRight)) - 12;
  const std::string text = message;
  if (static_cast<float>(text.size() * kCharWidth) <= room) {
    drawText(8, 8, message);
    return;
  }
  // On the real table nothing may run under the pictures: what does not fit ends in an
  // ellipsis. The classic table's bar stays as it always was.
  auto fit = [&](const std::string& line) { return tipShown ? fitted(line, room) : line; };
  const std::size_t cut = text.find(" - ");
  if (cut == std::string::npos) {
    drawSmallText(8, 9, fit(text).c_str());
    return;
  }
  drawSmallText(8, 14, fit(text.substr(0, cut)).c_str());
  drawSmallText(8, 3, fit(text.substr(cut + 3)).c_str());
}

float StatusBar::separatorX() const { return static_cast<float>(vW - kSeparatorFromRight * rowScale()); }

double StatusBar::rowScale() const {
  // The real table's bar keeps room on the left for its message and pictures (the tip,
  // the power bar, a short message: 200 pixels) and narrows the ball row to leave it.
  if (!tipShown) return 1;
  constexpr double kLeftRoom = 200;
  return std::max(0.3, std::min(1.0, (vW - kLeftRoom) / kSeparatorFromRight));
}

std::string StatusBar::fitted(const std::string& line, float room) {
  if (room <= 0) return "";
  if (textWidth(line) <= room) return line;
  std::string cut = line;
  while (!cut.empty() && textWidth(cut + "...") > room) cut.pop_back();
  return cut.empty() ? "" : cut + "...";
}

float StatusBar::textWidth(const std::string& line) {
  int width = 0;
  for (char c : line) width += glutBitmapWidth(GLUT_BITMAP_HELVETICA_10, static_cast<unsigned char>(c));
  return static_cast<float>(width);
}

int StatusBar::showPower(int shown, float share) {
  powerShown = shown;
  power = share < 0 ? 0 : share > 1 ? 1 : share;
  return 0;
}

int StatusBar::showTip(int shown, float side, float height) {
  const bool relayout = shown != tipShown;
  tipShown = shown;
  // The real table's narrower row differs from the classic one's at small widths.
  if (relayout) resize(-1, -1, -1, -1);
  tipSide = side;
  tipHeight = height;
  return 0;
}
