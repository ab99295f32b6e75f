// --help and --version: found anywhere on the command line, answered before GLUT, and
// the usage tells where the art is looked for as things stand.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/data_folder.h"
#include "shell/command_line.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct Case {
  std::vector<const char*> args;  // after the program's name
  int help;
  int version;
};

TEST(CommandLineTest, FindsItsOptionsAmongGlutsAndLeavesTheRest) {
  const Case cases[] = {
      {{}, 0, 0},
      {{"-geometry", "300x200+0+0", "-iconic"}, 0, 0},
      {{"--help"}, 1, 0},
      {{"-display", ":5", "--help"}, 1, 0},
      {{"--version"}, 0, 1},
      {{"--version", "--help"}, 1, 1},
      {{"-help", "--helpme", "-version"}, 0, 0},
  };
  for (const Case& c : cases) {
    std::vector<char*> argv{const_cast<char*>("zelbar")};
    for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
    CommandLine line(static_cast<int>(argv.size()), argv.data());
    SCOPED_TRACE(argv.size() > 1 ? argv[1] : "(none)");
    EXPECT_EQ(line.help, c.help);
    EXPECT_EQ(line.wantVersion, c.version);
  }
}

std::string answerOf(std::vector<const char*> args, int* result) {
  std::vector<char*> argv{const_cast<char*>("zelbar")};
  for (const char* a : args) argv.push_back(const_cast<char*>(a));
  std::FILE* out = std::tmpfile();
  *result = CommandLine(static_cast<int>(argv.size()), argv.data()).answer(out);
  std::rewind(out);
  std::string text;
  char buffer[512];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, out)) > 0) text.append(buffer, n);
  std::fclose(out);
  return text;
}

TEST(CommandLineTest, AnswersHelpOrVersionAndOtherwisePrintsNothing) {
  int result = -1;
  EXPECT_EQ(answerOf({"-iconic"}, &result), "");
  EXPECT_EQ(result, 0);
  EXPECT_EQ(answerOf({"--version"}, &result), std::string("zelbar ") + ZELBAR_VERSION + "\n");
  EXPECT_EQ(result, 1);
  std::string help = answerOf({"--version", "--help"}, &result);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(help, CommandLine::usage());
  EXPECT_EQ(help.rfind("Usage: zelbar", 0), 0u);
}

TEST(CommandLineTest, UsageNamesTheControlsAndEveryPlaceTheArtIsLookedFor) {
  zelbar_test::TempDir dir;
  fs::path work = dir.path();
  fs::path previous = fs::current_path();
  fs::current_path(work);
  unsetenv("ZELBAR_DATA");

  std::string usage = CommandLine::usage();
  for (const char* control : {"SPACE", "Hit mode", "re-rack", "help screen", "wireframe", "q, ESC", "menu",
                              "-geometry"}) {
    EXPECT_NE(usage.find(control), std::string::npos) << control;
  }
  EXPECT_NE(usage.find("ZELBAR_DATA                      (not set)\n"), std::string::npos) << usage;
  EXPECT_NE(usage.find(work.string() + "/data (holds none of the art)\n"), std::string::npos) << usage;
  EXPECT_NE(usage.find(DataFolder::installedFolder()), std::string::npos) << usage;

  // With art under the working directory, that is where the game reads.
  fs::create_directories(work / "data");
  std::ofstream(work / "data" / "pooltable.obj") << "v 0 0 0\n";
  usage = CommandLine::usage();
  EXPECT_EQ(usage.find("holds none of the art"), std::string::npos) << usage;
  EXPECT_NE(usage.find("Reading the art from: " + work.string() + "/data\n"), std::string::npos) << usage;

  // ZELBAR_DATA wins, and the usage shows its value.
  setenv("ZELBAR_DATA", "/opt/zelbar-art", 1);
  usage = CommandLine::usage();
  unsetenv("ZELBAR_DATA");
  EXPECT_NE(usage.find("ZELBAR_DATA                      /opt/zelbar-art\n"), std::string::npos) << usage;
  EXPECT_NE(usage.find("Reading the art from: /opt/zelbar-art\n"), std::string::npos) << usage;

  fs::current_path(previous);
}

// The answer on a standard output that can't take it (/dev/full: every write fails
// with ENOSPC) is a failure, with the reason on stderr, not status 0. Run as the
// program, with a time limit, before GLUT and without a display.
struct UnwritableAnswer {
  const char* option;
};

class AnswerOnAFullDevice : public ::testing::TestWithParam<UnwritableAnswer> {};

TEST_P(AnswerOnAFullDevice, ExitsOneWithTheReason) {
  zelbar_test::TempDir dir;
  std::string run = std::string("timeout -k 5 30 env -u DISPLAY ") + ZELBAR_PATH + " " + GetParam().option;
  int full = std::system((run + " >/dev/full 2>" + dir.file("err")).c_str());
  ASSERT_TRUE(WIFEXITED(full)) << full;
  EXPECT_EQ(WEXITSTATUS(full), 1);
  EXPECT_EQ(zelbar_test::readFile(dir.file("err")), "zelbar: can't write standard output: No space left on device\n");
  int written = std::system((run + " >" + dir.file("out") + " 2>" + dir.file("err")).c_str());
  ASSERT_TRUE(WIFEXITED(written)) << written;
  EXPECT_EQ(WEXITSTATUS(written), 0) << zelbar_test::readFile(dir.file("err"));
  EXPECT_NE(zelbar_test::readFile(dir.file("out")), "");
}

INSTANTIATE_TEST_SUITE_P(Options, AnswerOnAFullDevice,
                         ::testing::Values(UnwritableAnswer{"--help"}, UnwritableAnswer{"--version"}),
                         [](const ::testing::TestParamInfo<UnwritableAnswer>& info) {
                           return std::string(info.param.option + 2);
                         });

}  // namespace
