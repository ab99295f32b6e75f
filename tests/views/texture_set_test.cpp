// The texture set loads "data/intro.png" and "data/1.png".."data/15.png" from the
// working directory, or from the folder ZELBAR_DATA names; a picture it can't load ends
// the program with the error line.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/png_file.h"
#include "tests/support/gl_test.h"
#include "tests/support/temp_dir.h"
#include "views/texture_set.h"

namespace {

// Runs each test in a folder of its own with an empty data/ inside (a death test's
// child, which runs the test again from the start, makes its own).
class TextureSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zelbar_test::makeWindow(64, 64);
    ASSERT_TRUE(std::filesystem::create_directory(dir.file("data")));
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    oldDir = here;
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
  }
  void TearDown() override {
    unsetenv("ZELBAR_DATA");
    ASSERT_EQ(chdir(oldDir.c_str()), 0);
  }

  // Ball n's picture: 8 by 8 in a colour of its own.
  static void writeBall(int n) {
    auto c = colorOf(n);
    ASSERT_TRUE(writeSolidPng("data/" + std::to_string(n) + ".png", 8, 8, c[0], c[1], c[2]));
  }
  static std::array<std::uint8_t, 3> colorOf(int n) {
    return {static_cast<std::uint8_t>(n * 16), static_cast<std::uint8_t>(255 - n * 16),
            static_cast<std::uint8_t>(n * 7 + 3)};
  }
  static int level0(GLenum what) {
    GLint value = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, what, &value);
    return value;
  }

  zelbar_test::TempDir dir;
  std::string oldDir;
};

TEST_F(TextureSetTest, A100By60IntroBecomesA128By64TextureWithTheSettings) {
  ASSERT_TRUE(writeSolidPng("data/intro.png", 100, 60, 10, 200, 30));
  TextureSet set;
  EXPECT_EQ(set.loadIntro(), 0);
  EXPECT_EQ(set.bind(GL_TEXTURE_2D, 0), set.names[0]);
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(static_cast<GLuint>(bound), set.names[0]);
  EXPECT_EQ(level0(GL_TEXTURE_WIDTH), 128);
  EXPECT_EQ(level0(GL_TEXTURE_HEIGHT), 64);

  GLint value = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &value);
  EXPECT_EQ(value, GL_NEAREST);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &value);
  EXPECT_EQ(value, GL_NEAREST);
  glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &value);
  EXPECT_EQ(value, GL_DECAL);
  glGetTexGeniv(GL_S, GL_TEXTURE_GEN_MODE, &value);
  EXPECT_EQ(value, GL_SPHERE_MAP);
  glGetTexGeniv(GL_T, GL_TEXTURE_GEN_MODE, &value);
  EXPECT_EQ(value, GL_SPHERE_MAP);
  glGetIntegerv(GL_PERSPECTIVE_CORRECTION_HINT, &value);
  EXPECT_EQ(value, GL_FASTEST);
}

TEST_F(TextureSetTest, EachBallPictureLandsInItsOwnTexture) {
  for (int n = 1; n <= 15; ++n) writeBall(n);
  TextureSet set;
  EXPECT_EQ(set.loadBalls(), 0);
  for (int n = 1; n <= 15; ++n) {
    SCOPED_TRACE(n);
    EXPECT_NE(set.names[n], 0u);
    EXPECT_NE(set.names[n], set.names[n - 1]);
    set.bind(GL_TEXTURE_2D, n);
    ASSERT_EQ(level0(GL_TEXTURE_WIDTH), 8);
    std::uint8_t texels[8 * 8 * 3];
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels);
    auto c = colorOf(n);
    EXPECT_EQ(texels[0], c[0]);
    EXPECT_EQ(texels[1], c[1]);
    EXPECT_EQ(texels[2], c[2]);
    GLint filter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    EXPECT_EQ(filter, GL_NEAREST);
  }
  // The intro's texture was left alone.
  set.bind(GL_TEXTURE_2D, 0);
  EXPECT_EQ(level0(GL_TEXTURE_WIDTH), 0);
}

TEST_F(TextureSetTest, MissingIntroPrintsTheErrorWithZeroAndExitsOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TextureSet set;
  EXPECT_EXIT(set.loadIntro(), ::testing::ExitedWithCode(1),
              "^Error: couldn't load texture image! 0\n$");
}

TEST_F(TextureSetTest, UnreadableIntroIsTreatedAsMissing) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::ofstream("data/intro.png") << "not a picture";
  TextureSet set;
  EXPECT_EXIT(set.loadIntro(), ::testing::ExitedWithCode(1),
              "^Error: couldn't load texture image! 0\n$");
}

// A decompression bomb: 8192 by 8192 black pixels in a file of some 10 KB, 192 MB once
// decoded. It used to freeze the window for seconds per picture; now its header alone
// ends the game with the usual line.
TEST_F(TextureSetTest, APictureBeyondTheTextureLimitIsRefusedWithTheUsualLine) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  PngPicture bomb;
  bomb.width = bomb.height = 8192;
  bomb.colorType = 0;  // gray
  bomb.bitDepth = 1;
  bomb.data.assign(static_cast<size_t>(8192 / 8) * 8192, 0);
  for (int n = 1; n <= 15; ++n) writeBall(n);
  ASSERT_TRUE(writePng("data/intro.png", bomb));
  ASSERT_TRUE(writePng("data/4.png", bomb));
  TextureSet set;
  EXPECT_EXIT(set.loadIntro(), ::testing::ExitedWithCode(1),
              "^Error: couldn't load texture image! 0\n$");
  EXPECT_EXIT(set.loadBalls(), ::testing::ExitedWithCode(1),
              "^Error: couldn't load texture image! 4\n$");
}

TEST_F(TextureSetTest, MissingNinthBallPrintsTheErrorWithNineAndExitsOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (int n = 1; n <= 8; ++n) writeBall(n);
  for (int n = 10; n <= 15; ++n) writeBall(n);
  TextureSet set;
  EXPECT_EXIT(set.loadBalls(), ::testing::ExitedWithCode(1),
              "^Error: couldn't load texture image! 9\n$");
}

TEST_F(TextureSetTest, PicturesComeFromTheFolderZelbarDataNamesAndAMissingOneNamesIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ASSERT_TRUE(std::filesystem::create_directory(dir.file("art")));
  setenv("ZELBAR_DATA", dir.file("art").c_str(), 1);
  ASSERT_TRUE(writeSolidPng(dir.file("art/intro.png"), 16, 8, 10, 20, 30));
  for (int n = 1; n <= 15; ++n) {
    if (n != 9) {
      ASSERT_TRUE(writeSolidPng(dir.file("art/" + std::to_string(n) + ".png"), 8, 8, 1, 2, 3));
    }
  }
  TextureSet set;
  EXPECT_EQ(set.loadIntro(), 0);
  EXPECT_EQ(level0(GL_TEXTURE_WIDTH), 16);
  // The death test's child works in a scratch folder of its own: any path ending in art.
  EXPECT_EXIT(set.loadBalls(), ::testing::ExitedWithCode(1),
              "^Error: couldn't load texture image! 9 \\(looked in /[^\n]*/art\\)\n$");
}

// A folder name with a terminal's escape sequence in it reaches the console escaped.
TEST_F(TextureSetTest, AFolderNameWithControlBytesIsShownEscaped) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::string art = dir.file("art\x1b[31m");
  ASSERT_TRUE(std::filesystem::create_directory(art));
  setenv("ZELBAR_DATA", art.c_str(), 1);
  TextureSet set;
  EXPECT_EXIT(set.loadIntro(), ::testing::ExitedWithCode(1),
              "^Error: couldn't load texture image! 0 \\(looked in /[^\n\x1b]*/art\\\\x1b\\[31m\\)\n$");
}

TEST_F(TextureSetTest, MissingLastBallReportsFifteen) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (int n = 1; n <= 14; ++n) writeBall(n);
  TextureSet set;
  EXPECT_EXIT(set.loadBalls(), ::testing::ExitedWithCode(1),
              "^Error: couldn't load texture image! 15\n$");
}

}  // namespace
