// art_view: renders the game's table model and ball pictures to PNG screenshots.
//
// Usage: art_view DATADIR OUTDIR
// Reads DATADIR/pooltable.obj through the model library and DATADIR/1.png ..
// 15.png, and draws them the way the game does: the same fitting, scaling and
// lowering of the model, smooth normals with a 90 degree crease, the table
// view's camera (tilt and turn) and headlight, the rack's ball positions and
// gluSphere balls with their pictures as decal textures. Writes
// table_start.png (the start-up camera), table_top.png, table_corner.png,
// table_below.png and balls.png (all fifteen balls, large) into OUTDIR,
// which is created when missing.
// Needs an X display; on a machine without one run it under scripts/with-xvfb.

#include <GL/glut.h>
#include <png.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "game/ball_rack.h"
#include "game/table_measures.h"
#include "model/model.h"

namespace {

const int kWidth = 600;   // the table view's size in the start-up window
const int kHeight = 486;
const double kTableWidth = table_measures::kTableWidth;
const double kTableLength = table_measures::kTableLength;
const float kBallRadius = static_cast<float>(table_measures::kBallRadius);

// Reads an 8-bit RGB or RGBA PNG into the bound 2D texture; false when it can't be read.
bool loadTexture(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  png_set_strip_alpha(png);
  png_set_strip_16(png);
  png_read_update_info(png, info);
  const int w = png_get_image_width(png, info);
  const int h = png_get_image_height(png, info);
  std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 3);
  std::vector<png_bytep> rows(h);
  for (int y = 0; y < h; ++y) rows[y] = &pixels[static_cast<size_t>(y) * w * 3];
  png_read_image(png, rows.data());
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, w, h, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  return true;
}

// Writes the back buffer's width x height pixels to an RGB PNG, top row first.
bool saveScreenshot(const std::string& path, int width, int height) {
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = height - 1; y >= 0; --y) png_write_row(png, &pixels[static_cast<size_t>(y) * width * 3]);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
  std::printf("wrote %s\n", path.c_str());
  return true;
}

// The table view's projection: the plane 400 units away shows 100 units from bottom to top.
void gameProjection(int width, int height) {
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  const double fovy = 2.0 * std::atan(50.0 / 400.0) * 180.0 / M_PI;
  gluPerspective(fovy, static_cast<double>(width) / height, 50.0, 1000.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(0.0f, 0.0f, -400.0f);
}

// Draws the table model list, the balls where the game's own rack puts them and the cue
// ball, as the game does.
void drawScene(unsigned modelList, float modelDrop, const BallRack& rack, const unsigned* textures,
               GLUquadric* sphere, int tilt, int turn) {
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  gameProjection(kWidth, kHeight);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glShadeModel(GL_SMOOTH);
  glEnable(GL_COLOR_MATERIAL);
  glPushMatrix();
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  const float headlight[4] = {0.0f, 0.0f, 1.0f, 0.0f};
  glLightfv(GL_LIGHT0, GL_POSITION, headlight);
  glTranslatef(0.0f, 0.0f, (85 - std::abs(tilt)) * 3.5f);
  glRotatef(static_cast<float>(tilt), 1.0f, 0.0f, 0.0f);
  glRotatef(static_cast<float>(turn), 0.0f, 1.0f, 0.0f);
  glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
  glPushMatrix();
  glTranslatef(0.0f, 0.0f, -modelDrop);
  glScalef(table_measures::kModelStretch, 1.0f, 1.0f);
  glCallList(modelList);
  glPopMatrix();
  glTranslatef(static_cast<float>(-table_measures::kFeltCorner * kTableWidth),
               static_cast<float>(-table_measures::kFeltCorner * kTableLength), kBallRadius);
  for (int n = 0; n < table_measures::kBallCount; ++n) {
    glPushMatrix();
    if (n > 0) {
      glEnable(GL_TEXTURE_2D);
      glBindTexture(GL_TEXTURE_2D, textures[n]);
    }
    glTranslatef(rack.balls[n].x, rack.balls[n].y, 0.0f);
    gluSphere(sphere, kBallRadius, 20, 16);
    glDisable(GL_TEXTURE_2D);
    glPopMatrix();
  }
  glDisable(GL_LIGHT0);
  glDisable(GL_LIGHTING);
  glPopMatrix();
}

// All fifteen balls, large, in two rows of views each: from the side and from above.
void drawBallSheet(const unsigned* textures, GLUquadric* sphere) {
  glClearColor(0.1f, 0.3f, 0.15f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  gameProjection(kWidth, kHeight);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glEnable(GL_TEXTURE_2D);
  for (int n = 1; n <= 15; ++n) {
    for (int view = 0; view < 2; ++view) {
      const int k = n - 1;
      glPushMatrix();
      glTranslatef(((k % 8) - 3.5f) * 14.5f, 36.0f - (k / 8) * 46.0f - view * 20.0f, 0.0f);
      glRotatef(view == 0 ? -75.0f : -30.0f, 1.0f, 0.0f, 0.0f);
      glScalef(5.5f, 5.5f, 5.5f);
      glBindTexture(GL_TEXTURE_2D, textures[n]);
      gluSphere(sphere, kBallRadius, 20, 16);
      glPopMatrix();
    }
  }
  glDisable(GL_TEXTURE_2D);
}

}  // namespace

int main(int argc, char** argv) {
  glutInit(&argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: art_view DATADIR OUTDIR\n");
    return 2;
  }
  const std::string data = argv[1];
  const std::string out = argv[2];
  std::error_code made;
  std::filesystem::create_directories(out, made);
  glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
  glutInitWindowSize(kWidth, kHeight);
  glutCreateWindow("art_view");

  // The pool table's preparation of its model.
  ObjModel* model = glmReadOBJ((data + "/pooltable.obj").c_str());
  glmFitUnit(model);
  glmScaleModel(model, static_cast<float>(table_measures::modelScale(kTableWidth)));
  float extents[3];
  glmExtents(model, extents);
  const float modelDrop = static_cast<float>(extents[2] / 2.0 - 2.25 + 0.6);
  glmMakeFacetNormals(model);
  glmVertexNormals(model, 90.0f);
  const unsigned modelList = glmCompileList(model, MODEL_SMOOTH | MODEL_MATERIAL);
  std::printf("model: %u positions, %u triangles, %u groups; size %g x %g x %g; drop %g\n",
              model->vertexCount, model->triangleCount, model->groupCount, extents[0], extents[1],
              extents[2], modelDrop);
  glmFreeModel(model);

  unsigned textures[16];
  glGenTextures(16, textures);
  for (int n = 1; n <= 15; ++n) {
    glBindTexture(GL_TEXTURE_2D, textures[n]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    if (!loadTexture(data + "/" + std::to_string(n) + ".png")) {
      std::fprintf(stderr, "art_view: can't read %s/%d.png\n", data.c_str(), n);
      return 1;
    }
  }
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
  glMaterialf(GL_FRONT, GL_SHININESS, 5.0f);
  GLUquadric* sphere = gluNewQuadric();
  gluQuadricNormals(sphere, GLU_SMOOTH);
  gluQuadricTexture(sphere, GL_TRUE);

  // The game's own rack on the felt of the standard table, as the pool table builds it.
  const BallRack rack(0, 0, static_cast<float>(kTableWidth * table_measures::kFeltShare),
                      static_cast<float>(kTableLength * table_measures::kFeltShare));

  struct View {
    const char* name;
    int tilt;
    int turn;
  };
  const View views[] = {{"table_start", 15, 0}, {"table_top", 90, 0}, {"table_corner", 40, 35},
                        {"table_below", -18, 30}};
  bool ok = true;
  for (const View& v : views) {
    drawScene(modelList, modelDrop, rack, textures, sphere, v.tilt, v.turn);
    glFinish();
    ok = saveScreenshot(out + "/" + v.name + ".png", kWidth, kHeight) && ok;
  }
  drawBallSheet(textures, sphere);
  glFinish();
  ok = saveScreenshot(out + "/balls.png", kWidth, kHeight) && ok;
  gluDeleteQuadric(sphere);
  return ok ? 0 : 1;
}
