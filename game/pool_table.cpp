// The pool table: its three display lists, drawing, the cue stick and the strike.
#include "game/pool_table.h"

#include <GL/glu.h>
#include <GL/glut.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/ball_rack.h"
#include "game/felt_scene.h"
#include "game/sound_player.h"
#include "game/table_measures.h"
#include "model/model.h"
#include "platform/data_folder.h"
#include "play/sound_files.h"
#include "views/drawing.h"

namespace {

// Degrees the stick's list turns about x: its axis goes from +z to -y, and 2 degrees
// short of a right angle lift the butt (its centre lands at (0, -49.97, 1.745)) so the
// stick rests on the ball at a slant, not flat on the felt.
constexpr float kStickTilt = 88;

constexpr const char* kModelPath = "data/pooltable.obj";

// The stick's rings at a tenth of drawn size: height on the stick's axis, radius of
// the points on the x and y axes, and the coordinate of the diagonal points.
struct Ring {
  float z, axis, diagonal;
};
constexpr Ring kButt{5.0f, 0.1125f, 0.0795f};
constexpr Ring kMiddle{2.5f, 0.0796f, 0.0563f};
constexpr Ring kTip{0.0187f, 0.035f, 0.0247f};

struct Rgb {
  float r, g, b;
};
constexpr Rgb kButtDark{0.3608f, 0.2549f, 0.0f};
constexpr Rgb kButtLight{0.4863f, 0.3451f, 0.0f};
constexpr Rgb kShaftLight{0.9059f, 0.7137f, 0.5255f};
constexpr Rgb kShaftNearTip{0.8980f, 0.6824f, 0.4745f};
constexpr Rgb kShaftDark{0.8392f, 0.5098f, 0.1882f};
constexpr Rgb kTipRing{0.3373f, 0.6588f, 0.6588f};
constexpr Rgb kTipPoint{0.2314f, 0.4471f, 0.4510f};

// Point j (0..7) of a ring, at -45·j degrees: sectors run from +x toward -y.
void ringPoint(const Ring& ring, int j, float out[3]) {
  static constexpr int kCos[8] = {1, 1, 0, -1, -1, -1, 0, 1};
  static constexpr int kSin[8] = {0, -1, -1, -1, 0, 1, 1, 1};
  j &= 7;
  float r = (j % 2 == 0) ? ring.axis : ring.diagonal;
  out[0] = kCos[j] * r;
  out[1] = kSin[j] * r;
  out[2] = ring.z;
}

// Which point of a sector each of its 18 vertices is: ring (null for a point on the
// axis at `z`), and whether it is the sector's first (A) or second (D) ring point.
struct Corner {
  const Ring* ring;
  bool second;
  float z;
  Rgb colour;
};
constexpr Corner kSector[18] = {
    {&kButt, true, 0, kButtDark},          {&kButt, false, 0, kButtDark},
    {nullptr, false, 5.0f, kButtDark},     {&kButt, false, 0, kButtLight},
    {&kButt, true, 0, kButtDark},          {&kMiddle, true, 0, kButtDark},
    {&kButt, false, 0, kButtLight},        {&kMiddle, true, 0, kButtDark},
    {&kMiddle, false, 0, kButtLight},      {&kMiddle, false, 0, kShaftLight},
    {&kMiddle, true, 0, kShaftLight},      {&kTip, true, 0, kShaftNearTip},
    {&kMiddle, false, 0, kShaftLight},     {&kTip, true, 0, kShaftNearTip},
    {&kTip, false, 0, kShaftLight},        {&kTip, false, 0, kTipRing},
    {&kTip, true, 0, kTipRing},            {nullptr, false, 0.0f, kTipPoint},
};

Rgb mix(Rgb a, Rgb b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Single precision throughout, unlike glmNormalizeVector (which sums and takes the
// root in double): the library's would change 28 of the stick's 384 normals in their
// last bit, so the stick keeps its own.
void normalize(float v[3]) {
  float len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (len > 0) {
    v[0] /= len;
    v[1] /= len;
    v[2] /= len;
  }
}

// Normals for the stick's vertices: up on the butt cap, the facet's own on the tip's
// cone, and radial along the shaft so the stick shades round.
void stickNormals(const float* table, std::vector<float>& normals) {
  normals.assign(PoolTable::kStickVertices * 3, 0.0f);
  for (int t = 0; t < PoolTable::kStickVertices / 3; ++t) {
    int row = (t * 3) % 18;
    const float* p0 = table + (t * 3) * 6 + 3;
    const float* p1 = p0 + 6;
    const float* p2 = p1 + 6;
    float facet[3];
    float u[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
    float w[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
    glmCrossProduct(u, w, facet);
    normalize(facet);
    for (int c = 0; c < 3; ++c) {
      const float* p = p0 + c * 6;
      float* n = normals.data() + (t * 3 + c) * 3;
      if (row == 0 || row == 15 || (p[0] == 0 && p[1] == 0)) {
        n[0] = facet[0];
        n[1] = facet[1];
        n[2] = facet[2];
      } else {
        n[0] = p[0];
        n[1] = p[1];
        n[2] = 0;
        normalize(n);
      }
    }
  }
}

}  // namespace

void PoolTable::makeStickTable(float out[kStickFloats]) {
  for (int sector = 0; sector < 8; ++sector) {
    for (int row = 0; row < 18; ++row) {
      const Corner& c = kSector[row];
      float* v = out + (sector * 18 + row) * 6;
      Rgb colour = c.colour;
      // The shaft's wood varies a little from sector to sector; sector 0 keeps the
      // reference colours.
      bool shaft = row >= 9 && row <= 14;
      if (shaft && sector > 0) colour = mix(colour, kShaftDark, 0.06f * ((sector * 5 + row) % 4));
      v[0] = colour.r;
      v[1] = colour.g;
      v[2] = colour.b;
      if (c.ring) {
        ringPoint(*c.ring, sector + (c.second ? 1 : 0), v + 3);
      } else {
        v[3] = 0;
        v[4] = 0;
        v[5] = c.z;
      }
    }
  }
}

PoolTable::PoolTable(float originX, float originY, float tableWidth, float tableLength)
    : rack(nullptr),
      originX(originX),
      tableWidth(tableWidth),
      originY(originY),
      tableLength(tableLength),
      wireframe(0),
      textured(1),
      stickAngle(0),
      stickDistance(-0.5f),
      lastPush(0),
      stickShown(0),
      listBase(0),
      modelList(0),
      modelDrop(0),
      scene(nullptr) {
  rack = new BallRack(originX, originY, static_cast<float>(tableWidth * table_measures::kFeltShare),
                      static_cast<float>(tableLength * table_measures::kFeltShare));
  listBase = glGenLists(3);
  buildTableLists(0, listBase);
  buildTableLists(1, listBase + 1);
  buildStickList(listBase + 2);
}

PoolTable::~PoolTable() { delete rack; }

int PoolTable::buildTableLists(int which, GLuint list) {
  if (which == 0) {
    std::string path = DataFolder::find().locate(kModelPath);
    ObjModel* model = glmReadOBJ(path.c_str());
    // An empty, comments-only or positions-only file reads without error but would put
    // the balls on black; refused here, before the geometry steps warn about it.
    if (model->triangleCount == 0) {
      std::fprintf(stderr, "%s: no triangles\n", glmMessageName(path).c_str());
      std::fflush(stderr);
      std::exit(1);
    }
    glmFitUnit(model);
    glmScaleModel(model, static_cast<float>(table_measures::modelScale(tableWidth)));
    float size[3];
    glmExtents(model, size);
    modelDrop = static_cast<float>(size[2] / 2.0 - table_measures::kContactDistance + 0.6);
    glmMakeFacetNormals(model);
    glmVertexNormals(model, 90);
    modelList = glmCompileList(model, MODEL_SMOOTH | MODEL_MATERIAL);
    // Only the compiled list is drawn; the record would just hold memory.
    glmFreeModel(model);
    return 0;
  }

  const float w = tableWidth;
  const float l = tableLength;
  // The products are formed once and kept as floats; halves, eighths, quarters and
  // sums are taken of those.
  const float w04 = static_cast<float>(table_measures::kFeltInset * w);
  const float l04 = static_cast<float>(table_measures::kFeltInset * l);
  const float w92 = static_cast<float>(table_measures::kFeltShare * w);
  const float l92 = static_cast<float>(table_measures::kFeltShare * l);
  glNewList(list, GL_COMPILE);
  // Left in effect for the caller: the rack is drawn from the felt's corner after it.
  glTranslatef(-w / 2, 0, 0);
  glTranslatef(0, -l / 2, 0);
  glColor3f(0.4f, 0.2f, 0.0f);
  glBegin(GL_LINE_LOOP);
  glVertex3f(0, 0, 0);
  glVertex3f(w, 0, 0);
  glVertex3f(w, l, 0);
  glVertex3f(0, l, 0);
  glEnd();

  glPushMatrix();
  glTranslatef(w04, l04, 0.1f);
  glColor3f(0.0f, 0.4f, 0.0f);
  glBegin(GL_QUADS);
  glVertex3f(0, 0, 0);
  glVertex3f(w92, 0, 0);
  glVertex3f(w92, l92, 0);
  glVertex3f(0, l92, 0);
  glEnd();
  glPopMatrix();

  glColor3f(0.9f, 0.9f, 0.9f);
  auto marker = [] { glutSolidSphere(0.3, 5, 3); };
  glPushMatrix();
  glTranslatef(static_cast<float>(0.02 * w), l04, 0);
  for (int i = 0; i < 7; ++i) {
    glTranslatef(0, l92 / 8, 0);
    marker();
    glTranslatef(w04 + w92, 0, 0);
    marker();
    glTranslatef(-(w04 + w92), 0, 0);
  }
  glPopMatrix();
  glPushMatrix();
  glTranslatef(w04, static_cast<float>(0.02 * l), 0);
  for (int i = 0; i < 3; ++i) {
    glTranslatef(w92 / 4, 0, 0);
    marker();
    glTranslatef(0, l04 + l92, 0);
    marker();
    glTranslatef(0, -(l04 + l92), 0);
  }
  glPopMatrix();
  glEndList();
  return 0;
}

int PoolTable::buildStickList(GLuint list) {
  std::vector<float> stick(kStickFloats);
  makeStickTable(stick.data());
  glInterleavedArrays(GL_C3F_V3F, 0, stick.data());
  scaleVertices(10, stick.data(), 3, 6, kStickVertices);
  std::vector<float> normals;
  stickNormals(stick.data(), normals);

  glNewList(list, GL_COMPILE);
  glRotatef(kStickTilt, 1, 0, 0);
  glBegin(GL_TRIANGLES);
  for (int i = 0; i < kStickVertices; ++i) {
    glNormal3fv(normals.data() + i * 3);
    glArrayElement(i);
  }
  glEnd();
  glEndList();
  // The arrays point into this function's storage: nothing may read them later.
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
  return 0;
}

int PoolTable::draw() {
  glPushMatrix();
  glRotatef(-90, 1, 0, 0);
  if (!wireframe) {
    glEnable(GL_LIGHTING);
    glPushMatrix();
    glTranslatef(0, 0, -modelDrop);
    glScalef(table_measures::kModelStretch, 1, 1);
    if (!scene || !scene->drawTableModel()) glCallList(modelList);
    glPopMatrix();
    glTranslatef(static_cast<float>(-table_measures::kFeltCorner * tableWidth),
                 static_cast<float>(-table_measures::kFeltCorner * tableLength), 0);
  } else {
    glDisable(GL_LIGHTING);
    glCallList(listBase + 1);
    glTranslatef(static_cast<float>(table_measures::kFeltInset * tableWidth),
                 static_cast<float>(table_measures::kFeltInset * tableLength), 0);
  }
  glEnable(GL_LIGHTING);
  if (scene) {
    scene->drawOnFelt();
    glPopMatrix();
    return 0;
  }
  rack->draw();
  if (stickShown) {
    rack->translateToBall(0);
    glRotatef(stickAngle, 0, 0, 1);
    glTranslatef(0, stickDistance - static_cast<float>(table_measures::kBallRadius), 0);
    glEnable(GL_COLOR_MATERIAL);
    glCallList(listBase + 2);
  }
  glPopMatrix();
  return 0;
}

int PoolTable::step() { return rack->step(); }

int PoolTable::newRack() {
  rack->rack();
  return 0;
}

int PoolTable::turnStick(int degrees) {
  stickAngle += degrees;
  return 0;
}

int PoolTable::pushStick(int amount) {
  lastPush = static_cast<float>(amount * 0.25);
  stickDistance += lastPush;
  if (stickDistance > 0) {
    stickShown = 0;
    stickDistance = -0.5f;
    // The ball leaves along the stick, 90 degrees on from its angle; π/180 cut at ten
    // decimals, as the strike's direction has always been computed.
    double a = (stickAngle + 90) * 0.0174532925;
    // Below the 41.875-unit span of ball centres across the table, so that one mirror
    // of an overshoot at a cushion always lands on the table.
    constexpr int kMaxSpeed = 40;
    const int speed = std::min(amount, kMaxSpeed);
    rack->kick(0, static_cast<float>(std::cos(a) * speed), static_cast<float>(std::sin(a) * speed));
    if (sound_player) sound_player->play(sound_files::kCue);
    return 1;
  }
  return 0;
}

int PoolTable::showStick(int flag) {
  stickShown = flag;
  return 0;
}

int PoolTable::setDrawModes(int wireframe, int textured) {
  this->wireframe = wireframe;
  this->textured = textured;
  rack->setDrawModes(wireframe, textured);
  return 0;
}

int PoolTable::attachStatusBar(StatusBar* statusBar) {
  if (statusBar) rack->attachStatusBar(statusBar);
  return 0;
}

int PoolTable::setScene(FeltScene* felt) {
  scene = felt;
  return 0;
}
