// The real table on the felt.
#include "views/real_table_view.h"

#include <GL/glu.h>
#include <GL/glut.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "game/pool_table.h"
#include "game/table_measures.h"
#include "play/aim_guide.h"
#include "play/cue.h"
#include "platform/clock.h"
#include "play/real_table.h"
#include "views/status_bar.h"
#include "views/texture_set.h"

namespace {

using physics::BallState;
using physics::Motion;

constexpr float kRadius = static_cast<float>(table_measures::kBallRadius);
// Before any push the guide shows a firm stroke, a third of the hardest.
constexpr double kGuideSpeed = Cue::kMaxSpeed / 3;

// The guide's colours: the cue ball's path to its first contact, its way on from
// there, the object ball's path, and that path when hitting the ball first is a foul.
constexpr float kPathColor[3] = {1, 1, 1};
constexpr float kAfterColor[3] = {0.45f, 0.8f, 1};
constexpr float kObjectColor[3] = {1, 0.85f, 0.2f};
constexpr float kFoulColor[3] = {1, 0.15f, 0.1f};
// The ghost ball, and the shell drawn around a ball that may not be hit first: a
// little wider than the ball, so it tints the ball and rims it in the warning colour.
constexpr float kGhostColor[4] = {1, 1, 1, 0.35f};
constexpr float kWarningColor[4] = {1, 0.1f, 0.05f, 0.6f};
constexpr float kWarningScale = 1.15f;
// The lines over the table: GLUT's Helvetica, 18 points from a window 600 pixels high
// (a 9-pixel fixed font was hard to read at any size), 12 below that.
struct OverlayFont {
  void* face;
  int line;     // pixels from one line's baseline to the next
  int descent;  // pixels below the baseline
  static OverlayFont forWindow(int height) {
    if (height >= 600) return {GLUT_BITMAP_HELVETICA_18, 24, 6};
    return {GLUT_BITMAP_HELVETICA_12, 17, 4};
  }
};

}  // namespace

RealTableView::RealTableView(PoolTable* table, const RealTable* real, const Cue* cue)
    : table(table), real(real), cue(cue) {
  // The classic balls' sphere, so both tables' balls look alike.
  GLUquadric* quadric = gluNewQuadric();
  sphere = glGenLists(1);
  glNewList(sphere, GL_COMPILE);
  gluQuadricNormals(quadric, GLU_SMOOTH);
  gluQuadricTexture(quadric, GL_TRUE);
  gluSphere(quadric, kRadius, 20, 16);
  glEndList();
  gluDeleteQuadric(quadric);
}

bool RealTableView::drawTableModel() { return look.drawModel(*table); }

void RealTableView::drawOnFelt() {
  drawShadows();
  glPushMatrix();
  glTranslatef(0, 0, kRadius);
  const AimGuide* guide = nullptr;
  if (guideOn && cue->shown && !real->playing()) {
    guide = &guides.guide(real->simulator(), real->balls(),
                          cue->stroke(cue->speed() > 0 ? cue->speed() : kGuideSpeed));
  }
  if (guide) drawGuideLines(*guide);
  look.beginBalls();
  drawBalls();
  look.endBalls();
  // Pressing on a ball to move it by hand needs this frame's projection.
  glGetDoublev(GL_MODELVIEW_MATRIX, pickModel);
  glGetDoublev(GL_PROJECTION_MATRIX, pickProjection);
  glGetIntegerv(GL_VIEWPORT, pickViewport);
  pickValid = true;
  if (guide) drawGuideBalls(*guide);
  if (cue->shown) drawStick();
  glPopMatrix();
  look.end();
}

void RealTableView::drawShadows() {
  std::vector<float> x, y;
  for (const BallState& b : real->shown()) {
    if (b.motion == Motion::kPocketed) continue;
    x.push_back(static_cast<float>(b.position.x));
    y.push_back(static_cast<float>(b.position.y));
  }
  look.drawShadows(*table, x, y);
}

void RealTableView::drawBalls() const {
  double roll[16][2];
  real->rollAngles(roll);
  for (const BallState& b : real->shown()) {
    if (b.motion == Motion::kPocketed) continue;
    const int n = b.number;
    glPushMatrix();
    glTranslatef(static_cast<float>(b.position.x), static_cast<float>(b.position.y), 0);
    glRotatef(static_cast<float>(static_cast<int>(std::fmod(roll[n][0], 360.0))), 1, 0, 0);
    glRotatef(static_cast<float>(static_cast<int>(std::fmod(roll[n][1], 360.0))), 0, 1, 0);
    // Without a texture set (no pictures loaded) a textured ball shows its colour.
    if (table->textured && n != 0 && texture_set) {
      glEnable(GL_TEXTURE_2D);
      texture_set->bind(GL_TEXTURE_2D, n);
      // Lit pictures (the look's) take the light's colour from white.
      glColor4f(1, 1, 1, 1);
    } else {
      const float* rgb = table_measures::kBallColors[n];
      glColor4f(rgb[0], rgb[1], rgb[2], 1);
    }
    if (table->wireframe && n != 0) glutWireSphere(kRadius, 20, 16);
    else glCallList(look.ballList(sphere));
    glDisable(GL_TEXTURE_2D);
    glPopMatrix();
  }
}

void RealTableView::drawStick() const {
  const BallState& ball = real->balls()[0];
  // Drawn back by the power set: a full draw holds the tip a foot behind the ball.
  constexpr float kFullDraw = 12;
  const float distance = -0.5f - static_cast<float>(cue->pull) * kFullDraw;
  glPushMatrix();
  glTranslatef(static_cast<float>(ball.position.x), static_cast<float>(ball.position.y), 0);
  glRotatef(static_cast<float>(cue->angle), 0, 0, 1);
  glTranslatef(0, distance - kRadius, 0);
  glEnable(GL_COLOR_MATERIAL);
  glCallList(table->listBase + 2);
  glPopMatrix();
}

bool RealTableView::placeCamera(int width, int height) {
  const double aspect = static_cast<double>(std::max(width, 1)) / std::max(height, 1);
  const std::uint32_t now = timeGetTime();
  // The cue ball at rest: during a shot the camera stays where the stroke left it.
  const physics::Vec3 ball = real->balls()[0].position;
  const CameraRig::Pose pose = camera.at(ball, cue->angle, aspect, now);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(pose.fovy, aspect, 1, 800);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // The pool table draws the felt turned up from the table view's frame and moved to
  // its corner: felt (x, y, z) is (x - cx, z, cy - y) there.
  const double cx = table_measures::kFeltCorner * table->tableWidth;
  const double cy = table_measures::kFeltCorner * table->tableLength;
  gluLookAt(pose.eye.x - cx, pose.eye.z, cy - pose.eye.y, pose.target.x - cx, pose.target.z,
            cy - pose.target.y, pose.up.x, pose.up.z, -pose.up.y);
  look.begin(*table);
  if (camera.gliding(now)) glutPostRedisplay();
  return true;
}

void RealTableView::drawOverlay(int width, int height) {
  if (lines.empty()) return;
  // A proportional font, larger in a larger window, in a dim box along the bottom.
  const OverlayFont font = OverlayFont::forWindow(height);
  const int kLine = font.line, kMargin = font.line / 3;
  int longest = 0;
  for (const std::string& line : lines) {
    longest = std::max(longest, glutBitmapLength(font.face, reinterpret_cast<const unsigned char*>(line.c_str())));
  }
  const int boxW = std::min(width, longest + 2 * kMargin);
  const int boxH = static_cast<int>(lines.size()) * kLine + kMargin;
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0, width, 0, height, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColor4f(0, 0, 0, 0.55f);
  glRecti(0, 0, boxW, boxH);
  glColor3f(1, 1, 0.85f);
  int y = boxH - kLine + font.descent;
  for (const std::string& line : lines) {
    glRasterPos2i(kMargin, y);
    for (char c : line) glutBitmapCharacter(font.face, static_cast<unsigned char>(c));
    y -= kLine;
  }
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopAttrib();
}

void RealTableView::drawGuideLines(const AimGuide& guide) const {
  if (guide.path.empty()) return;
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT);
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  // At the balls' centres, before the balls and over the table: the cloth of the table
  // model may lie above the lines (it lies above the balls' lowest points), and the
  // balls then drawn over them hide each line inside its ball, so that it leaves the
  // ball at its outline. No depth, or the balls would not cover them.
  glDisable(GL_DEPTH_TEST);
  glLineWidth(2);
  auto strip = [](const std::vector<physics::Vec3>& points, const float* rgb) {
    glColor3fv(rgb);
    glBegin(GL_LINE_STRIP);
    for (const physics::Vec3& p : points) glVertex3f(static_cast<float>(p.x), static_cast<float>(p.y), 0);
    glEnd();
  };
  strip(guide.path, kPathColor);
  strip(guide.after, kAfterColor);
  if (guide.contact) strip(guide.objectPath, warns(guide) ? kFoulColor : kObjectColor);
  glPopAttrib();
}

void RealTableView::drawGuideBalls(const AimGuide& guide) const {
  if (!guide.contact) return;
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT);
  glDisable(GL_TEXTURE_2D);
  glEnable(GL_LIGHTING);
  glEnable(GL_COLOR_MATERIAL);
  // The warning's wider shell scales the normals too.
  glEnable(GL_NORMALIZE);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // See-through balls leave no depth that would hide the stick behind them.
  glDepthMask(GL_FALSE);
  drawGlassBall(guide.ghost, 1, kGhostColor);
  if (warns(guide)) {
    // A warning must read as red under any lamps: the shell is a flat tint, unlit.
    glDisable(GL_LIGHTING);
    drawGlassBall(guide.objectStart, kWarningScale, kWarningColor);
  }
  glPopAttrib();
}

bool RealTableView::warns(const AimGuide& guide) const {
  return guide.contact && isTarget && !isTarget(guide.objectBall);
}

void RealTableView::drawGlassBall(const physics::Vec3& at, float scale, const float rgba[4]) const {
  glPushMatrix();
  glTranslatef(static_cast<float>(at.x), static_cast<float>(at.y), 0);
  glScalef(scale, scale, scale);
  glColor4fv(rgba);
  // Only the near half: the far half blended too would darken the middle.
  glEnable(GL_CULL_FACE);
  glCallList(sphere);
  glPopMatrix();
}

bool RealTableView::feltPoint(int x, int y, double* tableX, double* tableY) const {
  if (!pickValid) return false;
  double near[3], far[3];
  if (!gluUnProject(x, y, 0, pickModel, pickProjection, pickViewport, &near[0], &near[1], &near[2]) ||
      !gluUnProject(x, y, 1, pickModel, pickProjection, pickViewport, &far[0], &far[1], &far[2])) {
    return false;
  }
  const double dz = far[2] - near[2];
  if (std::fabs(dz) < 1e-12) return false;
  const double t = -near[2] / dz;
  *tableX = near[0] + t * (far[0] - near[0]);
  *tableY = near[1] + t * (far[1] - near[1]);
  return true;
}

void RealTableView::showBallRow(StatusBar* bar, bool showsPotted) const {
  if (!bar) return;
  bool changed = false;
  for (const BallState& b : real->shown()) {
    if (b.number < 1 || b.number > 15) continue;
    const int flag = (b.motion == Motion::kPocketed) == showsPotted ? 1 : 0;
    if (bar->ballShown[b.number - 1] == flag) continue;
    bar->markBall(b.number, flag);
    changed = true;
  }
  if (changed) bar->buildBallRow();
}
