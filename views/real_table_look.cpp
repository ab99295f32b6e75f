// The real table's lamps, surfaces, shadows, room and glossy balls.
#include "views/real_table_look.h"

#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "game/pool_table.h"
#include "game/table_measures.h"
#include "model/model.h"
#include "platform/data_folder.h"
#include "platform/png_load.h"
#include "views/texture_set.h"

namespace {

constexpr float kRadius = static_cast<float>(table_measures::kBallRadius);
// The lamps hang this high over the cloth, this far either side of its middle along
// the table (inches): the art's room picture shows them there too (tools/art/artlooks.py).
constexpr float kLampHeight = 40;
constexpr float kLampAlong = 20;
// The felt's extent the light map covers, beyond the felt's edges into the pockets.
constexpr float kLightMargin = 4;
// The felt's picture: about ten texels an inch, as many as the window shows at most.
constexpr int kFeltTexW = 512, kFeltTexH = 1024;
// Inches of cloth and of wood (along the grain) one picture covers.
constexpr float kClothTile = 6;
constexpr float kGrainTile = 30;
constexpr float kGrainAcross = 7;
// How far the shadows are drawn above the felt, inches: far enough for the depth test
// to tell them apart from it in every view, too little to see.
constexpr float kShadowLift = 0.04f;
// A ball whose outline is wider than this many pixels' radius is drawn finely.
constexpr float kFineBallPixels = 14;

float feltWidth(const PoolTable& t) { return static_cast<float>(table_measures::kFeltShare * t.tableWidth); }
float feltLength(const PoolTable& t) { return static_cast<float>(table_measures::kFeltShare * t.tableLength); }

float smooth(float e0, float e1, float x) {
  const float t = std::min(1.0f, std::max(0.0f, (x - e0) / (e1 - e0)));
  return t * t * (3 - 2 * t);
}

// Light from the two lamps on a level surface at (x, y), `height` below them,
// relative to the light straight under one lamp alone. The lamps throw their light
// downward (cosine cubed), which gives the table its pool of light and darker corners.
float lampLight(float x, float y, float cx, float cy, float height) {
  float sum = 0;
  for (float along : {-kLampAlong, kLampAlong}) {
    const float dx = x - cx, dy = y - (cy + along);
    const float d = std::sqrt(dx * dx + dy * dy + height * height);
    const float c = height / d;
    sum += c * c * c * (height * height) / (d * d);
  }
  return sum;
}

GLuint loadPicture(const char* name, bool mipmapped, GLint wrap) {
  const std::string path = DataFolder::find().locate(std::string("data/") + name);
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmapped ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
  if (mipmapped) glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
  if (!pngLoad(path.c_str(), 0, -1, nullptr)) {
    glDeleteTextures(1, &texture);
    return 0;
  }
  return texture;
}

GLuint loadCubeMap(const char* name) {
  const std::string path = DataFolder::find().locate(std::string("data/") + name);
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  if (!pngDecode(path.c_str(), &w, &h, &rgb) || w != 6 * h) return 0;
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_CUBE_MAP, texture);
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, w);
  for (int face = 0; face < 6; ++face) {
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, face * h);
    glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_RGB, h, h, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  }
  glPopClientAttrib();
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
  return texture;
}

GLuint makeTexture(GLenum format, int w, int h, const std::vector<unsigned char>& data, bool mipmapped = false) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  if (mipmapped) glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, format, w, h, 0, format, GL_UNSIGNED_BYTE, data.data());
  glPopClientAttrib();
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmapped ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

// The felt's frame from the table view's, as PoolTable::draw turns and moves it.
void toFeltFrame(const PoolTable& table) {
  glRotatef(-90, 1, 0, 0);
  glTranslatef(static_cast<float>(-table_measures::kFeltCorner * table.tableWidth),
               static_cast<float>(-table_measures::kFeltCorner * table.tableLength), 0);
}

void colour(float r, float g, float b, float k) { glColor3f(r * k, g * k, b * k); }

}  // namespace

bool RealTableLook::windowMultisampled() {
  GLint buffers = 0;
  glGetIntegerv(GL_SAMPLE_BUFFERS, &buffers);
  return buffers > 0;
}

void RealTableLook::begin(const PoolTable& table) {
  if (active) end();
  if (detail == PLAIN) return;
  if (!loaded) load(table);
  active = true;
  // Put back whole by end(): the classic table finds its lights and switches as it left them.
  glPushAttrib(GL_LIGHTING_BIT | GL_ENABLE_BIT);
  if (detail == HIGH && antialias && windowMultisampled()) glEnable(GL_MULTISAMPLE);
  else glDisable(GL_MULTISAMPLE);
  placeLamps(table);
  if (roomList && !table.wireframe) {
    // First of the frame and behind everything: no depth to test or keep, which spares
    // the renderer work over much of the window.
    glPushAttrib(GL_DEPTH_BUFFER_BIT | GL_ENABLE_BIT);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glPushMatrix();
    toFeltFrame(table);
    glCallList(roomList);
    glPopMatrix();
    glPopAttrib();
  }
}

void RealTableLook::placeLamps(const PoolTable& table) const {
  const float w = feltWidth(table), l = feltLength(table);
  const GLfloat diffuse[] = {0.44f, 0.42f, 0.38f, 1};
  const GLfloat specular[] = {1, 0.97f, 0.9f, 1};
  const GLfloat none[] = {0, 0, 0, 1};
  const GLfloat ambient[] = {0.25f, 0.25f, 0.27f, 1};
  glPushMatrix();
  toFeltFrame(table);
  for (int i = 0; i < 2; ++i) {
    const GLenum lamp = GL_LIGHT1 + i;
    const GLfloat at[] = {w / 2, l / 2 + (i ? kLampAlong : -kLampAlong), clothZ + kLampHeight, 1};
    glLightfv(lamp, GL_POSITION, at);
    glLightfv(lamp, GL_DIFFUSE, diffuse);
    glLightfv(lamp, GL_SPECULAR, specular);
    glLightfv(lamp, GL_AMBIENT, none);
    glEnable(lamp);
  }
  glPopMatrix();
  glDisable(GL_LIGHT0);
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
  glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
}

void RealTableLook::end() {
  if (!active) return;
  active = false;
  glPopAttrib();
}

void RealTableLook::load(const PoolTable& table) {
  loaded = true;
  cloth = loadPicture("cloth.png", true, GL_REPEAT);
  wood = loadPicture("wood.png", true, GL_REPEAT);
  room = loadCubeMap("room.png");

  // The felt's one picture: the nap with the lamps' light on it, made here for this
  // table, so the felt takes a single texture lookup a pixel.
  const float w = feltWidth(table), l = feltLength(table);
  int napW = 0, napH = 0;
  std::vector<unsigned char> nap;
  if (!pngDecode(DataFolder::find().locate("data/cloth.png").c_str(), &napW, &napH, &nap)) {
    napW = napH = 1;
    nap = {41, 158, 77};
  }
  std::vector<unsigned char> felt(static_cast<std::size_t>(kFeltTexW) * kFeltTexH * 3);
  const float full = lampLight(w / 2, l / 2, w / 2, l / 2, kLampHeight);
  for (int j = 0; j < kFeltTexH; ++j) {
    const float y = -kLightMargin + (j + 0.5f) * (l + 2 * kLightMargin) / kFeltTexH;
    const int ny = static_cast<int>(std::floor(y / kClothTile * napH)) % napH;
    for (int i = 0; i < kFeltTexW; ++i) {
      const float x = -kLightMargin + (i + 0.5f) * (w + 2 * kLightMargin) / kFeltTexW;
      const int nx = static_cast<int>(std::floor(x / kClothTile * napW)) % napW;
      // The cushions keep some of the lamps' light off the cloth along them.
      const float edge = std::min(std::min(x, w - x), std::min(y, l - y));
      const float v = (0.34f + 0.66f * lampLight(x, y, w / 2, l / 2, kLampHeight) / full) *
                      (0.82f + 0.18f * smooth(0, 3.5f, edge));
      const unsigned char* from = nap.data() + ((ny + napH) % napH * napW + (nx + napW) % napW) * 3;
      unsigned char* to = felt.data() + (static_cast<std::size_t>(j) * kFeltTexW + i) * 3;
      for (int c = 0; c < 3; ++c) to[c] = static_cast<unsigned char>(std::min(255.0f, from[c] * v + 0.5f));
    }
  }
  feltTexture = makeTexture(GL_RGB, kFeltTexW, kFeltTexH, felt, true);

  constexpr int kBlob = 32;
  std::vector<unsigned char> alpha(kBlob * kBlob);
  for (int j = 0; j < kBlob; ++j) {
    for (int i = 0; i < kBlob; ++i) {
      const float dx = (i + 0.5f) / kBlob * 2 - 1, dy = (j + 0.5f) / kBlob * 2 - 1;
      const float r2 = std::min(1.0f, dx * dx + dy * dy);
      alpha[j * kBlob + i] = static_cast<unsigned char>((1 - r2) * (1 - r2) * 255 + 0.5f);
    }
  }
  blob = makeTexture(GL_ALPHA, kBlob, kBlob, alpha);

  buildSurfaces(table);

  GLUquadric* quadric = gluNewQuadric();
  sphere = glGenLists(1);
  glNewList(sphere, GL_COMPILE);
  gluQuadricNormals(quadric, GLU_SMOOTH);
  gluQuadricTexture(quadric, GL_TRUE);
  gluSphere(quadric, kRadius, 36, 28);
  glEndList();
  gluDeleteQuadric(quadric);
}

void RealTableLook::buildSurfaces(const PoolTable& table) {
  const std::string path = DataFolder::find().locate("data/pooltable.obj");
  std::string error;
  ObjModel* model = glmTryReadOBJ(path.c_str(), &error);
  if (!model) return;
  // As the pool table fits and scales it; `at` gives a position in the felt's frame.
  glmFitUnit(model);
  glmScaleModel(model, static_cast<float>(table_measures::modelScale(table.tableWidth)));
  float size[3];
  glmExtents(model, size);
  const float cx = static_cast<float>(table_measures::kFeltCorner * table.tableWidth);
  const float cy = static_cast<float>(table_measures::kFeltCorner * table.tableLength);
  auto at = [&](uint32_t index, float out[3]) {
    const float* v = model->vertexArray + 3 * index;
    out[0] = v[0] * table_measures::kModelStretch + cx;
    out[1] = v[1] + cy;
    out[2] = v[2] - table.modelDrop;
  };
  const float w = feltWidth(table), l = feltLength(table);

  glmMakeFacetNormals(model);
  glmVertexNormals(model, 90);
  // Everything the model draws, group by group with its material, as the pool table's
  // list does, but the cloth (felt and cushions) with its nap and the lamps' light, and
  // the wood with its grain: one pass, no second layer over the model.
  modelList = glGenLists(1);
  glNewList(modelList, GL_COMPILE);
  glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_LIGHTING_BIT | GL_CURRENT_BIT);
  glDisable(GL_COLOR_MATERIAL);
  // The pool table stretches the model across: normals need their length back.
  glEnable(GL_NORMALIZE);
  const GLfloat white[] = {1, 1, 1, 1};
  float top = -1e9f;
  for (ObjGroup* group = model->groupList; group; group = group->next) {
    if (group->triangleCount == 0) continue;
    std::string name = group->name;
    if (!name.empty() && name[0] == ' ') name.erase(0, 1);
    const ObjMaterial& m = model->materialArray[group->materialIndex];
    const bool felt = name == "felt", cushion = name == "cushions";
    const bool grain = (name == "rails" || name == "apron") && wood;
    if (felt) {
      glDisable(GL_LIGHTING);
      glColor3f(1, 1, 1);
      glEnable(GL_TEXTURE_2D);
      glBindTexture(GL_TEXTURE_2D, feltTexture);
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    } else {
      glEnable(GL_LIGHTING);
      // The cushions' cloth is the felt's: white under the nap's own green.
      const bool napped = cushion && cloth;
      glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, napped ? white : m.ambientColor);
      glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, napped ? white : m.diffuseColor);
      glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, m.specularColor);
      glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, m.shininess);
      if (napped || grain) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, napped ? cloth : wood);
        if (napped) {
          glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        } else {
          // Twice the product: the grain's mid grey keeps the wood's lit colour.
          glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
          glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_MODULATE);
          glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE, 2);
        }
      }
    }
    glBegin(GL_TRIANGLES);
    for (uint32_t t = 0; t < group->triangleCount; ++t) {
      const ObjTriangle& tri = model->triangleArray[group->triangleIndices[t]];
      float p[3][3];
      for (int k = 0; k < 3; ++k) at(tri.vertexIndex[k], p[k]);
      const float mx = (p[0][0] + p[1][0] + p[2][0]) / 3, my = (p[0][1] + p[1][1] + p[2][1]) / 3;
      // The grain runs along each rail: up the table on the long rails, across at the ends.
      const bool across = (my < 0 || my > l) && mx > 0 && mx < w;
      for (int k = 0; k < 3; ++k) {
        const float* q = p[k];
        if (felt) {
          top = std::max(top, q[2]);
          glTexCoord2f((q[0] + kLightMargin) / (w + 2 * kLightMargin), (q[1] + kLightMargin) / (l + 2 * kLightMargin));
        } else if (grain) {
          const float along = across ? q[0] : q[1], side = (across ? q[1] : q[0]) + q[2];
          glTexCoord2f(side / kGrainAcross, along / kGrainTile);
        } else if (cushion) {
          glTexCoord2f((q[0] + q[2]) / kClothTile, (q[1] + q[2]) / kClothTile);
        }
        if (tri.normalIndex[k]) glNormal3fv(model->normalArray + 3 * tri.normalIndex[k]);
        glVertex3fv(model->vertexArray + 3 * tri.vertexIndex[k]);
      }
    }
    glEnd();
    glDisable(GL_TEXTURE_2D);
  }
  glPopAttrib();
  glEndList();
  if (top > -1e9f) clothZ = top;

  // The room stands on the floor the table's legs reach.
  const float bottom = -size[2] / 2 - table.modelDrop;
  glmFreeModel(model);
  buildRoom(bottom, w / 2, l / 2);
}

void RealTableLook::buildRoom(float floorZ, float mx, float my) {
  // Inches, in the felt's frame; the table's middle at (mx, my).
  constexpr float kHalfX = 150, kHalfY = 190, kHeight = 110;
  constexpr int kSteps = 24;
  const float ceiling = floorZ + kHeight;
  // Light the lamps throw on the floor, and the table's shadow right under it.
  auto floorLight = [&](float x, float y) {
    const float under = (1 - smooth(24, 34, std::fabs(x - mx))) * (1 - smooth(46, 56, std::fabs(y - my)));
    const float pool = lampLight(x, y, mx, my, kLampHeight - floorZ) /
                       lampLight(mx, my, mx, my, kLampHeight - floorZ);
    return (0.18f + 0.82f * pool) * (1 - 0.6f * under);
  };
  roomList = glGenLists(1);
  glNewList(roomList, GL_COMPILE);
  glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_CURRENT_BIT | GL_POLYGON_BIT);
  glDisable(GL_LIGHTING);
  // Every face turns inward and the rest are culled: a camera above the walls (the
  // top view of a tall window) looks in over them at the table.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // The floor: dark boards, lighter where the lamps reach (no picture: the floor fills
  // much of the window from above, and a plain one costs the renderer least).
  for (int j = 0; j < kSteps; ++j) {
    const float y0 = my - kHalfY + 2 * kHalfY * j / kSteps, y1 = my - kHalfY + 2 * kHalfY * (j + 1) / kSteps;
    glBegin(GL_QUAD_STRIP);
    for (int i = 0; i <= kSteps; ++i) {
      const float x = mx - kHalfX + 2 * kHalfX * i / kSteps;
      for (float y : {y1, y0}) {
        colour(0.31f, 0.18f, 0.1f, floorLight(x, y));
        glVertex3f(x, y, floorZ);
      }
    }
    glEnd();
  }
  // The walls: a dark wainscot below, dim plaster above, darker toward the ceiling.
  const float corners[5][2] = {{mx - kHalfX, my - kHalfY}, {mx + kHalfX, my - kHalfY}, {mx + kHalfX, my + kHalfY},
                               {mx - kHalfX, my + kHalfY}, {mx - kHalfX, my - kHalfY}};
  const float heights[] = {floorZ, floorZ + 34, floorZ + 36, floorZ + 60, ceiling};
  for (int side = 0; side < 4; ++side) {
    const float* a = corners[side];
    const float* b = corners[side + 1];
    for (int band = 0; band < 4; ++band) {
      glBegin(GL_QUAD_STRIP);
      for (int i = 0; i <= kSteps; ++i) {
        const float t = static_cast<float>(i) / kSteps;
        const float x = a[0] + (b[0] - a[0]) * t, y = a[1] + (b[1] - a[1]) * t;
        // Brighter across from the table, where the lamps' spill falls.
        const float spill = 0.55f + 0.45f * (1 - smooth(0, 1, std::fabs(t - 0.5f) * 2));
        for (int k = 0; k < 2; ++k) {
          const float z = heights[band + k];
          const float up = 1 - 0.6f * smooth(floorZ + 40, ceiling, z);
          if (band == 0) colour(0.16f, 0.085f, 0.045f, spill * up);
          else if (band == 1) colour(0.3f, 0.2f, 0.1f, spill * up);
          else colour(0.2f, 0.21f, 0.17f, spill * up);
          glVertex3f(x, y, z);
        }
      }
      glEnd();
    }
  }
  glColor3f(0.03f, 0.03f, 0.035f);
  glBegin(GL_QUADS);
  for (int k = 3; k >= 0; --k) glVertex3f(corners[k][0], corners[k][1], ceiling);
  glEnd();
  glPopAttrib();
  glEndList();
}

bool RealTableLook::drawModel(const PoolTable& table) {
  if (!active || !modelList || table.wireframe) return false;
  glCallList(modelList);
  return true;
}

void RealTableLook::drawShadows(const PoolTable& table, const std::vector<float>& x, const std::vector<float>& y) {
  if (!active || detail != HIGH || !blob) return;
  glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_CURRENT_BIT | GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT |
               GL_POLYGON_BIT);
  glDisable(GL_LIGHTING);
  glDisable(GL_CULL_FACE);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // Darkens what is there by the shadow's alpha; overlapping shadows darken further.
  glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, blob);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  const float z = clothZ + kShadowLift;
  const float w = feltWidth(table) / 2, l = feltLength(table) / 2;  // the middle, under the lamps
  auto quad = [z](float cx, float cy, float ux, float uy, float along, float across, float alpha) {
    glColor4f(0, 0, 0, alpha);
    const float vx = -uy, vy = ux;
    glTexCoord2f(0, 0);
    glVertex3f(cx - ux * along - vx * across, cy - uy * along - vy * across, z);
    glTexCoord2f(1, 0);
    glVertex3f(cx + ux * along - vx * across, cy + uy * along - vy * across, z);
    glTexCoord2f(1, 1);
    glVertex3f(cx + ux * along + vx * across, cy + uy * along + vy * across, z);
    glTexCoord2f(0, 1);
    glVertex3f(cx - ux * along + vx * across, cy - uy * along + vy * across, z);
  };
  glBegin(GL_QUADS);
  for (std::size_t i = 0; i < x.size(); ++i) {
    for (float along : {-kLampAlong, kLampAlong}) {
      // Where the lamp casts the ball's centre on the cloth, stretched away from it.
      const float lx = w, ly = l + along, lz = kLampHeight;
      const float centreZ = kRadius - clothZ;
      const float t = lz / (lz - centreZ);
      const float px = lx + (x[i] - lx) * t, py = ly + (y[i] - ly) * t;
      float ox = px - x[i], oy = py - y[i];
      const float reach = std::sqrt(ox * ox + oy * oy);
      if (reach > 1e-4f) {
        ox /= reach;
        oy /= reach;
      } else {
        ox = 1;
        oy = 0;
      }
      quad(px, py, ox, oy, kRadius * 1.55f + reach * 0.5f, kRadius * 1.45f, 0.42f);
    }
    // Where the ball meets the cloth, little light reaches at all.
    quad(x[i], y[i], 1, 0, kRadius * 0.95f, kRadius * 0.95f, 0.6f);
  }
  glEnd();
  glPopAttrib();
}

GLuint RealTableLook::ballList(GLuint coarse) const {
  if (!active || !sphere) return coarse;
  // The fine sphere only where its outline is large enough to show the coarse one's
  // corners: far balls cost the renderer's vertex work for nothing.
  GLfloat at[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, at);
  const float distance = std::sqrt(at[12] * at[12] + at[13] * at[13] + at[14] * at[14]);
  return kRadius * pixelsPerUnit > kFineBallPixels * distance ? sphere : coarse;
}

void RealTableLook::beginBalls() {
  if (!active) return;
  glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_LIGHTING_BIT | GL_CURRENT_BIT | GL_TRANSFORM_BIT);
  // High: a soft sheen from the lamps, the sharp highlights from the room's lamps in
  // the reflection. Low: the lamps' highlights alone, per vertex.
  const bool reflect = detail == HIGH && room;
  const GLfloat specular[] = {reflect ? 0.3f : 0.8f, reflect ? 0.3f : 0.8f, reflect ? 0.3f : 0.78f, 1};
  glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
  glMaterialf(GL_FRONT, GL_SHININESS, reflect ? 24.0f : 70.0f);
  GLfloat projection[16];
  GLint viewport[4];
  glGetFloatv(GL_PROJECTION_MATRIX, projection);
  glGetIntegerv(GL_VIEWPORT, viewport);
  pixelsPerUnit = projection[5] * viewport[3] / 2;
  glActiveTexture(GL_TEXTURE0);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  if (texture_set) {
    for (int n = 1; n <= 15; ++n) {
      texture_set->bind(GL_TEXTURE_2D, n);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
  }
  if (!reflect) return;
  // The reflection's directions come in the eye's frame; the texture matrix turns them
  // back into the felt's, where the room picture was made.
  GLfloat view[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, view);
  const GLfloat back[16] = {view[0], view[4], view[8], 0, view[1], view[5], view[9], 0,
                            view[2], view[6], view[10], 0, 0, 0, 0, 1};
  glActiveTexture(GL_TEXTURE1);
  glEnable(GL_TEXTURE_CUBE_MAP);
  glBindTexture(GL_TEXTURE_CUBE_MAP, room);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_ADD);
  for (GLenum coord : {GL_S, GL_T, GL_R}) glTexGeni(coord, GL_TEXTURE_GEN_MODE, GL_REFLECTION_MAP);
  glEnable(GL_TEXTURE_GEN_S);
  glEnable(GL_TEXTURE_GEN_T);
  glEnable(GL_TEXTURE_GEN_R);
  glMatrixMode(GL_TEXTURE);
  glLoadMatrixf(back);
  glMatrixMode(GL_MODELVIEW);
  glActiveTexture(GL_TEXTURE0);
}

void RealTableLook::endBalls() {
  if (!active) return;
  glActiveTexture(GL_TEXTURE1);
  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glActiveTexture(GL_TEXTURE0);
  // The pictures' sampling as the classic table has it.
  if (texture_set) {
    for (int n = 1; n <= 15; ++n) {
      texture_set->bind(GL_TEXTURE_2D, n);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    }
  }
  glPopAttrib();
}
