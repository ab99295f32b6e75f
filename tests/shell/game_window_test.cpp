// The game window in-process on a real GLUT window: layout, keys and modes, the menu,
// drags in the three modes, the shot loop and its statistics line; the real table's
// switch, spin keys and shots shown frame by frame from the idle callback.
#include "shell/game_window.h"

#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <thread>
#include <string>
#include <vector>

#include "game/ball_rack.h"
#include "game/pool_table.h"
#include "play/cue.h"
#include "play/aim_guide.h"
#include "play/real_table.h"
#include "shell/real_table_controller.h"
#include "views/real_table_view.h"
#include "physics/physics.h"
#include "tests/support/gl_test.h"
#include "tests/support/scoped_data_dir.h"
#include "tests/support/temp_dir.h"
#include "views/panel.h"
#include "views/status_bar.h"
#include "views/table_view.h"
#include "views/texture_set.h"

namespace {

constexpr unsigned kMode = GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH;
constexpr unsigned kCallbacks = CB_KEYBOARD | CB_MOUSE | CB_MOTION;

class GameWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zelbar_test::initGlut();
    window = new GameWindow("TORV - Zelbar v0.9", 600, 512, kMode, kCallbacks);
    textures = new TextureSet();
    texture_set = textures;
    window->reshape(600, 512);
  }
  void TearDown() override {
    texture_set = nullptr;
    delete textures;
    delete window;
  }
  TableView* view() { return window->tableView(); }
  PoolTable* table() { return view()->table; }
  std::string stats() {
    testing::internal::CaptureStdout();
    window->idle();
    return testing::internal::GetCapturedStdout();
  }

  zelbar_test::ScopedDataDir data;
  GameWindow* window = nullptr;
  TextureSet* textures = nullptr;
};

TEST_F(GameWindowTest, ConstructionLaysOutBothPanelsAndGreets) {
  EXPECT_EQ(window_registry[window->id], window);
  EXPECT_STREQ(window->statusBar()->message, "Welcome .. ");
  EXPECT_EQ(view()->statusBar, window->statusBar());
  EXPECT_EQ(window->panels[0]->vH, 486);
  EXPECT_EQ(window->panels[1]->vY, 486);
  EXPECT_EQ(window->busy + window->mouseDown + window->stickMode + window->hitMode + window->frames, 0);
}

TEST_F(GameWindowTest, ReshapeGivesTheTableTheLowerPartAndTheBarTheTopStrip) {
  window->reshape(300, 200);
  Panel* t = window->panels[0];
  Panel* s = window->panels[1];
  EXPECT_EQ((std::vector<int>{t->vX, t->vY, t->vW, t->vH}), (std::vector<int>{0, 0, 300, 174}));
  EXPECT_EQ((std::vector<int>{s->vX, s->vY, s->vW, s->vH}), (std::vector<int>{0, 174, 300, 26}));
}

struct ModeCase {
  const char* keys;
  int stickMode, hitMode;
};

class Modes : public GameWindowTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(Modes, SpaceAndOneMoveBetweenTableStickAndHit) {
  const ModeCase& c = GetParam();
  view()->showHelp(1);
  for (const char* k = c.keys; *k; ++k) window->keyboard(static_cast<unsigned char>(*k), 0, 0);
  EXPECT_EQ(window->stickMode, c.stickMode) << c.keys;
  EXPECT_EQ(window->hitMode, c.hitMode) << c.keys;
  EXPECT_EQ(table()->stickShown, c.stickMode) << c.keys;
  EXPECT_EQ(view()->introShown, 0);
  EXPECT_EQ(view()->helpShown, 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, Modes,
                         ::testing::Values(ModeCase{" ", 1, 0}, ModeCase{"  ", 0, 0},
                                           ModeCase{"1", 1, 1}, ModeCase{" 1", 1, 1},
                                           ModeCase{"11", 1, 0}, ModeCase{"1 ", 0, 0}));

TEST_F(GameWindowTest, OneSaysReadyToHitEitherWay) {
  for (int i = 0; i < 2; ++i) {
    window->setStatus("x");
    window->keyboard('1', 0, 0);
    EXPECT_STREQ(window->statusBar()->message, "Ready to hit:");
  }
}

TEST_F(GameWindowTest, MenuCommandsToggleTheirFlags) {
  struct Case {
    int code;
    int TableView::*flag;
  } cases[] = {{3, &TableView::helpShown}, {4, &TableView::introShown},
               {5, &TableView::wireframe}, {6, &TableView::textured}};
  for (auto c : cases) {
    int before = view()->*c.flag;
    window->menu(c.code);
    EXPECT_EQ(view()->*c.flag, !before) << "code " << c.code;
    window->menu(c.code);
    EXPECT_EQ(view()->*c.flag, before) << "code " << c.code;
  }
  // Keys select the same commands; upper case and unknown codes do nothing.
  window->keyboard('h', 0, 0);
  EXPECT_EQ(view()->helpShown, 1);
  window->keyboard('H', 0, 0);
  window->keyboard('Q', 0, 0);
  window->menu(7);
  EXPECT_EQ(view()->helpShown, 1);
  window->keyboard('w', 0, 0);
  EXPECT_EQ(table()->wireframe, 1);
  window->keyboard('t', 0, 0);
  EXPECT_EQ(table()->textured, 0);
  window->keyboard('i', 0, 0);
  EXPECT_EQ(view()->introShown, 0);
}

TEST_F(GameWindowTest, QuitExitsWithStatusOne) {
  // A forked child would inherit the renderer's threads mid-flight; start afresh instead.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(window->menu(9), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(window->keyboard('q', 0, 0), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(window->keyboard(27, 0, 0), ::testing::ExitedWithCode(1), "");
}

TEST_F(GameWindowTest, PressAndReleaseOnlyTrackThePointer) {
  window->mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, 40, 50);
  EXPECT_EQ(window->mouseDown, 1);
  EXPECT_EQ(window->lastX, 40);
  EXPECT_EQ(window->lastY, 50);
  window->mouse(GLUT_LEFT_BUTTON, GLUT_UP, 41, 52);
  EXPECT_EQ(window->mouseDown, 0);
  EXPECT_EQ(view()->tilt, 15);
  EXPECT_EQ(view()->turn, 0);
  // Other buttons are not ours, and a drag without the left button does nothing.
  window->mouse(GLUT_MIDDLE_BUTTON, GLUT_DOWN, 10, 10);
  window->motion(30, 5);
  EXPECT_EQ(view()->tilt, 15);
  EXPECT_EQ(view()->turn, 0);
}

TEST_F(GameWindowTest, DragsTumbleTheCameraInTableAndStickMode) {
  for (const char* keys : {"", " "}) {
    for (const char* k = keys; *k; ++k) window->keyboard(*k, 0, 0);
    view()->tilt = 15;
    view()->turn = 0;
    window->mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, 100, 100);
    window->motion(110, 95);  // right 10, up 5
    window->motion(105, 95);
    EXPECT_EQ(view()->tilt, 20) << "mode keys '" << keys << "'";
    EXPECT_EQ(view()->turn, 5);
    EXPECT_EQ(window->lastX, 105);
    window->mouse(GLUT_LEFT_BUTTON, GLUT_UP, 105, 95);
  }
}

TEST_F(GameWindowTest, HitModeTurnsAndPushesTheStickWithoutStrikingByHalves) {
  window->keyboard('1', 0, 0);
  window->mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, 100, 100);
  window->motion(130, 100);  // horizontal only: turns, never strikes
  EXPECT_EQ(table()->stickAngle, 30.0f);
  EXPECT_EQ(table()->stickDistance, -0.5f);
  window->motion(130, 110);  // pulls back: pushes, never turns
  EXPECT_EQ(table()->stickAngle, 30.0f);
  EXPECT_EQ(table()->stickDistance, -3.0f);
  EXPECT_EQ(window->frames, 0);
  EXPECT_EQ(view()->tilt, 15);
}

TEST_F(GameWindowTest, AStrikingDragPlaysTheShotOutThenTurnsTheStick) {
  window->keyboard('1', 0, 0);
  window->mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, 100, 100);
  window->motion(107, 92);  // up 8: strikes with speed 8, then turns by 7
  EXPECT_GT(window->frames, 1);
  EXPECT_EQ(window->busy, 0);
  EXPECT_EQ(window->hitMode, 0);
  EXPECT_EQ(window->stickMode, 0);
  EXPECT_EQ(window->mouseDown, 0);
  EXPECT_EQ(table()->stickShown, 0);
  EXPECT_EQ(table()->stickAngle, 7.0f);
  EXPECT_STREQ(window->statusBar()->message, "Ready to hit:");
  std::string line = stats();
  std::smatch m;
  ASSERT_TRUE(std::regex_match(line, m, std::regex(R"(F: (\d+) T: (\S+) fps: (\S+)\n)"))) << line;
  EXPECT_EQ(std::stoi(m[1]), window->frames);
}

TEST_F(GameWindowTest, StatisticsWaitWhileBusyAndAverageOverAllShots) {
  window->busy = 1;
  EXPECT_EQ(stats(), "");
  window->busy = 0;
  window->keyboard('a', 0, 0);  // re-rack and the shot loop
  EXPECT_GE(window->frames, 1);
  int framesAfterFirst = window->frames;
  std::string first = stats();
  EXPECT_EQ(first.rfind("F: " + std::to_string(framesAfterFirst) + " T: ", 0), 0u) << first;
  window->menu(0);
  std::string second = stats();
  EXPECT_EQ(second.rfind("F: " + std::to_string(window->frames) + " T: ", 0), 0u) << second;
  EXPECT_GT(window->frames, framesAfterFirst);
}

class RealTableWindow : public GameWindowTest {
 protected:
  // A stroke at `speed` on the real table: the power set, then Enter. On the classic
  // table, whose gesture is the push, a push of speed / 7.5 pixels.
  void strike(double speed) {
    if (!window->realTable()->active()) {
      window->keyboard('1', 0, 0);
      window->mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, 100, 300);
      window->motion(100, 300 - static_cast<int>(speed / 7.5));
      return;
    }
    window->realTable()->cue.pull = std::sqrt(speed / Cue::kMaxSpeed);
    window->keyboard(13, 0, 0);
  }
  // Turns the real table's aim by `degrees` with a sideways drag.
  void aim(double degrees) {
    window->mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, 300, 300);
    window->motion(300 - static_cast<int>(std::lround(degrees / RealTableController::kAimPerPixel)), 300);
    window->mouse(GLUT_LEFT_BUTTON, GLUT_UP, 300, 300);
  }
  // Draws the shot's frames from the idle callback, moving the shot's clock on by
  // stepMs milliseconds before each, until the shot is over. Returns the frames drawn.
  int playOut(int stepMs) {
    int drawn = 0;
    while (window->realShot) {
      window->startTime -= stepMs;
      window->idle();
      if (++drawn > 10000) {
        ADD_FAILURE() << "the shot never ends";
        break;
      }
    }
    return drawn;
  }
  Ball& ball(int n) { return table()->rack->balls[n]; }
  RealTableController* real() { return window->realTable(); }
  // Where the real table shows ball n, as the view draws it.
  const physics::BallState& shown(int n) { return real()->table.shown()[n]; }
  float shownX(int n) { return static_cast<float>(shown(n).position.x); }
  float shownY(int n) { return static_cast<float>(shown(n).position.y); }
  bool onTable(int n) { return shown(n).motion != physics::Motion::kPocketed; }
};

TEST_F(RealTableWindow, XSwitchesTablesAtRestAndSaysWhichIsInPlay) {
  window->keyboard('x', 0, 0);
  EXPECT_TRUE(real()->active());
  EXPECT_STREQ(window->statusBar()->message, "Real table");
  EXPECT_EQ(window->statusBar()->tipShown, 1);
  EXPECT_EQ(view()->introShown, 0);
  for (const physics::BallState& b : physics::standardRack()) {
    EXPECT_EQ(shownX(b.number), static_cast<float>(b.position.x)) << b.number;
    EXPECT_EQ(shownY(b.number), static_cast<float>(b.position.y)) << b.number;
  }
  // Not while a shot is being shown.
  strike(75);
  ASSERT_EQ(window->realShot, 1);
  window->keyboard('x', 0, 0);
  EXPECT_TRUE(real()->active());
  playOut(500);
  window->keyboard('x', 0, 0);
  EXPECT_FALSE(real()->active());
  EXPECT_STREQ(window->statusBar()->message, "Classic table");
  EXPECT_EQ(window->statusBar()->tipShown, 0);
  // The classic rack, every ball back on the table.
  EXPECT_EQ(ball(0).x, 21.5175f);
  EXPECT_EQ(ball(0).y, 21.79875f);
  EXPECT_EQ(ball(1).y, 65.39625f);
  for (int n = 0; n < 16; ++n) EXPECT_EQ(ball(n).isOnTable(), 1) << n;
}

TEST_F(RealTableWindow, AStrokeRollsOverManyFramesAndEndsAtTheSimulatorsFinalStates) {
  window->useRealTable(1, 1);
  // A new rack aims straight up the table at the apex ball.
  const physics::Stroke stroke = real()->cue.stroke(300);
  EXPECT_EQ(stroke.aimX, std::cos(M_PI / 2));
  physics::Shot want = physics::Simulator().play(physics::standardRack(), stroke);

  strike(300);
  EXPECT_EQ(window->realShot, 1);
  EXPECT_EQ(window->frames, 1);
  EXPECT_STREQ(window->statusBar()->message, "Busy..");
  // The window answers during the shot: a menu command leaves the frames coming, and
  // no stroke is struck again.
  window->menu(5);
  EXPECT_EQ(window->realShot, 1);
  window->keyboard(13, 0, 0);
  window->mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, 100, 300);
  window->motion(100, 260);
  EXPECT_EQ(window->realShot, 1);
  EXPECT_EQ(window->frames, 1);

  // Frames a tenth of a second apart: the cue ball first runs up the table.
  window->startTime -= 100;
  window->idle();
  const float cueAfterOne = shownY(0);
  EXPECT_GT(cueAfterOne, static_cast<float>(physics::kHeadSpotY) + 10);
  // At least a tenth of a second on (the clock runs on while the frame is drawn).
  EXPECT_GE(cueAfterOne, static_cast<float>(want.statesAt(0.1).at(0).position.y));
  const int drawn = playOut(100);
  EXPECT_GT(drawn, 10);
  EXPECT_GE(want.duration(), 0.1 * drawn - 0.2);

  int pocketed = 0;
  for (const physics::BallState& b : want.finalStates()) {
    SCOPED_TRACE(b.number);
    if (b.motion == physics::Motion::kPocketed) {
      ++pocketed;
      if (b.number == 0) continue;
      EXPECT_FALSE(onTable(b.number));
      // After the re-rack that switching makes, the row shows the balls pocketed since.
      EXPECT_EQ(window->statusBar()->ballShown[b.number - 1], 1);
      continue;
    }
    EXPECT_TRUE(onTable(b.number));
    EXPECT_EQ(shownX(b.number), static_cast<float>(b.position.x));
    EXPECT_EQ(shownY(b.number), static_cast<float>(b.position.y));
  }
  EXPECT_GT(pocketed, 0) << "a break that pockets nothing shows no pocketing";
  EXPECT_STREQ(window->statusBar()->message, "Ready to hit:");
  std::string line = stats();
  EXPECT_EQ(line.rfind("F: " + std::to_string(window->frames) + " T: ", 0), 0u) << line;
}

TEST_F(RealTableWindow, ArrowKeysMoveTheTipOnTheRealTableOnly) {
  window->keyboard('1', 0, 0);
  window->special(GLUT_KEY_UP, 0, 0);
  EXPECT_EQ(real()->cue.tipHeight, 0) << "the classic table has no spin";
  window->keyboard('1', 0, 0);
  window->useRealTable(1, 1);
  struct Case {
    int key, times, side, height;
  } cases[] = {{GLUT_KEY_UP, 3, 0, 3},   {GLUT_KEY_UP, 4, 0, 5},   {GLUT_KEY_LEFT, 2, -2, 5},
               {GLUT_KEY_DOWN, 12, -2, -5}, {GLUT_KEY_RIGHT, 9, 5, -5}, {GLUT_KEY_F1, 1, 5, -5}};
  for (const Case& c : cases) {
    for (int i = 0; i < c.times; ++i) window->special(c.key, 0, 0);
    EXPECT_EQ(real()->cue.tipSide, c.side) << c.key;
    EXPECT_EQ(real()->cue.tipHeight, c.height) << c.key;
    EXPECT_EQ(window->statusBar()->tipSide, static_cast<float>(c.side / 10.0));
    EXPECT_EQ(window->statusBar()->tipHeight, static_cast<float>(c.height / 10.0));
  }
  // The stroke takes the spin and the tip goes back to the centre.
  strike(75);
  EXPECT_EQ(window->realShot, 1);
  ASSERT_NE(real()->table.shot(), nullptr);
  const physics::BallState cue = real()->table.shot()->statesAfter(0).at(0);
  EXPECT_GT(std::fabs(cue.spin.z), 0) << "right english spins the cue ball about the vertical";
  playOut(1000);
  EXPECT_EQ(real()->cue.tipSide, 0);
  EXPECT_EQ(window->statusBar()->tipHeight, 0.0f);
}

TEST(StatisticsLine, SixSignificantDigitsInGeneralNotation) {
  EXPECT_EQ(GameWindow::statisticsLine(12, 0.203), "F: 12 T: 0.203 fps: 59.1133\n");
  EXPECT_EQ(GameWindow::statisticsLine(1234, 56.789), "F: 1234 T: 56.789 fps: 21.7296\n");
  // A one-pass shot inside one clock tick: the rate is a division by zero.
  EXPECT_EQ(GameWindow::statisticsLine(1, 0.0), "F: 1 T: 0 fps: inf\n");
}

}  // namespace

// The games and aids of the real table, through the window.
class RealGameWindow : public RealTableWindow {
 protected:
  void SetUp() override {
    RealTableWindow::SetUp();
    window->useRealTable(1, 1);
  }
  // The whole window's pixels: drawn as display() draws them, read before the swap.
  std::vector<unsigned char> screen() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    for (Panel* panel : window->panels) panel->display();
    glDisable(GL_SCISSOR_TEST);
    std::vector<unsigned char> pixels(600 * 512 * 3);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, 600, 512, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
  }

};

TEST_F(RealGameWindow, TwoPlayerShowsPlayerOneAndTheTurnPassesAfterAMiss) {
  window->menu(2);
  playOut(100);
  EXPECT_STREQ(window->statusBar()->message, "Player 1 (open table) - to break");
  // Across the table, away from the rack: no ball is hit.
  real()->cue.angle = 0;
  aim(90);
  strike(75);
  ASSERT_EQ(window->realShot, 1);
  playOut(200);
  EXPECT_STREQ(window->statusBar()->message,
               "Player 2 (open table) - ball in hand: no ball hit");
  // Ball in hand: a press on the cue ball drags it, not the aim.
  const physics::BallState cue = real()->table.balls()[0];
  const RealTableView& felt = real()->felt();
  double wx = 0, wy = 0, wz = 0;
  ASSERT_TRUE(gluProject(cue.position.x, cue.position.y, 0, felt.pickModel, felt.pickProjection,
                         felt.pickViewport, &wx, &wy, &wz));
  const int x = static_cast<int>(wx), y = 511 - static_cast<int>(wy);
  const double angle = real()->cue.angle;
  window->mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, x, y);
  window->motion(x + 30, y - 20);
  window->mouse(GLUT_LEFT_BUTTON, GLUT_UP, x + 30, y - 20);
  EXPECT_EQ(real()->cue.angle, angle);
  EXPECT_GT(std::hypot(real()->table.balls()[0].position.x - cue.position.x,
                       real()->table.balls()[0].position.y - cue.position.y),
            2.0);
}

TEST_F(RealGameWindow, UndoAfterAStrokeGivesTheSameScreenAsBeforeIt) {
  window->setStatus("Ready to hit:");
  const std::vector<unsigned char> before = screen();
  strike(300);
  playOut(200);
  ASSERT_NE(screen(), before) << "the break moved nothing";
  window->keyboard('u', 0, 0);
  EXPECT_EQ(screen(), before);
}

TEST_F(RealGameWindow, ReplayDrawsTheShotMovingAgainAndEndsWhereItEnded) {
  strike(150);
  playOut(200);
  std::vector<float> ended;
  for (int n = 0; n < 16; ++n) ended.push_back(shownY(n));
  const physics::Shot shot = *real()->table.lastShot();
  window->keyboard('r', 0, 0);
  ASSERT_EQ(window->realShot, 1);
  window->startTime -= 150;
  window->idle();
  // Mid-shot the cue ball is on its way up the table, neither at the start nor the end.
  EXPECT_GT(shownY(0), static_cast<float>(physics::kHeadSpotY) + 1);
  EXPECT_NE(shownY(0), ended[0]);
  EXPECT_GE(shownY(0), static_cast<float>(shot.statesAt(0.15).at(0).position.y));
  playOut(200);
  for (int n = 0; n < 16; ++n) EXPECT_EQ(shownY(n), ended[n]) << n;
}

TEST_F(RealGameWindow, TheAimGuideIsDrawnWhenOnAndNotWhenOff) {
  window->setStatus("Ready to hit:");
  const std::vector<unsigned char> plain = screen();
  window->keyboard('g', 0, 0);
  EXPECT_STREQ(window->statusBar()->message, "Aim guide on");
  window->setStatus("Ready to hit:");
  const std::vector<unsigned char> guided = screen();
  window->keyboard('g', 0, 0);
  window->setStatus("Ready to hit:");
  EXPECT_EQ(screen(), plain);
  // The guide's white line runs up the table from the cue ball to the rack.
  int differing = 0;
  for (std::size_t i = 0; i < plain.size(); i += 3) {
    if (plain[i] != guided[i] || plain[i + 1] != guided[i + 1]) ++differing;
  }
  EXPECT_GT(differing, 100);
}

// One object ball alone with the cue ball, in free play or in a game from the menu.
class RealGuideWindow : public RealGameWindow {
 protected:
  void setTable(const physics::Vec3& object, int number) {
    std::vector<physics::BallState> balls = physics::standardRack();
    for (physics::BallState& b : balls) {
      if (b.number != 0) b.motion = physics::Motion::kPocketed;
    }
    balls[0].position = {22.08, 22.08, 0};
    balls[number].position = object;
    balls[number].motion = physics::Motion::kStationary;
    real()->table.setBalls(balls);
  }
  // Where a point at the balls' centres lands in the window, origin bottom left.
  bool pixelOf(const physics::Vec3& p, int* x, int* y) {
    const RealTableView& felt = real()->felt();
    double wx = 0, wy = 0, wz = 0;
    if (!gluProject(p.x, p.y, 0, felt.pickModel, felt.pickProjection, felt.pickViewport, &wx, &wy, &wz)) {
      return false;
    }
    *x = static_cast<int>(std::lround(wx));
    *y = static_cast<int>(std::lround(wy));
    return *x >= 2 && *x < 598 && *y >= 2 && *y < 484;
  }
  // Whether a pixel within two of (x, y) passes `test` on (red, green, blue).
  template <typename Test>
  static bool near(const std::vector<unsigned char>& pixels, int x, int y, Test test) {
    for (int dy = -2; dy <= 2; ++dy) {
      for (int dx = -2; dx <= 2; ++dx) {
        const unsigned char* p = &pixels[((y + dy) * 600 + x + dx) * 3];
        if (test(p[0], p[1], p[2])) return true;
      }
    }
    return false;
  }
  // The pixels within `radii` ball radii of p's image and above its centre's by half
  // that (the upper half of a ball: the test table's top lies at the balls' centres),
  // as (x, y) pairs.
  std::vector<std::pair<int, int>> disc(const physics::Vec3& p, double radii) {
    int cx = 0, cy = 0, ex = 0, ey = 0;
    std::vector<std::pair<int, int>> out;
    if (!pixelOf(p, &cx, &cy) || !pixelOf({p.x + radii * 1.125, p.y, 0}, &ex, &ey)) return out;
    const double r = std::hypot(ex - cx, ey - cy);
    for (int y = cy + static_cast<int>(r / 2); y <= cy + r; ++y) {
      for (int x = cx - static_cast<int>(r); x <= cx + r; ++x) {
        if (std::hypot(x - cx, y - cy) <= r) out.emplace_back(x, y);
      }
    }
    return out;
  }
};

TEST_F(RealGuideWindow, TheGuideDrawsTheCueBallsWayOnPastTheContactAndAGhostBall) {
  // A half-ball cut to the right: the cue ball leaves the contact to the left.
  setTable({22.08 + 1.125, 40, 0}, 1);
  window->keyboard('1', 0, 0);
  const std::vector<unsigned char> plain = screen();
  window->keyboard('g', 0, 0);
  const std::vector<unsigned char> guided = screen();
  const AimGuide& guide = real()->felt().guide();
  ASSERT_TRUE(guide.contact);
  ASSERT_EQ(guide.pathEnd, AimGuide::End::kBall);
  ASSERT_GE(guide.after.size(), 2u);

  // The way on's colour, a light blue nothing else on the table has, along it from
  // clear of the ghost ball to its end.
  auto wayOn = [](int r, int, int b) { return b >= 200 && b - r >= 60; };
  int looked = 0, drawn = 0, before = 0;
  double along = 0;
  for (std::size_t i = 1; i < guide.after.size(); ++i) {
    const physics::Vec3 a = guide.after[i - 1], b = guide.after[i];
    const double step = std::hypot(b.x - a.x, b.y - a.y);
    for (double t = 0; t < step; t += 0.5) {
      if (along + t < 3 * 1.125) continue;
      int x = 0, y = 0;
      if (!pixelOf(a + (b - a) * (t / step), &x, &y)) continue;
      ++looked;
      if (near(guided, x, y, wayOn)) ++drawn;
      if (near(plain, x, y, wayOn)) ++before;
    }
    along += step;
  }
  ASSERT_GE(looked, 20) << "the way on is too short to see";
  EXPECT_GE(drawn, looked * 9 / 10);
  EXPECT_EQ(before, 0);

  // The ghost ball: the see-through ball lightens the cloth over its whole image.
  const std::vector<std::pair<int, int>> ghost = disc(guide.ghost, 0.8);
  ASSERT_GE(ghost.size(), 9u);
  std::size_t lighter = 0;
  for (const auto& p : ghost) {
    const std::size_t i = (p.second * 600 + p.first) * 3;
    if (guided[i] + guided[i + 1] + guided[i + 2] >= plain[i] + plain[i + 1] + plain[i + 2] + 30) ++lighter;
  }
  EXPECT_GE(lighter, ghost.size() * 9 / 10);
}

struct WarningCase {
  const char* game;
  int menuEntry;  // 0: free play
  int ball;
  bool warned;
};

class GuideWarningWindow : public RealGuideWindow, public ::testing::WithParamInterface<WarningCase> {};

TEST_P(GuideWarningWindow, ABallThatMayNotBeHitFirstIsDrawnInTheWarningColour) {
  const WarningCase& c = GetParam();
  if (c.menuEntry) window->menu(c.menuEntry);
  playOut(100);
  setTable({22.08, 40, 0}, c.ball);
  window->keyboard('1', 0, 0);
  window->keyboard('g', 0, 0);
  const std::vector<unsigned char> guided = screen();
  const AimGuide& guide = real()->felt().guide();
  ASSERT_TRUE(guide.contact);
  ASSERT_EQ(guide.objectBall, c.ball);
  const std::vector<std::pair<int, int>> ball = disc(guide.objectStart, 1);
  ASSERT_GE(ball.size(), 9u);
  std::size_t red = 0;
  for (const auto& p : ball) {
    const unsigned char* px = &guided[(p.second * 600 + p.first) * 3];
    if (px[0] >= 100 && px[0] > 2 * px[1] && px[0] > 2 * px[2]) ++red;
  }
  if (c.warned) EXPECT_GE(red, ball.size() / 2) << c.game << " ball " << c.ball;
  else EXPECT_LE(red, ball.size() / 10) << c.game << " ball " << c.ball;
}

INSTANTIATE_TEST_SUITE_P(
    Games, GuideWarningWindow,
    ::testing::Values(WarningCase{"FreePlay", 0, 8, false}, WarningCase{"EightBall", 2, 8, true},
                      WarningCase{"EightBall", 2, 1, false}),
    [](const ::testing::TestParamInfo<WarningCase>& info) {
      return std::string(info.param.game) + "Ball" + std::to_string(info.param.ball);
    });

TEST_F(RealGameWindow, MuteAndTheKeysPanelAnswerTheirKeys) {
  window->keyboard('m', 0, 0);
  EXPECT_STREQ(window->statusBar()->message, "Sound off");
  EXPECT_TRUE(window->settings.mute);
  window->keyboard('m', 0, 0);
  EXPECT_STREQ(window->statusBar()->message, "Sound on");
  window->special(GLUT_KEY_F1, 0, 0);
  EXPECT_EQ(view()->keysShown, 1);
  window->special(GLUT_KEY_F1, 0, 0);
  EXPECT_EQ(view()->keysShown, 0);
}

// Any save of the settings keeps the table in play, however it came into play: a start
// on the real table that only ever turns the sound off comes back on the real table.
TEST_F(RealGameWindow, EverySaveOfTheSettingsKeepsTheTableInPlay) {
  zelbar_test::TempDir dir;
  window->settingsFile = UserFile(dir.file("settings"));
  window->keyboard('m', 0, 0);
  const std::string window600x512 = "window 600 512 " + std::to_string(glutGet(GLUT_WINDOW_X)) + " " +
                                    std::to_string(glutGet(GLUT_WINDOW_Y)) + "\n";
  EXPECT_EQ(zelbar_test::readFile(dir.file("settings")),
            "zelbar-settings 1\ntable real\nmute 1\naim-guide 0\n" + window600x512);
  window->keyboard('x', 0, 0);
  window->keyboard('g', 0, 0);
  EXPECT_EQ(zelbar_test::readFile(dir.file("settings")),
            "zelbar-settings 1\ntable classic\nmute 1\naim-guide 1\n" + window600x512);
}

// Aiming turns the cue and never strikes, whatever the drag's drift; the power is set
// first and struck by one key.
TEST_F(RealGameWindow, ASidewaysDragWithUpwardDriftStrikesNothing) {
  const double before = real()->cue.angle;
  window->mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, 300, 300);
  for (int step = 1; step <= 20; ++step) window->motion(300 + 4 * step, 300 - 3 * step);
  window->mouse(GLUT_LEFT_BUTTON, GLUT_UP, 380, 240);
  EXPECT_EQ(window->realShot, 0);
  EXPECT_EQ(real()->table.lastShot(), nullptr);
  EXPECT_NEAR(real()->cue.angle, before - 80 * RealTableController::kAimPerPixel + 360, 1e-9);
  EXPECT_EQ(real()->cue.pull, 0) << "upward eases the stick forward, never past the start";
}

TEST_F(RealGameWindow, ASetPowerGivesTheSameCueBallSpeedAtEveryStroke) {
  for (int i = 0; i < 20; ++i) window->special(GLUT_KEY_PAGE_UP, 0, 0);
  const double speed = real()->cue.speed();
  EXPECT_NEAR(speed, Cue::kMaxSpeed * 0.4 * 0.4, 1e-9);
  const std::string shown = window->realTable()->felt().lines.at(0);
  EXPECT_NE(shown.find("Power 1.22 m/s"), std::string::npos) << shown;
  for (int stroke = 0; stroke < 3; ++stroke) {
    real()->cue.pull = 0.4;
    window->keyboard(13, 0, 0);
    ASSERT_EQ(window->realShot, 1) << stroke;
    const physics::BallState cue = real()->table.shot()->statesAfter(0).at(0);
    EXPECT_DOUBLE_EQ(physics::length(cue.velocity), speed) << stroke;
    playOut(200);
    window->keyboard('u', 0, 0);
  }
  // Called off: no power, no stroke.
  window->special(GLUT_KEY_PAGE_UP, 0, 0);
  window->keyboard(8, 0, 0);
  window->keyboard(13, 0, 0);
  EXPECT_EQ(window->realShot, 0);
  EXPECT_STREQ(window->statusBar()->message, "No power set: drag down or press Page Up");
}

TEST_F(RealGameWindow, TheViewBehindTheCueTurnsWithTheAimAndTheWheelZooms) {
  const std::vector<unsigned char> ahead = screen();
  aim(3);
  const std::vector<unsigned char> turned = screen();
  EXPECT_NE(turned, ahead);
  const double zoom = real()->felt().camera.zoom;
  window->mouse(3, GLUT_DOWN, 300, 300);
  EXPECT_LT(real()->felt().camera.zoom, zoom) << "the wheel up comes closer";
  EXPECT_NE(screen(), turned);
  window->keyboard('-', 0, 0);
  EXPECT_DOUBLE_EQ(real()->felt().camera.zoom, zoom);
}

TEST_F(RealGameWindow, ANewRackAimsAtTheApexBall) {
  window->menu(2);
  playOut(100);
  aim(90);
  EXPECT_NEAR(real()->cue.angle, 90, 1e-9);
  window->keyboard('a', 0, 0);
  EXPECT_NEAR(real()->cue.angle, 0, 1e-9) << "from the head spot straight up at the 1";
}

TEST_F(RealGameWindow, F11TogglesFullScreen) {
  window->special(GLUT_KEY_F11, 0, 0);
  for (int i = 0; i < 20 && glutGet(GLUT_WINDOW_WIDTH) == 600; ++i) zelbar_test::pumpEvents();
  EXPECT_GT(glutGet(GLUT_WINDOW_WIDTH), 600);
  window->special(GLUT_KEY_F11, 0, 0);
  for (int i = 0; i < 20 && glutGet(GLUT_WINDOW_WIDTH) != 600; ++i) zelbar_test::pumpEvents();
  EXPECT_EQ(glutGet(GLUT_WINDOW_WIDTH), 600);
}

// Eight-ball against the computer from the real table's menu: the player breaks, a miss
// hands the computer the table, it thinks on its own thread while the window draws,
// shows its aim and shoots, and the table comes back to the player.
TEST_F(RealGameWindow, AGameAgainstTheComputerComesBackToThePlayer) {
  window->menu(RealTableController::kEasy);
  window->menu(RealTableController::kEightBall);
  playOut(100);
  EXPECT_EQ(real()->match.seat(1).computer, true);
  ASSERT_EQ(real()->match.seatToPlay(), 0) << "the player breaks the first game";
  real()->showAimMs = 0;
  strike(250);
  playOut(200);
  // Away from the rack now: nothing is hit, and the computer has ball in hand.
  real()->cue.angle = 90;
  strike(40);
  playOut(200);
  ASSERT_EQ(real()->match.seatToPlay(), 1);
  EXPECT_TRUE(real()->computerTurn());
  int idles = 0;
  while ((real()->computerTurn() || window->realShot || window->computerWaits) && idles < 200000) {
    if (window->realShot) window->startTime -= 200;
    window->idle();
    ++idles;
    if (real()->computerTurn()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_GT(real()->match.race().game[1].strokes, 0) << "the computer shot";
  EXPECT_TRUE(real()->match.gameOver() || real()->match.seatToPlay() == 0);
  EXPECT_FALSE(real()->computerTurn());
  if (!real()->match.gameOver()) {
    EXPECT_TRUE(real()->cue.shown) << "the player's aim begins";
  }
}
