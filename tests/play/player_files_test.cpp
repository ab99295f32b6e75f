// The settings and best score files: written, read back, and broken ones replaced.
#include <gtest/gtest.h>

#include <string>

#include "play/best_score.h"
#include "play/player_settings.h"
#include "platform/user_file.h"
#include "tests/support/temp_dir.h"

namespace {

using zelbar_test::readFile;
using zelbar_test::TempDir;

TEST(PlayerSettings, SavedSettingsLoadBack) {
  TempDir dir;
  UserFile file(dir.file("zelbar/settings"));
  PlayerSettings chosen;
  chosen.realTable = true;
  chosen.aimGuide = true;
  ASSERT_EQ(chosen.save(file), "");
  EXPECT_EQ(readFile(file.path()), "zelbar-settings 1\ntable real\nmute 0\naim-guide 1\n");
  PlayerSettings loaded;
  EXPECT_EQ(loaded.load(file), "");
  EXPECT_TRUE(loaded.realTable);
  EXPECT_FALSE(loaded.mute);
  EXPECT_TRUE(loaded.aimGuide);
}

// The window's size and place ride along once kept; a file from before them reads too.
TEST(PlayerSettings, TheWindowIsKeptOnceThereIsOne) {
  TempDir dir;
  UserFile file(dir.file("zelbar/settings"));
  PlayerSettings chosen;
  chosen.windowWidth = 1280;
  chosen.windowHeight = 720;
  chosen.windowX = -8;
  chosen.windowY = 40;
  ASSERT_EQ(chosen.save(file), "");
  EXPECT_EQ(readFile(file.path()), "zelbar-settings 1\ntable classic\nmute 0\naim-guide 0\nwindow 1280 720 -8 40\n");
  PlayerSettings loaded;
  EXPECT_EQ(loaded.load(file), "");
  EXPECT_EQ(loaded.windowWidth, 1280);
  EXPECT_EQ(loaded.windowHeight, 720);
  EXPECT_EQ(loaded.windowX, -8);
  EXPECT_EQ(loaded.windowY, 40);
}

// High graphics are kept; a file without the line, or saying low, means low (a software
// renderer draws high at a fraction of low's frame rate).
TEST(PlayerSettings, HighGraphicsAreKeptAndLowIsTheDefault) {
  TempDir dir;
  PlayerSettings chosen;
  EXPECT_FALSE(chosen.highGraphics);
  chosen.highGraphics = true;
  UserFile file(dir.file("zelbar/settings"));
  ASSERT_EQ(chosen.save(file), "");
  EXPECT_EQ(readFile(file.path()), "zelbar-settings 1\ntable classic\nmute 0\naim-guide 0\ngraphics high\n");
  PlayerSettings loaded;
  EXPECT_EQ(loaded.load(file), "");
  EXPECT_TRUE(loaded.highGraphics);
  PlayerSettings old;
  EXPECT_TRUE(old.parse("zelbar-settings 1\ntable real\nmute 0\naim-guide 1\n"));
  EXPECT_FALSE(old.highGraphics);
  EXPECT_TRUE(loaded.parse("zelbar-settings 1\ntable real\nmute 0\ngraphics low\naim-guide 1\n"));
  EXPECT_FALSE(loaded.highGraphics);
}

TEST(BestScore, SavedScoreLoadsBack) {
  TempDir dir;
  UserFile file(dir.file("zelbar/best-score"));
  BestScore score;
  EXPECT_EQ(score.load(file), "") << "no file yet is no fault";
  EXPECT_EQ(score.strokes, 0);
  score.strokes = 23;
  ASSERT_EQ(score.save(file), "");
  BestScore loaded;
  EXPECT_EQ(loaded.load(file), "");
  EXPECT_EQ(loaded.strokes, 23);
}

// Broken files: each is reported in one line naming it, the values stay as they were,
// and the next save replaces the file.
TEST(PlayerFiles, BrokenFilesAreReportedAndReplaced) {
  const char* brokenSettings[] = {
      "",                                               // empty
      "zelbar-settings 1\ntable real\nmute 0\naim-gu",  // cut short
      "zelbar-settings 1\ntable real\nmute 0\n",        // a line missing
      "zelbar-settings 1\ntable round\nmute 0\naim-guide 1\n",
      "zelbar-settings 1\ntable real\nmute 2\naim-guide 1\n",
      "zelbar-settings 1\ntable real\nmute 0\naim-guide 1\nwindow 0 512 0 0\n",
      "zelbar-settings 1\ntable real\nmute 0\naim-guide 1\nwindow 600 512 0\n",
      "zelbar-settings 1\ntable real\nmute 0\naim-guide 1\nwindow 99999 512 0 0\n",
      "zelbar-settings 1\ntable real\nmute 0\naim-guide 1\ngraphics medium\n",
      "\x7f" "ELF\x01\x02 garbage",
  };
  for (const char* text : brokenSettings) {
    SCOPED_TRACE(text);
    TempDir dir;
    UserFile file(dir.write("zelbar/settings", text));
    PlayerSettings settings;
    std::string message = settings.load(file);
    EXPECT_NE(message.find(file.path()), std::string::npos) << message;
    EXPECT_FALSE(settings.realTable);
    settings.mute = true;
    ASSERT_EQ(settings.save(file), "");
    PlayerSettings again;
    EXPECT_EQ(again.load(file), "");
    EXPECT_TRUE(again.mute);
  }
  const char* brokenScores[] = {
      "", "zelbar-best-score 1\nstrokes 2", "zelbar-best-score 1\nstrokes 0\n",
      "zelbar-best-score 1\nstrokes 12 13\n", "zelbar-best-score 1\nstrokes -4\n", "garbage\n",
  };
  for (const char* text : brokenScores) {
    SCOPED_TRACE(text);
    TempDir dir;
    UserFile file(dir.write("zelbar/best-score", text));
    BestScore score;
    EXPECT_NE(score.load(file).find("broken"), std::string::npos);
    EXPECT_EQ(score.strokes, 0);
  }
}

}  // namespace
