// The table view: its projection, camera limits, mode flags, the step, the intro
// picture's size and the help overlay, the last two by pixels read back.
#include "views/table_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/ball_rack.h"
#include "game/pool_table.h"
#include "tests/support/gl_test.h"
#include "tests/support/scoped_data_dir.h"
#include "views/status_bar.h"
#include "views/texture_set.h"

namespace {

using zelbar_test::readPixel;

class TableViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zelbar_test::makeWindow(width, height);
    view = new TableView(0, 0, width, height);
    bar = new StatusBar(0, height, width);
    bar->resize(-1, height, width, height + 26);
    view->attachStatusBar(bar);
    view->resize(-1, -1, width, height);
  }
  void TearDown() override {
    delete view;
    delete bar;
  }
  int width = 600;
  int height = 486;
  zelbar_test::ScopedDataDir data;
  TableView* view = nullptr;
  StatusBar* bar = nullptr;
};

TEST_F(TableViewTest, StartsWithTheIntroAndTheStartUpProjection) {
  EXPECT_EQ(view->introShown, 1);
  EXPECT_EQ(view->helpShown, 0);
  EXPECT_EQ(view->tilt, 15);
  EXPECT_EQ(view->turn, 0);
  EXPECT_FLOAT_EQ(view->viewWidth, 123.456787f);
  EXPECT_EQ(view->viewHeight, 100.0f);
  EXPECT_NEAR(view->fovy, 14.25f, 0.001f);
  GLfloat shininess = 0;
  glGetMaterialfv(GL_FRONT, GL_SHININESS, &shininess);
  EXPECT_EQ(shininess, 5.0f);
}

TEST_F(TableViewTest, ResizeKeepsThePositionAndAWindowTooLowForTheViewLeavesOnePixel) {
  view->resize(40, 50, 300, 174);
  EXPECT_EQ(view->vX, 0);
  EXPECT_EQ(view->vY, 0);
  EXPECT_EQ(view->vW, 300);
  EXPECT_EQ(view->vH, 174);
  for (int h : {0, -6}) {
    view->resize(-1, -1, 300, h);
    EXPECT_EQ(view->vH, 1);
    EXPECT_TRUE(std::isfinite(view->viewWidth));
    view->project();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
}

TEST_F(TableViewTest, TiltIsClampedAndTurnIsNot) {
  struct Case {
    int by, tilt;
  } cases[] = {{0, 15}, {100, 90}, {-200, -18}, {30, 12}};
  for (auto c : cases) {
    view->tiltBy(c.by);
    EXPECT_EQ(view->tilt, c.tilt) << "after " << c.by;
  }
  view->turnBy(400);
  EXPECT_EQ(view->turn, 400);
  view->turnBy(-1000);
  EXPECT_EQ(view->turn, -600);
}

TEST_F(TableViewTest, ModeArgumentsFlipWhenNegativeAndStoreOtherwise) {
  EXPECT_EQ(view->showHelp(-1), 1);
  EXPECT_EQ(view->showHelp(-1), 0);
  view->showHelp(1);
  EXPECT_EQ(view->showHelp(0), 0);
  EXPECT_EQ(view->showIntro(-1), 0);
  EXPECT_EQ(view->setWireframe(-1), 1);
  EXPECT_EQ(view->table->wireframe, 1);
  EXPECT_EQ(view->setTextured(-1), 0);
  EXPECT_EQ(view->table->textured, 0);
  EXPECT_EQ(view->table->rack->balls[3].wireframe, 1);
  EXPECT_EQ(view->table->rack->balls[3].textured, 0);
}

TEST_F(TableViewTest, StepClearsBothScreensAndReportsTheShot) {
  view->showHelp(1);
  EXPECT_EQ(view->step(), 1);  // nothing moves
  EXPECT_EQ(view->introShown, 0);
  EXPECT_EQ(view->helpShown, 0);
  EXPECT_STREQ(bar->message, "Ready to hit:");
  view->table->rack->kick(0, 0, 3);
  EXPECT_EQ(view->step(), 0);
  EXPECT_STREQ(bar->message, "Busy..");
}

TEST_F(TableViewTest, NewRackEmptiesTheBallRowAndRacks) {
  view->table->rack->balls[4].setNumber(-1);
  bar->markBall(3, 0);
  view->newRack();
  EXPECT_EQ(view->table->rack->balls[4].onTable, 1);
  // Racking with the bar attached marks every ball 0: the row is empty.
  for (int flag : bar->ballShown) EXPECT_EQ(flag, 0);
}

// First and last columns of the given row whose pixels are not black.
std::pair<int, int> litSpan(int y, int width) {
  std::vector<float> row(width * 3);
  glReadBuffer(GL_BACK);
  glReadPixels(0, y, width, 1, GL_RGB, GL_FLOAT, row.data());
  int first = -1, last = -1;
  for (int x = 0; x < width; ++x) {
    if (row[x * 3] + row[x * 3 + 1] + row[x * 3 + 2] > 0.05f) {
      if (first < 0) first = x;
      last = x;
    }
  }
  return {first, last};
}

// A white 4 by 4 picture as the intro texture.
void whiteIntro(TextureSet& textures) {
  textures.bind(GL_TEXTURE_2D, 0);
  std::vector<unsigned char> white(4 * 4 * 3, 255);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 4, 4, 0, GL_RGB, GL_UNSIGNED_BYTE, white.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
}

struct IntroCase {
  int width;
  float halfX, halfY;  // view units
};

class IntroSize : public TableViewTest, public ::testing::WithParamInterface<IntroCase> {
 protected:
  void SetUp() override {
    width = GetParam().width;
    TableViewTest::SetUp();
  }
};

TEST_P(IntroSize, IntroPictureFillsTheViewLessItsMarginKeepingItsShape) {
  TextureSet textures;
  texture_set = &textures;
  whiteIntro(textures);
  {
    const IntroCase& c = GetParam();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    view->display();
    glFinish();
    float pixelsPerUnit = height / 100.0f;
    auto span = litSpan(height / 2, c.width);
    EXPECT_NEAR(span.first, c.width / 2.0f - c.halfX * pixelsPerUnit, 1.5f) << c.width;
    EXPECT_NEAR(span.second, c.width / 2.0f + c.halfX * pixelsPerUnit, 1.5f) << c.width;
    // Vertical extent on the middle column.
    int top = -1, bottom = -1;
    for (int y = 0; y < height; ++y) {
      if (readPixel(c.width / 2, y).r > 0.5f) {
        if (bottom < 0) bottom = y;
        top = y;
      }
    }
    EXPECT_NEAR(bottom, height / 2.0f - c.halfY * pixelsPerUnit, 1.5f) << c.width;
    EXPECT_NEAR(top, height / 2.0f + c.halfY * pixelsPerUnit, 1.5f) << c.width;
  }
  texture_set = nullptr;
}

// 600 wide is narrow for the picture (width-limited); 1000 wide is height-limited.
INSTANTIATE_TEST_SUITE_P(Widths, IntroSize,
                         ::testing::Values(IntroCase{600, 56.728394f, 39.709877f},
                                           IntroCase{1000, 63.9f, 45.0f}));

TEST_F(TableViewTest, HelpOverlayDarkensTheSceneAndWritesWhiteLines) {
  view->showIntro(0);
  view->showHelp(1);
  view->table->setDrawModes(1, 0);
  // A white scene on the left half, black on the right, behind the overlay.
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  zelbar_test::pixelProjection(width, height);
  glDisable(GL_DEPTH_TEST);
  glColor3f(1, 1, 1);
  glRectf(0, 0, 100, static_cast<float>(height));
  view->project();
  glDisable(GL_DEPTH_TEST);
  view->drawHelp();
  glFinish();
  // Inside the frame, away from the text: 0.28 × old + 0.15.
  auto black = readPixel(400, 52);
  auto white = readPixel(60, 52);
  EXPECT_NEAR(black.r, 0.15f, 0.01f);
  EXPECT_NEAR(white.r, 0.43f, 0.01f);
  // Outside the frame (10 view units = 48.6 pixels margin) nothing is touched.
  EXPECT_NEAR(readPixel(400, 20).r, 0.0f, 0.01f);
  // The frame's left edge in shadow grey at x = 300 - 51.728394 * 4.86.
  int leftEdge = static_cast<int>(std::lround(300 - 51.728394 * 4.86 - 0.5));
  bool shadowNearLeft = false;
  for (int x = leftEdge - 1; x <= leftEdge + 1; ++x)
    if (std::fabs(readPixel(x, 243).r - 0.44f) < 0.02f) shadowNearLeft = true;
  EXPECT_TRUE(shadowNearLeft);
  // Line 1 sits 3.5 units below the top edge: white glyph pixels in its band, none in
  // the 3 units between the frame's top and the band.
  auto whiteIn = [&](int y0, int y1, int x1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = 60; x < x1; ++x)  // inside the frame
        if (readPixel(x, y).r > 0.95f) ++n;
    return n;
  };
  int line1Baseline = static_cast<int>(243 + 36.5f * 4.86f);
  EXPECT_GT(whiteIn(line1Baseline - 3, line1Baseline + 12, 560), 20);
  // (the frame's top edge blends toward white only at its right end)
  EXPECT_EQ(whiteIn(line1Baseline + 13, static_cast<int>(243 + 40 * 4.86f), 300), 0);
}

}  // namespace
