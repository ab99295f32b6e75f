// The real table's look, by pixels read back from game windows: the classic table
// draws the same in a multisampled window as in a plain one, even after the real
// table drew there; a ball's shadow darkens the cloth beside it at high graphics and
// not at low; multisampling gives a ball's outline colours between the ball's and the
// cloth's.
#include <GL/glu.h>
#include <gtest/gtest.h>
// After the test framework, whose names X's macros would take.
#include <GL/glx.h>
#include <X11/Xutil.h>
#undef None
#undef Bool
#undef Status

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "game/table_measures.h"
#include "physics/physics.h"
#include "shell/game_window.h"
#include "shell/real_table_controller.h"
#include "tests/support/gl_test.h"
#include "views/panel.h"
#include "views/real_table_view.h"
#include "views/table_view.h"
#include "views/texture_set.h"

namespace {

constexpr int kWidth = 600, kHeight = 512;
constexpr unsigned kPlain = GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH;
constexpr unsigned kCallbacks = CB_KEYBOARD | CB_MOUSE | CB_MOTION;

struct Rgb {
  int r, g, b;
};

// A game window with its own pictures (textures live in one window's context).
class Window {
 public:
  explicit Window(unsigned mode) {
    window = std::make_unique<GameWindow>("TORV - Zelbar v0.9", kWidth, kHeight, mode, kCallbacks);
    textures = std::make_unique<TextureSet>();
    texture_set = textures.get();
    textures->loadBalls();
    window->reshape(kWidth, kHeight);
    // Wholly on the screen, so that the X server can hand back all of it.
    glutPositionWindow(10, 10);
    zelbar_test::pumpEvents();
  }
  ~Window() { texture_set = nullptr; }

  // The whole window as the player sees it: drawn by display(), read from the X
  // server after the swap (where the samples are resolved for the screen).
  std::vector<unsigned char> shown() {
    glutSetWindow(window->id);
    texture_set = textures.get();
    window->display();
    glFinish();
    Display* display = glXGetCurrentDisplay();
    XSync(display, False);
    XImage* image = XGetImage(display, glXGetCurrentDrawable(), 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
    std::vector<unsigned char> pixels(kWidth * kHeight * 3);
    if (!image) return pixels;
    // Rows from the bottom, as glReadPixels gives them.
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const unsigned long p = XGetPixel(image, x, kHeight - 1 - y);
        unsigned char* to = pixels.data() + (static_cast<std::size_t>(y) * kWidth + x) * 3;
        to[0] = static_cast<unsigned char>((p & image->red_mask) >> 16);
        to[1] = static_cast<unsigned char>((p & image->green_mask) >> 8);
        to[2] = static_cast<unsigned char>(p & image->blue_mask);
      }
    }
    XDestroyImage(image);
    return pixels;
  }

  // The whole window as display() draws it, read before the swap.
  std::vector<unsigned char> screen() {
    glutSetWindow(window->id);
    texture_set = textures.get();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    for (Panel* panel : window->panels) panel->display();
    glDisable(GL_SCISSOR_TEST);
    std::vector<unsigned char> pixels(kWidth * kHeight * 3);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
  }

  RealTableController& real() { return *window->realTable(); }
  RealTableView& felt() { return real().felt(); }

  // The real table from above with the cue ball alone at (x, y), no cue stick.
  void cueBallAloneFromAbove(double x, double y) {
    window->useRealTable(1, 0);
    window->tableView()->showIntro(0);
    std::vector<physics::BallState> balls = physics::standardRack();
    for (physics::BallState& b : balls) b.motion = physics::Motion::kPocketed;
    balls[0].motion = physics::Motion::kStationary;
    balls[0].position = {x, y, 0};
    real().table.setBalls(balls);
    real().cue.shown = false;
    felt().camera.view = CameraRig::TOP;
    felt().camera.zoom = zoom;
  }
  double zoom = 1;

  // Where a point of the felt's frame (z from the balls' centres) lands in the last
  // frame, window pixels from the bottom left.
  void project(double x, double y, double z, int* px, int* py) {
    double wx = 0, wy = 0, wz = 0;
    const RealTableView& f = felt();
    ASSERT_TRUE(gluProject(x, y, z, f.pickModel, f.pickProjection, f.pickViewport, &wx, &wy, &wz));
    *px = static_cast<int>(std::lround(wx));
    *py = static_cast<int>(std::lround(wy));
  }

  std::unique_ptr<GameWindow> window;
  std::unique_ptr<TextureSet> textures;
};

bool multisampleOffered() {
  glutInitDisplayMode(kPlain | GLUT_MULTISAMPLE);
  return glutGet(GLUT_DISPLAY_MODE_POSSIBLE) != 0;
}

Rgb at(const std::vector<unsigned char>& screen, int x, int y) {
  const unsigned char* p = screen.data() + (static_cast<std::size_t>(y) * kWidth + x) * 3;
  return {p[0], p[1], p[2]};
}

int brightness(Rgb c) { return c.r + c.g + c.b; }

double distance(Rgb a, Rgb b) {
  return std::sqrt(static_cast<double>((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b)));
}

// The game's own art: the look is made of it (the table model's felt, the cloth, the
// room), and a box for a table would show little of it.
class RealTableLookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* before = std::getenv("ZELBAR_DATA");
    if (before) previous = before;
    had = before != nullptr;
    setenv("ZELBAR_DATA", ZELBAR_ART_DIR, 1);
    zelbar_test::initGlut();
  }
  void TearDown() override {
    if (had) setenv("ZELBAR_DATA", previous.c_str(), 1);
    else unsetenv("ZELBAR_DATA");
  }
  std::string previous;
  bool had = false;
};

TEST_F(RealTableLookTest, TheClassicTableDrawsTheSameInAMultisampledWindowAfterTheRealTable) {
  if (!multisampleOffered()) GTEST_SKIP() << "no multisampled window here";
  Window plain(kPlain);
  plain.window->useRealTable(1, 0);
  plain.window->useRealTable(0, 0);
  plain.window->keyboard(' ', 0, 0);  // the stick shown, the intro gone
  const std::vector<unsigned char> want = plain.screen();

  Window fine(kPlain | GLUT_MULTISAMPLE);
  GLint samples = 0;
  glutSetWindow(fine.window->id);
  glGetIntegerv(GL_SAMPLE_BUFFERS, &samples);
  ASSERT_EQ(samples, 1);
  fine.window->useRealTable(1, 0);
  fine.window->tableView()->showIntro(0);
  fine.felt().look.detail = RealTableLook::HIGH;
  fine.screen();  // the real table, with everything it turns on
  fine.window->useRealTable(0, 0);
  fine.window->keyboard(' ', 0, 0);
  EXPECT_TRUE(fine.screen() == want) << "the classic table's pixels changed";
}

// The cue ball alone, between the lamps and off the table's middle line: both lamps
// cast its shadow up the table, beyond its outline.
TEST_F(RealTableLookTest, AShadowDarkensTheClothBesideABallAtHighGraphicsOnly) {
  Window w(kPlain);
  const double x = 30, y = 60, r = table_measures::kBallRadius;
  for (RealTableLook::Detail detail : {RealTableLook::HIGH, RealTableLook::LOW}) {
    SCOPED_TRACE(detail == RealTableLook::HIGH ? "high" : "low");
    w.felt().look.detail = detail;
    w.cueBallAloneFromAbove(x, y);
    const std::vector<unsigned char> withBall = w.screen();
    int px = 0, py = 0, cx = 0, cy = 0;
    w.project(x, y + 1.4 * r, -r, &px, &py);
    w.project(x, y, 0, &cx, &cy);
    // Beside the ball: farther from its centre than its outline.
    int outline = 0;
    w.project(x + r, y, 0, &outline, &cy);
    ASSERT_GT(std::hypot(px - cx, py - cy), 1.2 * std::abs(outline - cx));
    // The same cloth with the ball elsewhere, far from this spot.
    w.cueBallAloneFromAbove(x - 15, y - 30);
    const std::vector<unsigned char> without = w.screen();
    const Rgb shaded = at(withBall, px, py), bare = at(without, px, py);
    if (detail == RealTableLook::HIGH) {
      EXPECT_LT(brightness(shaded), 0.8 * brightness(bare)) << "no shadow beside the ball";
    } else {
      EXPECT_EQ(brightness(shaded), brightness(bare)) << "a shadow at low graphics";
    }
  }
}

// The steepest step across the ball's outline along rows and columns that cross it,
// as a share of the change over the pixel either side of it: near 1 where one pixel is
// all ball and the next all cloth, less where pixels of intermediate colour share it.
double edgeSteepness(const std::vector<unsigned char>& screen, int cx, int cy, double radius) {
  std::vector<double> shares;
  for (int across = -static_cast<int>(radius / 2); across <= static_cast<int>(radius / 2); ++across) {
    const int edge = static_cast<int>(std::lround(std::sqrt(radius * radius - across * across)));
    for (int side : {-1, 1}) {
      for (bool rows : {true, false}) {
        auto pixel = [&](int k) {
          const int along = side * (edge + k);
          return rows ? at(screen, cx + along, cy + across) : at(screen, cx + across, cy + along);
        };
        double steepest = 0;
        int at = -3;
        for (int k = -3; k < 3; ++k) {
          const double step = distance(pixel(k), pixel(k + 1));
          if (step > steepest) {
            steepest = step;
            at = k;
          }
        }
        const double span = distance(pixel(at - 1), pixel(at + 2));
        if (span > 40) shares.push_back(steepest / span);
      }
    }
  }
  if (shares.empty()) return 0;
  std::sort(shares.begin(), shares.end());
  return shares[shares.size() / 2];
}

// Across the cue ball's outline: with multisampling its edge pixels take colours
// between the ball's and the cloth's, and the step from one to the other is shared out.
TEST_F(RealTableLookTest, MultisamplingGivesTheBallsOutlineIntermediateColours) {
  if (!multisampleOffered()) GTEST_SKIP() << "no multisampled window here";
  Window w(kPlain | GLUT_MULTISAMPLE);
  w.zoom = 0.4;  // the ball larger than in the whole table's view
  // Off the lamps' line and the table's middle, so no highlight sits at the outline.
  w.cueBallAloneFromAbove(14.3, 30.7);
  w.felt().look.detail = RealTableLook::HIGH;
  w.felt().look.antialias = false;
  const std::vector<unsigned char> aliased = w.shown();
  w.felt().look.antialias = true;
  const std::vector<unsigned char> smooth = w.shown();
  int cx = 0, cy = 0, ex = 0, ey = 0;
  w.project(14.3, 30.7, 0, &cx, &cy);
  w.project(14.3 + table_measures::kBallRadius, 30.7, 0, &ex, &ey);
  const double radius = std::hypot(ex - cx, ey - cy);
  ASSERT_GT(radius, 10);
  const double hard = edgeSteepness(aliased, cx, cy, radius), soft = edgeSteepness(smooth, cx, cy, radius);
  EXPECT_GT(hard, 0.6) << "the outline is no step without multisampling";
  // The ball's rim darkens toward the outline and its shadow lies round it, so the step
  // is never all of the change; it still shrinks by a tenth and more.
  EXPECT_LT(soft, 0.9 * hard) << "the outline is as steep with multisampling";
  int changed = 0;
  for (std::size_t i = 0; i < smooth.size(); ++i) changed += smooth[i] != aliased[i];
  EXPECT_GT(changed, 2 * M_PI * radius) << "multisampling changed next to nothing";
}

}  // namespace
