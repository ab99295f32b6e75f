// The command line: the game's options found anywhere on it, GLUT's let through, the
// rest refused with status 2, all before GLUT; the usage and the message for missing art
// tell where the art is looked for as things stand.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/model.h"
#include "platform/data_folder.h"
#include "shell/command_line.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct Case {
  std::vector<const char*> args;  // after the program's name
  int help;
  int version;
  int real;           // --table real was read
  const char* error;  // the usage error, "" for none
};

std::vector<char*> argvOf(const std::vector<const char*>& args) {
  std::vector<char*> argv{const_cast<char*>("zelbar")};
  for (const char* a : args) argv.push_back(const_cast<char*>(a));
  return argv;
}

TEST(CommandLineTest, ReadsItsOptionsLetsGlutsThroughAndRefusesTheRest) {
  const Case cases[] = {
      {{}, 0, 0, 0, ""},
      {{"-geometry", "300x200+0+0", "-iconic"}, 0, 0, 0, ""},
      {{"-direct", "-indirect", "-gldebug", "-sync"}, 0, 0, 0, ""},
      {{"--help"}, 1, 0, 0, ""},
      {{"-display", ":5", "--help"}, 1, 0, 0, ""},
      {{"--version"}, 0, 1, 0, ""},
      {{"--version", "--help"}, 1, 1, 0, ""},
      {{"--table", "real", "-iconic"}, 0, 0, 1, ""},
      // A value is taken as it stands, even when it looks like an option.
      {{"-display", "--help"}, 0, 0, 0, ""},
      {{"--bogus"}, 0, 0, 0, "unknown option '--bogus'"},
      {{"-h"}, 0, 0, 0, "unknown option '-h'"},
      {{"-help", "--helpme"}, 0, 0, 0, "unknown option '-help'"},
      {{"--help", "--helpme"}, 1, 0, 0, "unknown option '--helpme'"},
      {{"table.obj"}, 0, 0, 0, "unexpected argument 'table.obj'"},
      {{"-iconic", "-geometry"}, 0, 0, 0, "option '-geometry' needs a value"},
      {{"--table"}, 0, 0, 0, "--table needs a value, real or classic"},
      {{"--table", "snooker"}, 0, 0, 0, "--table takes real or classic, not \"snooker\""},
  };
  for (const Case& c : cases) {
    std::vector<char*> argv = argvOf(c.args);
    CommandLine line(static_cast<int>(argv.size()), argv.data());
    SCOPED_TRACE(argv.size() > 1 ? argv[1] : "(none)");
    EXPECT_EQ(line.help, c.help);
    EXPECT_EQ(line.wantVersion, c.version);
    EXPECT_EQ(line.realTable, c.real);
    EXPECT_EQ(line.error, c.error);
  }
}

TEST(CommandLineTest, TableOptionChoosesTheTableAndLeavesGlutItsOwnOptions) {
  struct TableCase {
    std::vector<const char*> args;        // after the program's name
    int real;                             // realTable after parsing
    bool error;                           // a message for the user
    std::vector<std::string> forGlut;     // what glutInit gets after the program's name
  };
  const TableCase cases[] = {
      {{}, 0, false, {}},
      {{"--table", "real"}, 1, false, {}},
      {{"--table=real"}, 1, false, {}},
      {{"--table", "classic"}, 0, false, {}},
      {{"-geometry", "300x200", "--table", "real", "-iconic"}, 1, false, {"-geometry", "300x200", "-iconic"}},
      {{"--table", "real", "--table=classic"}, 0, false, {}},
      {{"--table", "snooker"}, 0, true, {}},
      {{"--table="}, 0, true, {}},
      {{"-iconic", "--table"}, 0, true, {"-iconic"}},
      {{"--tables", "real"}, 0, true, {"--tables", "real"}},  // unknown, so a usage error
  };
  for (const TableCase& c : cases) {
    std::vector<char*> argv{const_cast<char*>("zelbar")};
    for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
    std::string shown;
    for (const char* a : c.args) shown += std::string(a) + " ";
    SCOPED_TRACE(shown);
    CommandLine line(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(line.realTable, c.real);
    EXPECT_EQ(!line.error.empty(), c.error) << line.error;
    // Any --table, even a bad one, overrides the table kept in the player's settings.
    EXPECT_EQ(line.tableGiven, shown.find("--table ") != std::string::npos ||
                                   shown.find("--table=") != std::string::npos);
    argv.push_back(nullptr);
    int argc = static_cast<int>(argv.size()) - 1;
    EXPECT_EQ(CommandLine::removeTableOptions(argc, argv.data()), static_cast<int>(c.forGlut.size()) + 1);
    std::vector<std::string> left(argv.begin() + 1, argv.begin() + argc);
    EXPECT_EQ(left, c.forGlut);
    EXPECT_EQ(argv[argc], nullptr);
  }
  EXPECT_NE(CommandLine::usage().find("--table real"), std::string::npos);
  EXPECT_NE(CommandLine::usage().find("  x  "), std::string::npos);
}

// The games, opponents and seed the command line may start with: read, refused with a
// line when wrong, and taken out of what GLUT sees.
TEST(CommandLineTest, GameOpponentAndSeedStartAMatch) {
  struct GameCase {
    std::vector<const char*> args;
    int game, opponent;
    unsigned long long seed;
    const char* error;
  } cases[] = {
      {{"--game", "nine", "--opponent", "hard"}, 4, 3, 0, ""},
      {{"--game", "eight", "--seed", "42", "-iconic"}, 3, -1, 42, ""},
      {{"--opponent", "person"}, -1, 0, 0, ""},
      {{"--game", "snooker"}, -1, -1, 0, "--game takes eight, nine, one, practice or free, not \"snooker\""},
      {{"--opponent", "god"}, -1, -1, 0, "--opponent takes person, easy, medium or hard, not \"god\""},
      {{"--seed", "0"}, -1, -1, 0, "--seed takes a whole number from 1, not \"0\""},
      {{"--seed", "-3"}, -1, -1, 0, "--seed takes a whole number from 1, not \"-3\""},
      {{"--seed", "99999999999999999999999"}, -1, -1, 0,
       "--seed takes a whole number from 1, not \"99999999999999999999999\""},
      {{"--game"}, -1, -1, 0, "option '--game' needs a value"},
  };
  for (const GameCase& c : cases) {
    std::vector<char*> argv = argvOf(c.args);
    CommandLine line(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(line.error, c.error);
    if (!line.error.empty()) continue;
    EXPECT_EQ(line.game, c.game);
    EXPECT_EQ(line.opponent, c.opponent);
    EXPECT_EQ(line.seed, c.seed);
    argv.push_back(nullptr);
    int argc = static_cast<int>(argv.size()) - 1;
    CommandLine::removeTableOptions(argc, argv.data());
    for (int i = 1; i < argc; ++i) EXPECT_EQ(argv[i][0] == '-' && argv[i][1] == '-', false) << argv[i];
  }
}

// The window takes the size of the last -geometry when it gives one, as X reads the
// text; without one (a place only, no geometry at all) the game's own size holds.
TEST(CommandLineTest, GeometryGivesTheWindowsSizeOnlyWhenItHasOne) {
  struct GeometryCase {
    std::vector<const char*> args;
    int width, height;  // 0 by 0: none given
  };
  const GeometryCase cases[] = {
      {{}, 0, 0},
      {{"-geometry", "1000x700+0+0"}, 1000, 700},
      {{"-geometry", "640x480"}, 640, 480},
      {{"-geometry", "=800X600-10+20"}, 800, 600},
      {{"-geometry", "+30+40"}, 0, 0},
      {{"-geometry", "-30-40"}, 0, 0},
      {{"-geometry", "1000x"}, 0, 0},
      {{"-geometry", "x700"}, 0, 0},
      {{"-geometry", "1000"}, 0, 0},
      {{"-geometry", "0x600"}, 0, 0},
      {{"-geometry", "1000x700junk"}, 0, 0},
      {{"-geometry", "1000x700+5"}, 0, 0},
      {{"-geometry", ""}, 0, 0},
      {{"-geometry", "300x200", "--table", "real", "-geometry", "1024x768"}, 1024, 768},
      {{"-geometry", "300x200", "-geometry", "+1+1"}, 0, 0},
      {{"-display", "-geometry", "-iconic"}, 0, 0},
  };
  for (const GeometryCase& c : cases) {
    std::vector<char*> argv = argvOf(c.args);
    std::string shown;
    for (const char* a : c.args) shown += std::string(a) + " ";
    SCOPED_TRACE(shown);
    CommandLine line(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(line.error, "");
    EXPECT_EQ(line.windowWidth, c.width);
    EXPECT_EQ(line.windowHeight, c.height);
  }
}

std::string readBack(std::FILE* file) {
  std::rewind(file);
  std::string text;
  char buffer[512];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
  std::fclose(file);
  return text;
}

// What answer() printed on out and on err, and what it returned.
struct Answer {
  std::string out, err;
  int result;
};

Answer answerOf(std::vector<const char*> args) {
  std::vector<char*> argv = argvOf(args);
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  int result = CommandLine(static_cast<int>(argv.size()), argv.data()).answer(out, err);
  return {readBack(out), readBack(err), result};
}

TEST(CommandLineTest, AnswersHelpOrVersionAndOtherwisePrintsNothing) {
  Answer a = answerOf({"-iconic", "--table", "classic"});
  EXPECT_EQ(a.out + a.err, "");
  EXPECT_EQ(a.result, -1);
  a = answerOf({"--version"});
  EXPECT_EQ(a.out, std::string("zelbar ") + ZELBAR_VERSION + "\n" + ZELBAR_LICENCE + "\n");
  EXPECT_EQ(a.err, "");
  EXPECT_EQ(a.result, 0);
  a = answerOf({"--version", "--help"});
  EXPECT_EQ(a.result, 0);
  EXPECT_EQ(a.out, CommandLine::usage());
  EXPECT_EQ(a.out.rfind("Usage: zelbar", 0), 0u);
}

TEST(CommandLineTest, AUsageErrorNamesTheMistakeAndTheUsageWithStatusTwo) {
  for (auto args : {std::vector<const char*>{"--bogus"}, std::vector<const char*>{"--help", "-h"}}) {
    Answer a = answerOf(args);
    EXPECT_EQ(a.result, 2);
    EXPECT_EQ(a.out, "");
    EXPECT_EQ(a.err, std::string("zelbar: unknown option '") + args.back() + "'\n" +
                         "Usage: zelbar [GLUT options] [--table classic|real] [--game GAME] [--opponent WHO]\n"
                         "              [--seed N] | --help | --version\n"
                         "Try 'zelbar --help' for the controls and where the art is looked for.\n");
  }
}

TEST(CommandLineTest, UsageNamesTheControlsAndEveryPlaceTheArtIsLookedFor) {
  zelbar_test::TempDir dir;
  fs::path work = dir.path();
  fs::path previous = fs::current_path();
  fs::current_path(work);
  unsetenv("ZELBAR_DATA");

  std::string usage = CommandLine::usage();
  for (const char* control : {"SPACE", "Hit mode", "re-rack", "help screen", "wireframe", "q, ESC", "menu",
                              "-geometry", "aim guide", "undo", "replay", "sound off", "F1",
                              "XDG_CONFIG_HOME"}) {
    EXPECT_NE(usage.find(control), std::string::npos) << control;
  }
  EXPECT_NE(usage.find("ZELBAR_DATA                      (not set)\n"), std::string::npos) << usage;
  EXPECT_NE(usage.find(work.string() + "/data (holds none of the art)\n"), std::string::npos) << usage;
  // A long path loses its middle, as in the game's other messages.
  EXPECT_NE(usage.find(glmMessageName(DataFolder::installedFolder())), std::string::npos) << usage;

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

// Names from outside (ZELBAR_DATA, the working directory) reach the terminal as the
// game's other messages show them: no control byte that could move the cursor,
// retitle or recolour the terminal, and a backslash doubled so that no escape can be
// faked.
struct OutsideName {
  const char* raw;
  const char* shown;
};

const OutsideName kOutsideNames[] = {
    {"zelbar-art", "zelbar-art"},
    {"\x1b]0;owned\x07" "art", "\\x1b]0;owned\\x07art"},
    {"a\x1b[2Jb\rc", "a\\x1b[2Jb\\x0dc"},
    {"back\\slash", "back\\\\slash"},
    {"caf\xc3\xa9-\x9b" "31m", "caf\xc3\xa9-\\x9b31m"},
};

// Every byte below a space but the line ends, and DEL.
bool holdsControlBytes(const std::string& text) {
  for (unsigned char c : text) {
    if ((c < 0x20 && c != '\n') || c == 0x7f) return true;
  }
  return false;
}

TEST(CommandLineTest, UsageShowsZelbarDataEscaped) {
  for (const OutsideName& name : kOutsideNames) {
    SCOPED_TRACE(name.shown);
    const std::string raw = std::string("/opt/") + name.raw;
    const std::string shown = std::string("/opt/") + name.shown;
    setenv("ZELBAR_DATA", raw.c_str(), 1);
    const std::string usage = CommandLine::usage();
    unsetenv("ZELBAR_DATA");
    EXPECT_NE(usage.find("ZELBAR_DATA                      " + shown + "\n"), std::string::npos) << usage;
    EXPECT_NE(usage.find("Reading the art from: " + shown + "\n"), std::string::npos) << usage;
    EXPECT_FALSE(holdsControlBytes(usage)) << usage;
  }
}

TEST(CommandLineTest, UsageAndMissingArtShowTheWorkingDirectoryEscaped) {
  zelbar_test::TempDir dir;
  fs::path previous = fs::current_path();
  unsetenv("ZELBAR_DATA");
  for (const OutsideName& name : kOutsideNames) {
    SCOPED_TRACE(name.shown);
    fs::path work = fs::path(dir.path()) / name.raw;
    fs::create_directories(work);
    fs::current_path(work);
    const std::string shown = dir.path() + "/" + name.shown + "/data";
    const std::string usage = CommandLine::usage();
    const std::string missing = CommandLine::artNotFound();
    fs::current_path(previous);
    EXPECT_NE(usage.find("data/ in the working directory   " + shown + " (holds none of the art)\n"),
              std::string::npos)
        << usage;
    EXPECT_FALSE(holdsControlBytes(usage)) << usage;
    // A build tree installed beside this test finds its art there and says nothing.
    if (!missing.empty()) {
      EXPECT_NE(missing.find("  " + shown + " (holds none"), std::string::npos) << missing;
    }
    EXPECT_FALSE(holdsControlBytes(missing)) << missing;
  }
}

TEST(CommandLineTest, WithoutTheArtTheMessageNamesEveryPlaceAndTheWaysOut) {
  zelbar_test::TempDir dir;
  fs::path work = dir.path();
  fs::path previous = fs::current_path();
  fs::current_path(work);
  unsetenv("ZELBAR_DATA");
  std::string installed = DataFolder::installedFolder();
  std::error_code ignored;
  bool installedThere = fs::is_directory(installed, ignored);

  std::string message = CommandLine::artNotFound();
  if (installedThere) {
    // A build tree installed beside this test finds its art there.
    EXPECT_EQ(message, "");
  } else {
    EXPECT_EQ(message, "zelbar: the game's art (pooltable.obj, intro.png, ...) was not found. Looked in:\n"
                       "  ZELBAR_DATA (not set)\n"
                       "  " + work.string() + "/data (holds none of the art)\n"
                       "  " + glmMessageName(installed) + " (missing)\n"
                       "Set ZELBAR_DATA to the folder that holds the art, or see 'zelbar --help'.\n");
  }
  // Any art in data/, or a folder named by ZELBAR_DATA, and the game starts.
  setenv("ZELBAR_DATA", work.string().c_str(), 1);
  EXPECT_EQ(CommandLine::artNotFound(), "");
  unsetenv("ZELBAR_DATA");
  fs::create_directories(work / "data");
  std::ofstream(work / "data" / "intro.png") << "not a picture";
  EXPECT_EQ(CommandLine::artNotFound(), "");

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
