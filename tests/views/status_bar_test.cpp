// The status bar read back pixel by pixel in a real 600-pixel-wide window: frame,
// separator, the packed row of lit spheres, and the blue message.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "tests/support/gl_test.h"
#include "views/status_bar.h"

using zelbar_test::readPixel;
using zelbar_test::Rgb;

namespace {

constexpr int kWidth = 600;
constexpr int kHeight = 512;
constexpr int kBarY = kHeight - 26;
constexpr float kTol = 0.01f;

bool isGrey(const Rgb& p, float grey) {
  return std::abs(p.r - grey) < kTol && std::abs(p.g - grey) < kTol && std::abs(p.b - grey) < kTol;
}

class StatusBarPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    zelbar_test::makeWindow(kWidth, kHeight);
    bar = new StatusBar(0, kBarY, kWidth);
    bar->resize(-1, kBarY, kWidth, kHeight);
  }
  void TearDown() override { delete bar; }

  void draw() {
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    bar->display();
    glDisable(GL_SCISSOR_TEST);
    glFinish();
  }
  // A pixel of the bar, in the bar's own coordinates.
  static Rgb at(int x, int y) { return readPixel(x, kBarY + y); }

  // The first and last x on bar row y whose pixel satisfies pred, from x0 on, in
  // one unbroken run.
  template <typename Pred>
  static std::pair<int, int> runOf(int y, int x0, Pred pred) {
    int x = x0;
    while (x < kWidth && !pred(at(x, y))) ++x;
    int first = x;
    while (x < kWidth && pred(at(x, y))) ++x;
    return {first, x - 1};
  }
  template <typename Pred>
  static std::pair<int, int> columnRunOf(int x, Pred pred) {
    int y = 0;
    while (y < 26 && !pred(at(x, y))) ++y;
    int first = y;
    while (y < 26 && pred(at(x, y))) ++y;
    return {first, y - 1};
  }

  StatusBar* bar = nullptr;
};

// Lit sphere colours, from the unlit side (ambient light only, a fifth of the colour)
// to the lit one: ball 1's yellow, ball 3's red, ball 9's pale yellow, ball 15's salmon.
bool isYellow(const Rgb& p) { return p.r > 0.1f && std::abs(p.r - p.g) < 0.03f && p.b < 0.03f; }
bool isRed(const Rgb& p) { return p.r > 0.1f && p.g < 0.03f && p.b < 0.03f; }
// Where the light is strongest the colours saturate, so blue and green are judged
// against red loosely.
bool isPaleYellow(const Rgb& p) {
  return p.r > 0.1f && std::abs(p.r - p.g) < 0.03f && p.b > 0.5f * p.r && p.b < p.r - 0.02f;
}
bool isSalmon(const Rgb& p) {
  return p.r > 0.1f && p.g > 0.2f * p.r && p.g < 0.7f * p.r && std::abs(p.g - p.b) < 0.03f;
}
bool isBlue(const Rgb& p) { return p.r < 0.05f && p.g < 0.05f && p.b > 0.95f; }

TEST_F(StatusBarPixels, GreyFrameWithDoubleBevelAndSeparatorAt262) {
  bar->resetBalls();
  for (int n = 1; n <= 15; ++n) bar->markBall(n, 0);
  bar->buildBallRow();
  draw();
  EXPECT_TRUE(isGrey(at(262, 12), 0.44f));
  EXPECT_TRUE(isGrey(at(263, 12), 1.0f));
  EXPECT_TRUE(isGrey(at(262, 2), 0.44f));
  EXPECT_TRUE(isGrey(at(262, 24), 0.44f));
  EXPECT_TRUE(isGrey(at(261, 12), 0.75f));
  EXPECT_TRUE(isGrey(at(264, 12), 0.75f));
  EXPECT_TRUE(isGrey(at(400, 12), 0.75f));  // no spheres with every flag clear
  EXPECT_TRUE(isGrey(at(0, 12), 0.44f));    // outer bevel: shadow left and bottom
  EXPECT_TRUE(isGrey(at(300, 0), 0.44f));
  EXPECT_TRUE(isGrey(at(300, 25), 1.0f));   // light top and right
  EXPECT_TRUE(isGrey(at(599, 12), 1.0f));
  EXPECT_TRUE(isGrey(at(1, 12), 1.0f));     // inner bevel: the other way round
  EXPECT_TRUE(isGrey(at(300, 24), 0.44f));
  EXPECT_TRUE(isGrey(at(598, 12), 0.44f));
  // Nothing drawn outside the bar.
  EXPECT_TRUE(isGrey(readPixel(300, kBarY - 1), 0.0f));
}

TEST_F(StatusBarPixels, FullRowStartsAt277_7AndEndsAt585_7InsideTheInnerBevel) {
  draw();
  // Ball 1 (yellow) first: its extent across row 13 and down column 277.
  auto across = runOf(13, 264, isYellow);
  double centreX = (across.first + across.second + 1) / 2.0;
  EXPECT_NEAR(centreX, 277.7, 1.0) << across.first << ".." << across.second;
  EXPECT_GT(across.second - across.first + 1, 18);  // about 22 pixels wide
  auto down = columnRunOf(277, isYellow);
  double centreY = (down.first + down.second + 1) / 2.0;
  EXPECT_NEAR(centreY, 13.0, 1.0) << down.first << ".." << down.second;
  // Ball 15 (salmon) last, clear of the inner bevel at 598.
  auto last = runOf(13, 575, isSalmon);
  EXPECT_NEAR((last.first + last.second + 1) / 2.0, 585.7, 1.0) << last.first << ".." << last.second;
  EXPECT_LT(last.second, 598);
  EXPECT_TRUE(isGrey(at(598, 13), 0.44f));
}

TEST_F(StatusBarPixels, OnlyBallsThreeAndNinePackedFromTheLeft) {
  for (int n = 1; n <= 15; ++n) bar->markBall(n, n == 3 || n == 9 ? 1 : 0);
  bar->buildBallRow();
  draw();
  auto red = runOf(13, 264, isRed);
  EXPECT_NEAR((red.first + red.second + 1) / 2.0, kWidth - 322.3, 1.0);
  auto pale = runOf(13, red.second + 1, isPaleYellow);
  EXPECT_NEAR((pale.first + pale.second + 1) / 2.0, kWidth - 300.3, 1.0);
  EXPECT_TRUE(isGrey(at(kWidth - 278, 13), 0.75f));  // where a third ball would be
  EXPECT_TRUE(isGrey(at(500, 13), 0.75f));
}

TEST_F(StatusBarPixels, MessageIsBlueFromEightEight) {
  bar->setMessage("HHH", 0);
  draw();
  int minX = kWidth, maxX = -1, minY = 26, maxY = -1, count = 0;
  for (int y = 0; y < 26; ++y) {
    for (int x = 0; x < 262; ++x) {
      if (!isBlue(at(x, y))) continue;
      ++count;
      if (x < minX) minX = x;
      if (x > maxX) maxX = x;
      if (y < minY) minY = y;
      if (y > maxY) maxY = y;
    }
  }
  ASSERT_GT(count, 20);
  // Three 9-pixel cells from x = 8; capital H stands on the baseline y = 8.
  EXPECT_GE(minX, 8);
  EXPECT_LE(minX, 10);
  EXPECT_LT(maxX, 8 + 27);
  EXPECT_EQ(minY, 8);
  EXPECT_LE(maxY, 8 + 15);
}

TEST_F(StatusBarPixels, MessageWithoutRedrawWaitsForTheNextFrame) {
  draw();
  bar->setMessage("HHH", 0);
  glFinish();
  EXPECT_FALSE(isBlue(at(10, 12)));
  bar->setMessage("HHH", 1);
  glFinish();
  int blue = 0;
  for (int x = 8; x < 35; ++x) blue += isBlue(at(x, 12));
  EXPECT_GT(blue, 0);
}

TEST_F(StatusBarPixels, FlagChangesShowOnlyAfterTheRowIsRebuilt) {
  for (int n = 1; n <= 15; ++n) bar->markBall(n, 0);
  bar->buildBallRow();
  bar->resetBalls();
  draw();
  EXPECT_TRUE(isGrey(at(278, 13), 0.75f));  // the old, empty row
  bar->buildBallRow();
  draw();
  EXPECT_TRUE(isYellow(at(278, 13)));
}

TEST_F(StatusBarPixels, MarkingTwiceWithANegativeModeRestoresTheFlag) {
  bar->markBall(1, -1);
  EXPECT_EQ(bar->ballShown[0], 0);
  bar->markBall(1, -1);
  EXPECT_EQ(bar->ballShown[0], 1);
  bar->markBall(7, 0);
  EXPECT_EQ(bar->ballShown[6], 0);
  bar->markBall(7, 1);
  EXPECT_EQ(bar->ballShown[6], 1);
}

TEST_F(StatusBarPixels, ResizeWithNegativesKeepsPlaceAndWidthAndRecompiles) {
  for (int n = 1; n <= 15; ++n) bar->markBall(n, n == 3 ? 1 : 0);
  bar->resize(-1, -1, -1, -1);
  EXPECT_EQ(bar->vY, kBarY);
  EXPECT_EQ(bar->vW, kWidth);
  EXPECT_EQ(bar->vH, 26);
  draw();
  EXPECT_TRUE(isRed(at(278, 13)));
  EXPECT_TRUE(isGrey(at(300, 13), 0.75f));
  EXPECT_TRUE(isGrey(at(262, 12), 0.44f));
}

TEST_F(StatusBarPixels, NarrowerBarMovesSeparatorAndRowWithTheWidth) {
  bar->resize(-1, kBarY, 500, kHeight);
  draw();
  EXPECT_TRUE(isGrey(at(162, 12), 0.44f));
  EXPECT_TRUE(isGrey(at(163, 12), 1.0f));
  auto across = runOf(13, 164, isYellow);
  EXPECT_NEAR((across.first + across.second + 1) / 2.0, 177.7, 1.0);
}

// The real table's bar, with its tip picture and power bar, in windows down to 300
// pixels wide: the message ends in an ellipsis before the pictures, no blue letter
// runs under them, and the row of balls stays in the window.
TEST_F(StatusBarPixels, OnTheRealTableNothingOverlapsAtAnyWidth) {
  const char* messages[] = {"Player 2 wins: Player 1 potted the 8 on a foul", "Player 1 (stripes) - ball in hand: wrong ball first",
                            "Ready to hit:"};
  for (int width : {600, 480, 360, 300}) {
    for (const char* message : messages) {
      SCOPED_TRACE(std::to_string(width) + ": " + message);
      bar->resize(-1, kBarY, width, kHeight);
      bar->showTip(1, 0, 0);
      bar->showPower(1, 0.5f);
      bar->setMessage(message, 0);
      draw();
      // The power bar's frame is the leftmost picture: find it by its dark grey.
      int pictures = width;
      for (int x = 8; x < width; ++x) {
        if (isGrey(at(x, 13), 0.15f) || isGrey(at(x, 13), 0.3f)) {
          pictures = x;
          break;
        }
      }
      ASSERT_LT(pictures, width) << "the power bar is drawn";
      int lastBlue = -1;
      for (int y = 2; y < 24; ++y) {
        for (int x = 0; x < width; ++x) {
          if (isBlue(at(x, y))) lastBlue = std::max(lastBlue, x);
        }
      }
      EXPECT_GT(lastBlue, 8) << "some of the message shows";
      EXPECT_LT(lastBlue, pictures) << "the message runs under the pictures";
      // The last ball of the full row (15, salmon) ends inside the window.
      auto salmon = runOf(13, 0, isSalmon);
      EXPECT_LT(salmon.first, width) << "the row of balls shows ball 15";
    }
  }
}

}  // namespace
