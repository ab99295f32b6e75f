// art_view: renders the game's table model and ball pictures to PNG screenshots.
//
// Usage: art_view DATADIR OUTDIR
// Draws through the game's own code: the table view (camera, headlight) with its pool
// table (the model read from DATADIR/pooltable.obj and prepared as the game does, the
// rack, the balls with the pictures DATADIR/1.png .. 15.png of the game's texture set).
// Writes table_start.png (the start-up camera), table_top.png, table_corner.png,
// table_below.png and balls.png (all fifteen balls, large) into OUTDIR, which is
// created when missing.
// Needs an X display; on a machine without one run it under scripts/with-xvfb.

#include <GL/glu.h>
#include <GL/glut.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/table_measures.h"
#include "views/table_view.h"
#include "views/texture_set.h"

namespace {

const char kUsage[] =
    "usage: art_view DATADIR OUTDIR\n"
    "Renders the table model and ball pictures of the folder DATADIR as the game draws them\n"
    "and writes table_start.png, table_top.png, table_corner.png, table_below.png and\n"
    "balls.png into the folder OUTDIR, made when missing. Needs an X display (on a machine\n"
    "without one, run it under scripts/with-xvfb).\n";

const int kWidth = 600;   // the table view's size in the start-up window
const int kHeight = 486;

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

// All fifteen balls, large, in two rows of views each: from the side and from above,
// with the game's pictures, in the table view's projection.
void drawBallSheet(TableView& view) {
  glClearColor(0.1f, 0.3f, 0.15f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  view.project();
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
  glEnable(GL_TEXTURE_2D);
  GLUquadric* sphere = gluNewQuadric();
  gluQuadricNormals(sphere, GLU_SMOOTH);
  gluQuadricTexture(sphere, GL_TRUE);
  for (int n = 1; n <= 15; ++n) {
    for (int side = 0; side < 2; ++side) {
      const int k = n - 1;
      glPushMatrix();
      glTranslatef(((k % 8) - 3.5f) * 14.5f, 36.0f - (k / 8) * 46.0f - side * 20.0f, 0.0f);
      glRotatef(side == 0 ? -75.0f : -30.0f, 1.0f, 0.0f, 0.0f);
      glScalef(5.5f, 5.5f, 5.5f);
      texture_set->bind(GL_TEXTURE_2D, n);
      gluSphere(sphere, table_measures::kBallRadius, 20, 16);
      glPopMatrix();
    }
  }
  gluDeleteQuadric(sphere);
  glDisable(GL_TEXTURE_2D);
}

}  // namespace

int main(int argc, char** argv) {
  // Answered before GLUT starts, which would want a display for --help too. Every
  // other argument names a folder, so one that starts with '-' is a mistaken option,
  // never a folder to make.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      std::fputs(kUsage, stdout);
      return std::fflush(stdout) == 0 ? 0 : 1;
    }
  }
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] == '-') {
      std::fprintf(stderr, "art_view: unknown option \"%s\"\n%s", argv[i], kUsage);
      return 2;
    }
  }
  if (argc != 3) {
    std::fprintf(stderr, "art_view: want DATADIR and OUTDIR\n%s", kUsage);
    return 2;
  }
  glutInit(&argc, argv);
  const std::string out = argv[2];
  std::error_code made;
  std::filesystem::create_directories(out, made);
  // The game finds its art through ZELBAR_DATA first.
  setenv("ZELBAR_DATA", argv[1], 1);
  glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
  glutInitWindowSize(kWidth, kHeight);
  glutCreateWindow("art_view");

  TextureSet textures;
  textures.loadBalls();
  texture_set = &textures;
  TableView view(0, 0, kWidth, kHeight);
  view.resize(0, 0, kWidth, kHeight);
  view.showIntro(0);

  struct Camera {
    const char* name;
    int tilt;  // degrees, as the player sets it
    int turn;
  };
  const Camera cameras[] = {{"table_start", 15, 0}, {"table_top", 90, 0}, {"table_corner", 40, 35},
                            {"table_below", -18, 30}};
  bool ok = true;
  for (const Camera& c : cameras) {
    view.tiltBy(c.tilt - view.tilt);
    view.turnBy(c.turn - view.turn);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    view.display();
    glFinish();
    ok = saveScreenshot(out + "/" + c.name + ".png", kWidth, kHeight) && ok;
  }
  drawBallSheet(view);
  glFinish();
  ok = saveScreenshot(out + "/balls.png", kWidth, kHeight) && ok;
  texture_set = nullptr;
  return ok ? 0 : 1;
}
