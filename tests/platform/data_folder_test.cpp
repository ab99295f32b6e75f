// Finding the art: ZELBAR_DATA first, then data/ under the working directory when it
// holds any of the art, then the installed folder when it exists, then data/ anyway.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/data_folder.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Each test works in a fresh folder: "work" is the working directory, "installed" a
// stand-in for the installed art folder, "chosen" a folder for ZELBAR_DATA.
class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root + "/work");
    previous = fs::current_path().string();
    fs::current_path(root + "/work");
  }
  void TearDown() override {
    fs::current_path(previous);
    unsetenv("ZELBAR_DATA");
  }
  void touch(const std::string& path) const {
    fs::create_directories(fs::path(root + "/" + path).parent_path());
    std::ofstream(root + "/" + path) << "x";
  }
  zelbar_test::TempDir dir;
  const std::string root = dir.path();
  std::string previous;
};

struct Case {
  const char* name;
  const char* environment;   // ZELBAR_DATA, or null when unset
  const char* workFile;      // a file made below work/, or null
  bool installedExists;      // the installed folder is there
  DataFolder::Source source;  // the rule that must win
  const char* introAt;       // where "data/intro.png" is then opened ("ROOT" for the test folder)
};

TEST_F(DataFolderTest, TheFirstRuleThatAppliesChoosesTheFolder) {
  const Case cases[] = {
      {"environment beats the art under the working directory", "ROOT/chosen", "data/intro.png", true,
       DataFolder::FROM_ENVIRONMENT, "ROOT/chosen/intro.png"},
      {"environment with a trailing slash", "ROOT/chosen/", nullptr, true, DataFolder::FROM_ENVIRONMENT,
       "ROOT/chosen/intro.png"},
      {"an empty environment value counts as unset", "", "data/intro.png", true,
       DataFolder::WORKING_DIRECTORY, "data/intro.png"},
      {"one art file makes data/ the art's folder", nullptr, "data/hit_cue.wav", true,
       DataFolder::WORKING_DIRECTORY, "data/intro.png"},
      {"data/ without art gives way to the installed folder", nullptr, "data/notes.txt", true,
       DataFolder::INSTALLED, "ROOT/installed/intro.png"},
      {"no data/ at all: the installed folder", nullptr, nullptr, true, DataFolder::INSTALLED,
       "ROOT/installed/intro.png"},
      {"nothing installed: data/ all the same", nullptr, "data/notes.txt", false,
       DataFolder::WORKING_DIRECTORY, "data/intro.png"},
      {"nothing anywhere: data/", nullptr, nullptr, false, DataFolder::WORKING_DIRECTORY, "data/intro.png"},
  };
  auto expand = [this](std::string text) {
    if (text.compare(0, 4, "ROOT") == 0) text = root + text.substr(4);
    return text;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(root + "/work/data");
    fs::remove_all(root + "/installed");
    if (c.workFile) touch(std::string("work/") + c.workFile);
    if (c.installedExists) fs::create_directories(root + "/installed");
    std::string environment = c.environment ? expand(c.environment) : "";
    DataFolder folder = DataFolder::choose(c.environment ? environment.c_str() : nullptr, root + "/installed");
    EXPECT_EQ(folder.source(), c.source);
    EXPECT_EQ(folder.locate("data/intro.png"), expand(c.introAt));
    // Paths outside the game's data/ names are not the folder's business.
    EXPECT_EQ(folder.locate("/tmp/tone.wav"), "/tmp/tone.wav");
    EXPECT_EQ(folder.locate("database/1.png"), "database/1.png");
  }
}

TEST_F(DataFolderTest, FindReadsZelbarDataFromTheEnvironment) {
  setenv("ZELBAR_DATA", (root + "/chosen").c_str(), 1);
  DataFolder folder = DataFolder::find();
  EXPECT_EQ(folder.source(), DataFolder::FROM_ENVIRONMENT);
  EXPECT_EQ(folder.path(), root + "/chosen");
  EXPECT_EQ(folder.locate("data/9.png"), root + "/chosen/9.png");
}

TEST_F(DataFolderTest, TheWorkingDirectoryHoldsArtOnlyWithOneOfTheGamesFiles) {
  EXPECT_EQ(DataFolder::workingDirectoryHoldsArt(), 0);
  touch("work/data/readme.txt");
  EXPECT_EQ(DataFolder::workingDirectoryHoldsArt(), 0);
  touch("work/data/15.png");
  EXPECT_EQ(DataFolder::workingDirectoryHoldsArt(), 1);
}

TEST_F(DataFolderTest, TheInstalledFolderIsAnAbsoluteNormalPathBesideTheExecutable) {
  std::string installed = DataFolder::installedFolder();
  ASSERT_FALSE(installed.empty());
  EXPECT_EQ(installed.front(), '/');
  EXPECT_EQ(fs::path(installed).lexically_normal().string(), installed);
  EXPECT_EQ(installed.find("/./"), std::string::npos);
  EXPECT_EQ(installed.find("/../"), std::string::npos);
  EXPECT_EQ(fs::path(installed).filename(), "data");
  // This test binary lies in the build tree: its "installed" folder is found from its
  // own place there, never from the configured prefix.
  fs::path exe = fs::read_symlink("/proc/self/exe");
  fs::path top = exe.parent_path().parent_path();
  EXPECT_EQ(installed.compare(0, top.string().size(), top.string()), 0) << installed << " vs " << exe;
}

}  // namespace
