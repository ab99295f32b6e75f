// The table view: camera, headlight, the table and the intro picture.
#include "views/table_view.h"

#include <GL/glu.h>
#include <GL/glut.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/felt_scene.h"
#include "game/pool_table.h"
#include "game/table_measures.h"
#include "platform/console.h"
#include "views/drawing.h"
#include "views/status_bar.h"
#include "views/texture_set.h"

namespace {

// A non-negative mode is stored unchanged, not reduced to 0 or 1: a flag set to 2 reads back as 2,
// and the next flip makes it 0.
int applyMode(int& flag, int mode) {
  flag = mode < 0 ? !flag : mode;
  return flag;
}

}  // namespace

// viewWidth and fovy stay 0 until resize() fills them, so a resize() has to come before the first
// project() or display().
TableView::TableView(int x, int y, int width, int height)
    : Panel(x, y, width, height),
      viewWidth(0),
      viewHeight(100),
      introShown(1),
      helpShown(0),
      keysShown(0),
      tilt(15),
      turn(0),
      fovy(0),
      statusBar(nullptr),
      table(nullptr),
      wireframe(0),
      textured(1) {
  table = new PoolTable(0, 0, static_cast<float>(table_measures::kTableWidth),
                        static_cast<float>(table_measures::kTableLength));
  const GLfloat shininess[] = {5.0f};
  glMaterialfv(GL_FRONT, GL_SHININESS, shininess);
}

TableView::~TableView() { delete table; }

int TableView::resize(int, int, int width, int height) {
  // A window no taller than the status bar leaves no room; keep one pixel so the
  // aspect stays finite and the viewport valid.
  if (height < 1) height = 1;
  if (width < 1) width = 1;
  vW = width;
  vH = height;
  // The height is fixed at 100 view units and only the width follows the window: 800 by 600 pixels
  // gives 133.3 units across.
  viewWidth = static_cast<float>(static_cast<double>(width) / height * 100);
  fovy = viewAngle(100, 400);
  return 0;
}

int TableView::project() {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(fovy, viewWidth / 100.0, 50, 1000);
  glViewport(vX, vY, vW, vH);
  glScissor(vX, vY, vW, vH);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // Puts the plane z = 0 at the distance where view units hold, so the intro quad, drawn at z = 0,
  // can be sized from viewWidth and viewHeight.
  glTranslatef(0, 0, -400);
  return 0;
}

int TableView::display() {
  project();
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glShadeModel(GL_SMOOTH);
  glEnable(GL_COLOR_MATERIAL);
  if (introShown) {
    drawIntro();
  } else {
    glPushMatrix();
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    const GLfloat headlight[] = {0, 0, 1, 0};
    // GL transforms the light by the current modelview matrix, so setting it before the rotations
    // below keeps it shining from the viewer while the table turns.
    glLightfv(GL_LIGHT0, GL_POSITION, headlight);
    // Another table on the felt may bring its own camera.
    FeltScene* scene = table->scene;
    const bool ownCamera = scene && scene->placeCamera(vW, vH);
    if (!ownCamera) {
      // Lowering the tilt moves the camera in, so a flat view still shows the whole table.
      float z = static_cast<float>(85 - std::abs(tilt)) * 3.5f;
      // Tilt 15 moves 245 units in, leaving the table's origin 155 from the eye; tilt 90 gives
      // -17.5, slightly further out than 400.
      glTranslatef(0, 0, z);
      // GL applies the later rotation to the vertices first: the table turns about its own y axis,
      // then the turned table is tilted towards the viewer.
      glRotatef(static_cast<float>(tilt), 1, 0, 0);
      glRotatef(static_cast<float>(turn), 0, 1, 0);
    }
    table->draw();
    glDisable(GL_LIGHT0);
    glDisable(GL_LIGHTING);
    glPopMatrix();
    // glPopMatrix() restores only the modelview matrix; the projection and viewport need setting
    // again before the help and keys panels are drawn in view units.
    if (ownCamera) project();
    if (scene) {
      glDisable(GL_DEPTH_TEST);
      scene->drawOverlay(vW, vH);
    }
  }
  if (helpShown) {
    glDisable(GL_DEPTH_TEST);
    drawHelp();
  }
  if (keysShown) {
    glDisable(GL_DEPTH_TEST);
    drawKeys();
  }
  return 0;
}

int TableView::drawIntro() {
  glPushMatrix();
  float hw = viewWidth / 2;
  float hh = viewHeight / 2;
  float halfX, halfY;
  // Fits a picture about 0.7 times as high as wide, with a 5-unit margin on the tighter side. At
  // 800 by 600, hh 50 exceeds 46.7, so the width decides: halfX 61.7, halfY 43.2.
  if (hh > hw * 0.7) {
    halfX = hw - 5;
    halfY = static_cast<float>((hw - 5) * 0.7);
  } else {
    halfY = hh - 5;
    halfX = static_cast<float>((hh - 5) * 1.42);
  }
  glEnable(GL_TEXTURE_2D);
  if (texture_set) texture_set->bind(GL_TEXTURE_2D, 0);
  glBegin(GL_QUADS);
  glTexCoord2f(0, 1);
  glVertex3f(-halfX, -halfY, 0);
  glTexCoord2f(1, 1);
  glVertex3f(halfX, -halfY, 0);
  glTexCoord2f(1, 0);
  glVertex3f(halfX, halfY, 0);
  glTexCoord2f(0, 0);
  glVertex3f(-halfX, halfY, 0);
  glEnd();
  glDisable(GL_TEXTURE_2D);
  glPopMatrix();
  return 0;
}

int TableView::attachStatusBar(StatusBar* bar) {
  if (!bar) return 0;
  statusBar = bar;
  table->attachStatusBar(bar);
  return 0;
}

int TableView::showHelp(int mode) { return applyMode(helpShown, mode); }

int TableView::showIntro(int mode) { return applyMode(introShown, mode); }

int TableView::setWireframe(int mode) {
  applyMode(wireframe, mode);
  table->setDrawModes(wireframe, textured);
  return wireframe;
}

int TableView::setTextured(int mode) {
  applyMode(textured, mode);
  table->setDrawModes(wireframe, textured);
  return textured;
}

int TableView::step() {
  helpShown = 0;
  introShown = 0;
  int over = table->step();
  // Each step replaces the bar's message, so a text set earlier lasts only until the next step.
  if (statusBar) statusBar->setMessage(over ? "Ready to hit:" : "Busy..", 0);
  return over;
}

int TableView::tiltBy(int degrees) {
  tilt += degrees;
  // The excess is dropped, not remembered: 85 plus 20 stops at 90, and 20 back gives 70.
  if (tilt < -18) tilt = -18;
  if (tilt > 90) tilt = 90;
  return 0;
}

int TableView::turnBy(int degrees) {
  turn += degrees;
  return 0;
}

int TableView::turnStick(int degrees) { return table->turnStick(degrees); }

int TableView::pushStick(int amount) { return table->pushStick(amount); }

int TableView::showStick(int mode) { return table->showStick(mode); }

int TableView::newRack() {
  if (statusBar) statusBar->resetBalls();
  table->newRack();
  return 0;
}

int TableView::showKeys(int mode) { return applyMode(keysShown, mode); }

