// pngLoad: PNG files of every colour type and bit depth into level 0 of the bound
// texture as 8-bit RGB, sides scaled up to powers of two, failures reported as 0.
#include <gtest/gtest.h>

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/png_load.h"
#include "tests/support/png_file.h"
#include "tests/support/gl_test.h"
#include "tests/support/temp_dir.h"

namespace {

using Texels = std::vector<std::uint8_t>;

// Gives each test a window, an empty folder and a bound texture. A test writes a PNG into the
// folder, has pngLoad put it into the bound texture, then reads level 0 back from GL and compares.
// Both readers ask about whichever texture is bound at that moment, so a test that binds another
// one reads that one.
class PngLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The window comes first, since the GL calls below need its context.
    zelbar_test::makeWindow(64, 64);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
  }
  std::string file(const std::string& name) const { return dir.file(name); }

  static int level0(GLenum what) {
    GLint value = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, what, &value);
    return value;
  }
  // Level 0 of the bound texture as 8-bit RGB, rows in texture order.
  static Texels texels() {
    Texels out(static_cast<size_t>(level0(GL_TEXTURE_WIDTH)) * level0(GL_TEXTURE_HEIGHT) * 3);
    // With GL's default alignment of 4, a row of 2 RGB texels would take 8 bytes instead of 6 and
    // the read would run past the end of the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, out.data());
    return out;
  }

  zelbar_test::TempDir dir;
  GLuint texture = 0;
};

struct ColorCase {
  const char* name;
  PngPicture picture;   // always 2 by 2
  Texels expect;  // 4 texels, RGB, top row first
};

// Lets GoogleTest print a failing case by its name rather than as raw bytes.
std::ostream& operator<<(std::ostream& out, const ColorCase& c) { return out << c.name; }

PngPicture picture2x2(int colorType, int bitDepth, Texels data, Texels palette = {}, Texels trns = {}) {
  PngPicture s;
  s.width = 2;
  s.height = 2;
  s.colorType = colorType;
  s.bitDepth = bitDepth;
  s.data = std::move(data);
  s.palette = std::move(palette);
  s.trns = std::move(trns);
  return s;
}

// Four different texels with no value repeated, so a swapped channel, row or column shows. It
// stands above the table because globals in one source file are initialised in order and the table
// copies it.
const Texels kFour = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120};

// The 16-bit samples repeat their byte, as in 0x0A0A, which is 10 * 257, so cutting off the low
// byte and rescaling both give 10. Samples below 8 bits are packed from the high bit down, and
// each row starts on a new byte: in Gray2, 0x10 holds 0 and 1, 0xB0 holds 2 and 3, and these
// spread to 0, 85, 170 and 255. In Palette4, 0x01 picks entries 0 and 1, and 0x10 picks 1 and 0.
const std::vector<ColorCase> kColorCases = {
    {"Rgb8", picture2x2(PNG_COLOR_TYPE_RGB, 8, kFour), kFour},
    {"Rgba8AlphaDroppedNotApplied",
     picture2x2(PNG_COLOR_TYPE_RGBA, 8, {10, 20, 30, 0, 40, 50, 60, 255, 70, 80, 90, 1, 100, 110, 120, 128}),
     kFour},
    {"Rgb16",
     picture2x2(PNG_COLOR_TYPE_RGB, 16,
             {0x0A, 0x0A, 0x14, 0x14, 0x1E, 0x1E, 0x28, 0x28, 0x32, 0x32, 0x3C, 0x3C,
              0x46, 0x46, 0x50, 0x50, 0x5A, 0x5A, 0x64, 0x64, 0x6E, 0x6E, 0x78, 0x78}),
     kFour},
    {"Rgba16",
     picture2x2(PNG_COLOR_TYPE_RGBA, 16,
             {0x0A, 0x0A, 0x14, 0x14, 0x1E, 0x1E, 0, 0, 0x28, 0x28, 0x32, 0x32, 0x3C, 0x3C, 0, 0,
              0x46, 0x46, 0x50, 0x50, 0x5A, 0x5A, 0, 0, 0x64, 0x64, 0x6E, 0x6E, 0x78, 0x78, 0, 0}),
     kFour},
    {"Gray8", picture2x2(PNG_COLOR_TYPE_GRAY, 8, {0, 85, 170, 255}),
     {0, 0, 0, 85, 85, 85, 170, 170, 170, 255, 255, 255}},
    {"Gray16", picture2x2(PNG_COLOR_TYPE_GRAY, 16, {0xAB, 0xAB, 0, 0, 0xFF, 0xFF, 0x12, 0x12}),
     {0xAB, 0xAB, 0xAB, 0, 0, 0, 255, 255, 255, 0x12, 0x12, 0x12}},
    {"GrayAlpha8", picture2x2(PNG_COLOR_TYPE_GRAY_ALPHA, 8, {50, 0, 100, 128, 150, 255, 200, 7}),
     {50, 50, 50, 100, 100, 100, 150, 150, 150, 200, 200, 200}},
    {"Gray1", picture2x2(PNG_COLOR_TYPE_GRAY, 1, {0x80, 0x40}),
     {255, 255, 255, 0, 0, 0, 0, 0, 0, 255, 255, 255}},
    {"Gray2", picture2x2(PNG_COLOR_TYPE_GRAY, 2, {0x10, 0xB0}),
     {0, 0, 0, 85, 85, 85, 170, 170, 170, 255, 255, 255}},
    {"Palette8WithTransparencyIgnored",
     picture2x2(PNG_COLOR_TYPE_PALETTE, 8, {0, 1, 2, 3}, {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 8, 7},
             {0, 0, 0, 0}),
     {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 8, 7}},
    {"Gray1WithTransparencyIgnored", picture2x2(PNG_COLOR_TYPE_GRAY, 1, {0x80, 0x40}, {}, {0}),
     {255, 255, 255, 0, 0, 0, 0, 0, 0, 255, 255, 255}},
    {"Rgb8WithTransparencyIgnored", picture2x2(PNG_COLOR_TYPE_RGB, 8, kFour, {}, {10, 20, 30}), kFour},
    {"Palette4", picture2x2(PNG_COLOR_TYPE_PALETTE, 4, {0x01, 0x10}, {1, 2, 3, 4, 5, 6}),
     {1, 2, 3, 4, 5, 6, 4, 5, 6, 1, 2, 3}},
};

class PngColorTypes : public PngLoadTest, public ::testing::WithParamInterface<ColorCase> {};

// Two is already a power of two, so no scaling blends the texels and they can be compared exactly.
TEST_P(PngColorTypes, BecomeEightBitRgbWithoutAlpha) {
  const ColorCase& c = GetParam();
  ASSERT_TRUE(writePng(file("p.png"), c.picture));
  ASSERT_NE(pngLoad(file("p.png").c_str(), 0, -1, nullptr), 0);
  EXPECT_EQ(level0(GL_TEXTURE_WIDTH), 2);
  EXPECT_EQ(level0(GL_TEXTURE_HEIGHT), 2);
  EXPECT_EQ(level0(GL_TEXTURE_INTERNAL_FORMAT), GL_RGB);
  // No alpha bits in the texture itself, beyond the colours being right.
  EXPECT_EQ(level0(GL_TEXTURE_ALPHA_SIZE), 0);
  EXPECT_EQ(texels(), c.expect);
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(AllKinds, PngColorTypes, ::testing::ValuesIn(kColorCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PngLoadTest, SidesAreScaledUpToPowersOfTwoOnLevelZeroOnly) {
  ASSERT_TRUE(writeSolidPng(file("p.png"), 100, 60, 200, 100, 50));
  ASSERT_NE(pngLoad(file("p.png").c_str(), 0, -1, nullptr), 0);
  EXPECT_EQ(level0(GL_TEXTURE_WIDTH), 128);
  EXPECT_EQ(level0(GL_TEXTURE_HEIGHT), 64);
  // Starts at -1 so that the 0 expected below must come from GL: a level that was never given an
  // image has width 0.
  GLint level1 = -1;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &level1);
  EXPECT_EQ(level1, 0);
  // A single colour stays that colour everywhere, edges included.
  Texels t = texels();
  for (size_t i = 0; i < t.size(); i += 3) {
    ASSERT_EQ(t[i], 200) << i / 3;
    ASSERT_EQ(t[i + 1], 100) << i / 3;
    ASSERT_EQ(t[i + 2], 50) << i / 3;
  }
}

// Three texels become four. Indices 0, 3, 6 and 9 are the red bytes of the four, which must rise
// strictly from 0 to 240; merely repeating a neighbour would break one of the comparisons.
TEST_F(PngLoadTest, ScalingBlendsBetweenNeighboursAndKeepsTheEnds) {
  PngPicture s;
  s.width = 3;
  s.height = 1;
  s.data = {0, 0, 0, 120, 120, 120, 240, 240, 240};
  ASSERT_TRUE(writePng(file("p.png"), s));
  ASSERT_NE(pngLoad(file("p.png").c_str(), 0, -1, nullptr), 0);
  ASSERT_EQ(level0(GL_TEXTURE_WIDTH), 4);
  ASSERT_EQ(level0(GL_TEXTURE_HEIGHT), 1);
  Texels t = texels();
  EXPECT_EQ(t[0], 0);
  EXPECT_EQ(t[9], 240);
  EXPECT_GT(t[3], 0);
  EXPECT_LT(t[3], t[6]);
  EXPECT_LT(t[6], 240);
}

// Red above blue must read back red first, so the rows are not flipped for GL's bottom-up view.
// One by two needs no scaling.
TEST_F(PngLoadTest, TopRowOfThePictureIsTextureRowZero) {
  PngPicture s;
  s.width = 1;
  s.height = 2;
  s.data = {255, 0, 0, 0, 0, 255};
  ASSERT_TRUE(writePng(file("p.png"), s));
  ASSERT_NE(pngLoad(file("p.png").c_str(), 0, -1, nullptr), 0);
  EXPECT_EQ(texels(), (Texels{255, 0, 0, 0, 0, 255}));
}

TEST_F(PngLoadTest, LoadsIntoWhicheverTextureIsBound) {
  GLuint other = 0;
  glGenTextures(1, &other);
  ASSERT_TRUE(writeSolidPng(file("red.png"), 2, 2, 255, 0, 0));
  // A different size as well as a different colour, so the width alone tells which picture a
  // texture holds.
  ASSERT_TRUE(writeSolidPng(file("blue.png"), 4, 4, 0, 0, 255));
  ASSERT_NE(pngLoad(file("red.png").c_str(), 0, -1, nullptr), 0);
  glBindTexture(GL_TEXTURE_2D, other);
  ASSERT_NE(pngLoad(file("blue.png").c_str(), 0, -1, nullptr), 0);
  EXPECT_EQ(level0(GL_TEXTURE_WIDTH), 4);
  // Back to the first texture: still 2 wide and red, so the second load left it untouched.
  glBindTexture(GL_TEXTURE_2D, texture);
  EXPECT_EQ(level0(GL_TEXTURE_WIDTH), 2);
  EXPECT_EQ(texels()[0], 255);
}

TEST_F(PngLoadTest, LeavesTheCallersUnpackAlignmentAlone) {
  // Not GL's default of 4, so a loader that resets to the default is caught too. The 3-texel side
  // grows to 4, whose 12-byte RGB rows would be taken as 16 bytes under this alignment.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
  ASSERT_TRUE(writeSolidPng(file("p.png"), 3, 3, 1, 2, 3));
  ASSERT_NE(pngLoad(file("p.png").c_str(), 0, -1, nullptr), 0);
  GLint alignment = 0;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  EXPECT_EQ(alignment, 8);
}

TEST_F(PngLoadTest, UnreadableFilesGiveZeroAndPrintNothing) {
  // The temporary stream closes at the end of the statement, so the text is on disk before
  // anything loads it.
  std::ofstream(file("text.png")) << "this is not a picture";
  ASSERT_TRUE(writeSolidPng(file("whole.png"), 64, 64, 9, 9, 9));
  {
    std::ifstream in(file("whole.png"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Half of a valid file: it starts as a proper PNG and then breaks off.
    std::ofstream(file("truncated.png"), std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  }
  ::mkdir(file("folder.png").c_str(), 0700);
  // Neither may block or read without end: a FIFO with no writer, an endless device.
  ASSERT_EQ(::mkfifo(file("fifo.png").c_str(), 0600), 0);
  ASSERT_EQ(::symlink("/dev/zero", file("zero.png").c_str()), 0);
  const std::string paths[] = {file("missing.png"), file("text.png"), file("truncated.png"),
                               file("folder.png"), file("fifo.png"), file("zero.png"),
                               ZELBAR_FIXTURES "/huge_dimensions.png"};
  // Capturing begins after the files are made, so only output from the loads counts.
  testing::internal::CaptureStderr();
  // Should a load block after all, the alarm ends the test binary instead of hanging it.
  alarm(20);
  for (const std::string& path : paths) {
    EXPECT_EQ(pngLoad(path.c_str(), 0, -1, nullptr), 0) << path;
  }
  alarm(0);
  // A null path is reported as a failure like the others.
  EXPECT_EQ(pngLoad(nullptr, 0, -1, nullptr), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// One picture size and whether pngLoad must take it.
struct LimitCase {
  int width, height;
  bool accepted;
};

std::ostream& operator<<(std::ostream& out, const LimitCase& c) {
  return out << c.width << "x" << c.height;
}

class PictureSideLimit : public PngLoadTest, public ::testing::WithParamInterface<LimitCase> {};

// Black 1-bit pictures: an 8192-by-8192 one is 8 MB as rows and about 10 KB as a file,
// but 192 MB once decoded to RGB. Above the limit the header alone refuses it.
TEST_P(PictureSideLimit, SidesAboveTheLimitAreRefusedFromTheHeader) {
  const LimitCase c = GetParam();
  PngPicture picture;
  picture.width = c.width;
  picture.height = c.height;
  picture.colorType = PNG_COLOR_TYPE_GRAY;
  picture.bitDepth = 1;
  // One bit per pixel, each row rounded up to whole bytes: a width of 1 takes 1 byte, 8192 takes
  // 1024.
  picture.data.assign(static_cast<size_t>((c.width + 7) / 8) * c.height, 0);
  ASSERT_TRUE(writePng(file("p.png"), picture));
  struct stat info;
  ASSERT_EQ(stat(file("p.png").c_str(), &info), 0);
  // Makes sure the case is what it claims to be, large sides in a small file.
  EXPECT_LT(info.st_size, 64 * 1024);
  testing::internal::CaptureStderr();
  alarm(20);  // a load that decodes the bomb after all fails here rather than crawl
  int loaded = pngLoad(file("p.png").c_str(), 0, -1, nullptr);
  alarm(0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  // Success is any value but 0, so it is turned into a bool before the comparison.
  EXPECT_EQ(loaded != 0, c.accepted);
  if (c.accepted) {
    // The expected side comes from textureSide, whose own results are checked against fixed
    // numbers in the last test.
    EXPECT_EQ(level0(GL_TEXTURE_WIDTH), textureSide(c.width, kMaxPictureSide));
    EXPECT_EQ(level0(GL_TEXTURE_HEIGHT), textureSide(c.height, kMaxPictureSide));
  }
}

// Each side is tried alone at the limit and one above it, so a check that covers only the width or
// only the height fails. The last case has both sides too large.
INSTANTIATE_TEST_SUITE_P(Sides, PictureSideLimit,
                         ::testing::Values(LimitCase{kMaxPictureSide, 1, true},
                                           LimitCase{1, kMaxPictureSide, true},
                                           LimitCase{kMaxPictureSide + 1, 1, false},
                                           LimitCase{1, kMaxPictureSide + 1, false},
                                           LimitCase{8192, 8192, false}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

// A picture side, the largest texture side allowed, and the texture side that must result.
struct SideCase {
  int side, maxSide, expect;
};

// Plain arithmetic, so it needs no window or fixture. A power of two stays as it is, and 129 goes
// up to 256. The cap need not be a power of two: 300 within 200 gives 128, the largest power that
// fits, not 200 itself.
TEST(TextureSide, NextPowerOfTwoCappedByTheLimit) {
  const SideCase cases[] = {
      {1, 16384, 1},     {2, 16384, 2},       {3, 16384, 4},     {60, 16384, 64},
      {100, 16384, 128}, {128, 16384, 128},   {129, 16384, 256}, {5000, 4096, 4096},
      {4096, 4096, 4096}, {300, 200, 128},    {20000, 16384, 16384},
  };
  for (const SideCase& c : cases) {
    EXPECT_EQ(textureSide(c.side, c.maxSide), c.expect) << c.side << " within " << c.maxSide;
  }
}

}  // namespace
