// The shared 2D drawing functions, checked by reading pixels back from a real window.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/support/gl_test.h"
#include "views/drawing.h"

using zelbar_test::readPixel;

namespace {

// Grey of a bevel's dark side; its light side is plain white, 1.0.
constexpr float kShadow = 0.44f;
// On an 8-bit channel 0.44 is stored as 112/255, about 0.439, so an exact comparison would fail;
// 0.01 allows between two and three steps of 1/255.
constexpr float kTol = 0.01f;

// A 600 by 26 panel with a pixel projection, cleared to black.
class PanelPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    zelbar_test::makeWindow(600, 26);
    zelbar_test::pixelProjection(600, 26);
    // Depth test and lighting go off so that a colour set with glColor reaches the pixel unchanged
    // and can be compared as a number.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glShadeModel(GL_FLAT);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  // Checks all three channels, so a tinted pixel of the right brightness still fails.
  static void expectGrey(int x, int y, float grey) {
    auto p = readPixel(x, y);
    EXPECT_NEAR(p.r, grey, kTol) << "at " << x << "," << y;
    EXPECT_NEAR(p.g, grey, kTol) << "at " << x << "," << y;
    EXPECT_NEAR(p.b, grey, kTol) << "at " << x << "," << y;
  }
};

TEST_F(PanelPixels, BevelBoxPutsShadowLeftAndBottomAndLightTopAndRight) {
  drawBevelBox(0, 0, 600, 26, 1);
  glFinish();
  expectGrey(0, 12, kShadow);    // left edge
  expectGrey(300, 0, kShadow);   // bottom edge
  expectGrey(300, 25, 1.0f);     // top edge
  expectGrey(599, 12, 1.0f);     // right edge
  expectGrey(300, 12, 0.0f);     // inside untouched
}

TEST_F(PanelPixels, BevelBoxWithLightFirstSwapsTheGreys) {
  // The third and fourth arguments are the far corner, not a size: the box from 1,1 to 599,25 has
  // its last column at 598 and its last row at 24.
  drawBevelBox(1, 1, 599, 25, 0);
  glFinish();
  expectGrey(1, 12, 1.0f);
  expectGrey(300, 1, 1.0f);
  expectGrey(300, 24, kShadow);
  expectGrey(598, 12, kShadow);
}

TEST_F(PanelPixels, VerticalBevelLineIsAnEtchedGroove) {
  drawBevelLine(262, 1, 0, 24, 1);
  glFinish();
  for (int y : {2, 12, 23}) {
    expectGrey(262, y, kShadow);
    expectGrey(263, y, 1.0f);
  }
  expectGrey(261, 12, 0.0f);
  expectGrey(264, 12, 0.0f);
}

TEST_F(PanelPixels, HorizontalBevelLineHasItsLightLineAbove) {
  drawBevelLine(10, 5, 200, 0, 1);
  glFinish();
  expectGrey(100, 5, kShadow);
  expectGrey(100, 6, 1.0f);
  expectGrey(100, 7, 0.0f);
}

TEST_F(PanelPixels, BevelFrameLeftAndBottomInShadowRightInLight) {
  // Half coordinates lie on pixel centres, so the edge at x = 10.5 lands in column 10 and the one
  // at 500.5 in column 500.
  drawBevelFrame(10.5f, 2.5f, 500.5f, 20.5f, 1);
  glFinish();
  expectGrey(10, 10, kShadow);
  expectGrey(200, 2, kShadow);
  expectGrey(500, 10, 1.0f);
}

TEST_F(PanelPixels, TextIsDrawnInTheCurrentColourAndCounted) {
  glColor3f(0, 0, 1);
  EXPECT_EQ(drawText(8, 8, "Ready to hit:"), 13);
  glFinish();
  // One 9 by 15 cell for each of the 13 characters, three floats a pixel. Reading starts at y = 5,
  // three rows below the baseline at 8, to take in descenders such as the y.
  std::vector<float> pixels(9 * 13 * 15 * 3);
  glReadPixels(8, 5, 9 * 13, 15, GL_RGB, GL_FLOAT, pixels.data());
  int blue = 0, other = 0;
  for (size_t i = 0; i < pixels.size(); i += 3) {
    // Every pixel must be either the text's blue or the black background; a pixel of another
    // colour lands in other.
    if (pixels[i + 2] > 0.9f && pixels[i] < 0.1f && pixels[i + 1] < 0.1f) ++blue;
    else if (pixels[i] + pixels[i + 1] + pixels[i + 2] > 0.0f) ++other;
  }
  EXPECT_GT(blue, 50);
  EXPECT_EQ(other, 0);
  // Nothing left of the raster position.
  EXPECT_NEAR(readPixel(6, 12).b, 0.0f, kTol);
}

// Bytes above 127 are characters of the font, not negative numbers GLUT would skip:
// each draws its glyph and moves the raster position on by the glyph's 9 pixels.
TEST_F(PanelPixels, TextBytesAbove127AreDrawnAsCharacters) {
  glColor3f(0, 0, 1);
  EXPECT_EQ(drawText(8, 8, "\xe9\xb0\xff"), 3);
  GLfloat raster[4] = {0, 0, 0, 0};
  glGetFloatv(GL_CURRENT_RASTER_POSITION, raster);
  EXPECT_EQ(raster[0], 8.0f + 3 * 9);
  glFinish();
  std::vector<float> pixels(9 * 3 * 15 * 3);
  glReadPixels(8, 5, 9 * 3, 15, GL_RGB, GL_FLOAT, pixels.data());
  int blue = 0;
  for (size_t i = 0; i < pixels.size(); i += 3) blue += pixels[i + 2] > 0.9f;
  EXPECT_GT(blue, 10);
}

TEST_F(PanelPixels, TextNullDrawsNothingEmptyCountsZero) {
  EXPECT_EQ(drawText(8, 8, nullptr), 0);
  EXPECT_EQ(drawText(8, 8, ""), 0);
}

TEST(ViewAngle, SubtendedAngleInDegrees) {
  // The full angle of a size of 100 seen from 400 away: 2 * atan(50 / 400), about 14.25 degrees.
  EXPECT_FLOAT_EQ(viewAngle(100, 400), 14.250032f);
  EXPECT_EQ(viewAngle(0, 400), 0.0f);
}

TEST(ScaleVertices, TouchesExactlyTheStridedTriples) {
  std::vector<float> a(864);
  for (size_t i = 0; i < a.size(); ++i) a[i] = static_cast<float>(i + 1);
  // Offset 3, stride 6, count 144: in each group of six floats the first three stay and the last
  // three grow tenfold, and 144 * 6 covers all 864.
  scaleVertices(10, a.data(), 3, 6, 144);
  for (size_t i = 0; i < a.size(); ++i) {
    bool scaled = i % 6 >= 3;
    // Exact comparison works because the values are whole numbers up to 8640, which a float holds
    // without rounding.
    EXPECT_EQ(a[i], static_cast<float>(i + 1) * (scaled ? 10.0f : 1.0f)) << "index " << i;
  }
}

TEST(ScaleVertices, CountZeroChangesNothing) {
  float a[6] = {1, 2, 3, 4, 5, 6};
  scaleVertices(10, a, 0, 3, 0);
  const float expected[6] = {1, 2, 3, 4, 5, 6};
  EXPECT_EQ(std::memcmp(a, expected, sizeof a), 0);
}

}  // namespace
