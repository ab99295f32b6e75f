// zelbar-sim as a program: the JSON it reads and writes, the table it describes, its
// answer to bad input, and that it plays what the library plays.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "physics/physics.h"
#include "tests/support/temp_dir.h"

using nlohmann::json;
using zelbar_test::readFile;
using zelbar_test::TempDir;

namespace {

struct SimRun {
  int status;
  std::string out;
  std::string err;
};

// Runs zelbar-sim with `input` on standard input and a time limit (a hang ends with
// timeout's status 124).
SimRun sim(const std::string& arguments, const std::string& input = "") {
  TempDir dir;
  const std::string in = dir.write("in.json", input);
  const std::string command = std::string("timeout -k 5 60 ") + ZELBAR_SIM_PATH + " " + arguments +
                              " <" + in + " >" + dir.file("out") + " 2>" + dir.file("err");
  const int raw = std::system(command.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readFile(dir.file("out")), readFile(dir.file("err"))};
}

// Runs zelbar-sim through the shell with `input` on standard input and its standard
// output sent where `output` says (a redirection: ">/dev/full", ">&-").
SimRun simInto(const std::string& arguments, const std::string& input, const std::string& output) {
  TempDir dir;
  const std::string in = dir.write("in.json", input);
  const std::string command = std::string("timeout -k 5 60 ") + ZELBAR_SIM_PATH + " " + arguments +
                              " <" + in + " " + output + " 2>" + dir.file("err");
  const int raw = std::system(command.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, "", readFile(dir.file("err"))};
}

// The most a scene (or a line of a batch) may be.
constexpr std::size_t kMaxScene = 1 << 20;

const char kTwoBalls[] =
    R"({"balls": [{"number": 0, "x": 22.08, "y": 22.0}, {"number": 1, "x": 22.08, "y": 66.0}],)"
    R"( "shot": {"aim": [0.0, 1.0], "speed": 100.0, "tip": [0.0, 0.0]}})";

TEST(ZelbarSim, PlaysTheExampleScene) {
  const SimRun r = sim("", kTwoBalls);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const json out = json::parse(r.out);
  const json& events = out.at("events");
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events[0].at("kind"), "strike");
  EXPECT_EQ(events[0].at("time"), 0.0);
  EXPECT_EQ(events[0].at("balls"), json::array({0}));
  bool hit = false;
  double last = 0;
  for (const json& e : events) {
    EXPECT_GE(e.at("time").get<double>(), last);
    last = e.at("time").get<double>();
    EXPECT_FALSE(e.contains("states"));
    if (e.at("kind") == "ball") {
      EXPECT_EQ(e.at("balls"), json::array({0, 1}));
      hit = true;
    }
  }
  EXPECT_TRUE(hit);
  EXPECT_EQ(out.at("duration").get<double>(), last);
  ASSERT_EQ(out.at("final").size(), 2u);
  for (const json& b : out.at("final")) {
    EXPECT_TRUE(b.at("onTable").get<bool>());
    EXPECT_TRUE(b.at("x").is_number() && b.at("y").is_number());
  }
}

// The program and the library play the same shot, bit for bit (JSON keeps every digit).
TEST(ZelbarSim, WritesWhatTheLibraryPlaysAndTracesEveryState) {
  const SimRun r = sim("-", R"({"shot": {"aim": [0.01, 1], "speed": 300, "tip": [0.2, -0.3]}, "trace": true})");
  ASSERT_EQ(r.status, 0) << r.err;
  const json out = json::parse(r.out);
  physics::Stroke stroke{0.01, 1, 300, 0.2, -0.3};
  const physics::Shot shot = physics::Simulator().play(physics::standardRack(), stroke);
  ASSERT_EQ(out.at("events").size(), shot.events().size());
  for (std::size_t k = 0; k < shot.events().size(); ++k) {
    const json& e = out["events"][k];
    EXPECT_EQ(e.at("time").get<double>(), shot.events()[k].time);
    EXPECT_EQ(e.at("kind"), physics::eventKindName(shot.events()[k].kind));
    const physics::Event& le = shot.events()[k];
    EXPECT_EQ(e.value("cushion", -1), le.cushion);
    EXPECT_EQ(e.value("cushionEnd", std::string("")), le.cushionEnd < 0 ? "" : le.cushionEnd ? "b" : "a");
    EXPECT_EQ(e.value("pocket", -1), le.pocket);
    ASSERT_EQ(e.at("states").size(), 16u);
    for (std::size_t i = 0; i < 16; ++i) {
      const json& s = e["states"][i];
      const physics::BallState& b = shot.statesAfter(k)[i];
      EXPECT_EQ(s.at("number"), b.number);
      EXPECT_EQ(s.at("x").get<double>(), b.position.x);
      EXPECT_EQ(s.at("vy").get<double>(), b.velocity.y);
      EXPECT_EQ(s.at("wz").get<double>(), b.spin.z);
      EXPECT_EQ(s.at("motion"), physics::motionName(b.motion));
    }
  }
  for (std::size_t i = 0; i < 16; ++i) {
    EXPECT_EQ(out["final"][i].at("x").get<double>(), shot.finalStates()[i].position.x);
    EXPECT_EQ(out["final"][i].at("onTable").get<bool>(),
              shot.finalStates()[i].motion != physics::Motion::kPocketed);
  }
}

TEST(ZelbarSim, ReadsAFileNamedOnTheCommandLine) {
  TempDir dir;
  const SimRun r = sim(dir.write("scene.json", kTwoBalls));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, sim("", kTwoBalls).out);
}

TEST(ZelbarSim, TablePrintsTheGeometry) {
  const SimRun r = sim("--table");
  ASSERT_EQ(r.status, 0) << r.err;
  const json t = json::parse(r.out);
  EXPECT_EQ(t.at("felt").at("width"), 44.16);
  EXPECT_EQ(t.at("felt").at("length"), 88.32);
  const physics::TableGeometry g = physics::TableGeometry::standard();
  ASSERT_EQ(t.at("pockets").size(), 6u);
  for (std::size_t k = 0; k < 6; ++k) {
    EXPECT_EQ(t["pockets"][k].at("x").get<double>(), g.pockets[k].x);
    EXPECT_EQ(t["pockets"][k].at("radius").get<double>(), g.pockets[k].radius);
  }
  ASSERT_EQ(t.at("cushions").size(), g.cushions.size());
  EXPECT_EQ(t["cushions"][0].at("a")[1].get<double>(), g.cushions[0].a.y);
}

TEST(ZelbarSim, HelpAndVersion) {
  const SimRun help = sim("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("usage: zelbar-sim"), std::string::npos);
  const SimRun version = sim("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("zelbar-sim ") + ZELBAR_VERSION + "\n" + ZELBAR_LICENCE + "\n");
}

struct BadInput {
  const char* name;
  const char* input;
  const char* message;  // the line on standard error, after "zelbar-sim: "
  const char* arguments = "";
};

void PrintTo(const BadInput& b, std::ostream* out) { *out << b.name; }

class ZelbarSimBadInput : public ::testing::TestWithParam<BadInput> {};

TEST_P(ZelbarSimBadInput, OneLineOnStandardErrorAndStatusOne) {
  const SimRun r = sim(GetParam().arguments, GetParam().input);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, std::string("zelbar-sim: ") + GetParam().message + "\n");
}

#define SHOT R"("shot": {"aim": [0, 1], "speed": 100})"

INSTANTIATE_TEST_SUITE_P(
    Table, ZelbarSimBadInput,
    ::testing::Values(
        BadInput{"not JSON", "{balls", "the input is not JSON"},
        BadInput{"empty", "", "the input is not JSON"},
        BadInput{"a list", "[1, 2]", "the input is not a JSON object"},
        BadInput{"no shot", R"({"balls": []})", "there is no \"shot\" object"},
        BadInput{"missing cue ball", R"({"balls": [{"number": 1, "x": 22, "y": 60}], )" SHOT "}",
                 "the cue ball (number 0) is missing"},
        BadInput{"overlapping balls",
                 R"({"balls": [{"number": 0, "x": 22, "y": 60}, {"number": 5, "x": 23, "y": 61}], )" SHOT "}",
                 "balls 0 and 5 overlap"},
        BadInput{"off the table", R"({"balls": [{"number": 0, "x": 50, "y": 60}], )" SHOT "}",
                 "ball 0 is off the felt"},
        BadInput{"number twice",
                 R"({"balls": [{"number": 0, "x": 22, "y": 20}, {"number": 0, "x": 22, "y": 60}], )" SHOT "}",
                 "ball 0 is there twice"},
        BadInput{"number too big", R"({"balls": [{"number": 16, "x": 22, "y": 20}], )" SHOT "}",
                 "ball number 16 is not 0 to 15"},
        BadInput{"number negative", R"({"balls": [{"number": -1, "x": 22, "y": 20}], )" SHOT "}",
                 "ball number -1 is not 0 to 15"},
        BadInput{"number the largest unsigned 64-bit",
                 R"({"balls": [{"number": 18446744073709551615, "x": 22, "y": 20}], )" SHOT "}",
                 "ball number 18446744073709551615 is not 0 to 15"},
        BadInput{"number past the largest signed 64-bit",
                 R"({"balls": [{"number": 9223372036854775808, "x": 22, "y": 20}], )" SHOT "}",
                 "ball number 9223372036854775808 is not 0 to 15"},
        BadInput{"number the smallest signed 64-bit",
                 R"({"balls": [{"number": -9223372036854775808, "x": 22, "y": 20}], )" SHOT "}",
                 "ball number -9223372036854775808 is not 0 to 15"},
        BadInput{"number not whole", R"({"balls": [{"number": 1.5, "x": 22, "y": 20}], )" SHOT "}",
                 "ball 1 of the list has no whole \"number\""},
        BadInput{"no x", R"({"balls": [{"number": 0, "y": 20}], )" SHOT "}", "ball 1 of the list has no \"x\""},
        BadInput{"zero aim", R"({"shot": {"aim": [0, 0], "speed": 100}})", "the aim is zero or too long to be a direction"},
        BadInput{"aim not a pair", R"({"shot": {"aim": [1], "speed": 100}})",
                 "shot: \"aim\" is not a pair of numbers"},
        BadInput{"tip beyond half", R"({"shot": {"aim": [0, 1], "speed": 100, "tip": [0.6, 0]}})",
                 "the tip is more than half a radius off centre"},
        BadInput{"negative speed", R"({"shot": {"aim": [0, 1], "speed": -5}})", "the speed is negative"},
        BadInput{"speed above ten hard breaks", R"({"shot": {"aim": [0, 1], "speed": 3001}})",
                 "the speed is above 3000 table units a second, ten times a hard break"},
        BadInput{"a shot cut short", R"({"shot": {"aim": [0, 1], "speed": 300}})",
                 "the shot was cut short at the limit of 10 events, with balls still moving", "--max-events 10"},
        BadInput{"a limit of one event", R"({"shot": {"aim": [0, 1], "speed": 1}})",
                 "the shot was cut short at the limit of 1 events, with balls still moving", "--max-events 1"},
        BadInput{"speed not a number", R"({"shot": {"aim": [0, 1], "speed": "fast"}})",
                 "shot: \"speed\" is not a number"},
        BadInput{"trace not true or false", R"({"shot": {"aim": [0, 1], "speed": 1}, "trace": 1})",
                 "\"trace\" is not true or false"}));

// A FILE that can't be read: objtool's form, the name quoted and the system's reason.
TEST(ZelbarSim, AFileThatCantBeReadGivesTheSystemsReason) {
  TempDir dir;
  const std::string folder = dir.path();
  struct Unreadable {
    std::string file;
    std::string message;
  };
  const Unreadable cases[] = {
      {"/nonexistent/scene.json", "can't read \"/nonexistent/scene.json\": No such file or directory"},
      {folder, "can't read \"" + folder + "\": Is a directory"},
      {"/nonexistent/\x1b]0;owned\x07.json",
       "can't read \"/nonexistent/\\x1b]0;owned\\x07.json\": No such file or directory"},
  };
  for (const Unreadable& c : cases) {
    SCOPED_TRACE(c.file);
    const SimRun r = sim("'" + c.file + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "zelbar-sim: " + c.message + "\n");
  }
}

// Output that is lost (a full device, a closed standard output) is a failure with the
// reason, whatever was asked for.
TEST(ZelbarSim, LostOutputExitsOneWithTheReason) {
  struct Lost {
    const char* redirect;
    const char* reason;
  };
  const Lost places[] = {{">/dev/full", "No space left on device"}, {">&-", "Bad file descriptor"}};
  const char* const runs[] = {"", "--table", "--help", "--version", "--batch", "--batch --jobs 2"};
  for (const Lost& place : places) {
    for (const char* arguments : runs) {
      SCOPED_TRACE(std::string("zelbar-sim ") + arguments + " " + place.redirect);
      const SimRun r = simInto(arguments, kTwoBalls, place.redirect);
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err, std::string("zelbar-sim: can't write standard output: ") + place.reason + "\n");
    }
  }
}

// Input is read up to a limit far above any real scene, so that an endless or huge one
// ends at once in a message instead of growing memory without end. Run under a memory
// limit the unbounded reading would soon hit.
TEST(ZelbarSim, EndlessOrHugeInputStopsAtTheLimit) {
  TempDir dir;
  const std::string big = dir.write("big.json", std::string((1 << 20) + 1, ' '));
  struct Huge {
    const char* name;
    std::string command;
    std::string message;
  };
  const Huge cases[] = {
      {"a device as FILE", "/dev/zero", "can't read \"/dev/zero\": larger than 1 MiB, the most a scene may be"},
      {"an endless standard input", "- < /dev/zero",
       "can't read standard input: larger than 1 MiB, the most a scene may be"},
      {"a file one byte too large", big,
       "can't read \"" + big + "\": larger than 1 MiB, the most a scene may be"},
  };
  for (const Huge& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string command = std::string("ulimit -v 400000; timeout -k 5 60 ") + ZELBAR_SIM_PATH + " " +
                                c.command + " >" + dir.file("out") + " 2>" + dir.file("err");
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw)) << raw;
    EXPECT_EQ(WEXITSTATUS(raw), 1);
    EXPECT_EQ(readFile(dir.file("out")), "");
    EXPECT_EQ(readFile(dir.file("err")), "zelbar-sim: " + c.message + "\n");
  }
  // Just within the limit, the scene is read (and here found to be no JSON).
  const std::string fits = dir.write("fits.json", std::string(1 << 20, ' '));
  const SimRun r = sim(fits);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "zelbar-sim: the input is not JSON\n");
}

// However large a document's text may be, only one of a few thousand values is built:
// larger ones are refused before they take memory.
TEST(ZelbarSim, AnInputOfTooManyValuesIsRefused) {
  TempDir dir;
  const std::string tooMany = "the input holds more than 10000 JSON values, far more than a scene";
  auto numbers = [](int count) {
    std::string list = "[";
    for (int i = 0; i < count; ++i) list += i ? ",1" : "1";
    return list + "]";
  };
  std::string objects = "[";
  while (objects.size() + 4 < (1 << 20)) objects += "{},";
  objects += "{}]";
  struct Many {
    const char* name;
    std::string text;
    std::string message;
  };
  const Many cases[] = {
      {"empty objects filling the size limit", objects, tooMany},
      {"arrays nested half a million deep", std::string(1 << 19, '[') + std::string(1 << 19, ']'), tooMany},
      {"a list and ten thousand numbers", numbers(10000), tooMany},
      {"a list and 9999 numbers, ten thousand values", numbers(9999), "the input is not a JSON object"},
  };
  for (const Many& c : cases) {
    SCOPED_TRACE(c.name);
    const SimRun r = sim(dir.write("many.json", c.text));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "zelbar-sim: " + c.message + "\n");
  }
}

// Memory running out within the limits (a memory limit just above what a small scene
// needs, and a scene text of a whole mebibyte) is one line and status 1, not an abort.
TEST(ZelbarSim, RunningOutOfMemoryIsOneLine) {
  TempDir dir;
  const std::string small = dir.write("small.json", kTwoBalls);
  const std::string large = dir.write("large.json", "{\"x\": \"" + std::string((1 << 20) - 16, 'a') + "\"}");
  auto underLimit = [&](int kilobytes, const std::string& file) {
    const std::string command = "ulimit -v " + std::to_string(kilobytes) + "; timeout -k 5 60 " +
                                ZELBAR_SIM_PATH + " " + file + " >/dev/null 2>" + dir.file("err");
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  };
  // The least address space (in steps of 512 KB) a small scene plays in, here and now.
  int least = 0;
  for (int kilobytes = 2048; kilobytes <= 65536 && least == 0; kilobytes += 512) {
    if (underLimit(kilobytes, small) == 0) least = kilobytes;
  }
  if (least == 0) GTEST_SKIP() << "zelbar-sim doesn't start within 64 MB: " << readFile(dir.file("err"));
  EXPECT_EQ(underLimit(least, large), 1);
  EXPECT_EQ(readFile(dir.file("err")), "zelbar-sim: out of memory\n");
}

TEST(ZelbarSim, UsageErrorsNameTheMistake) {
  const char* const limit = "--max-events takes a whole number from 1 to 999999999999999999";
  struct Usage {
    const char* arguments;
    const char* message;
  };
  const Usage cases[] = {
      {"--fast", "unknown option --fast"},
      {"--max-events", limit},
      {"--max-events 0", limit},
      {"--max-events -3", limit},
      {"--max-events 1e3", limit},
      {"--max-events 9999999999999999999", limit},
      {"--batch --jobs 0", "--jobs takes a whole number from 1 to 1024"},
      {"--batch --jobs 1025", "--jobs takes a whole number from 1 to 1024"},
      {"--batch --jobs", "--jobs takes a whole number from 1 to 1024"},
      {"--jobs 2", "--jobs goes with --batch"},
      {"--batch --table", "--table and --batch do not go together"},
  };
  for (const Usage& c : cases) {
    SCOPED_TRACE(c.arguments);
    const SimRun r = sim(c.arguments);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind(std::string("zelbar-sim: ") + c.message + "\nusage: zelbar-sim", 0), 0u) << r.err;
  }
}

// Batch mode: every line of the input gives its line of output, in order, whatever the
// threads: a scene's line what zelbar-sim writes for that scene alone, a bad line the
// error object with the message zelbar-sim alone gives and the line's number. Across
// blocks of lines (2,500 lines) and with lines too long, empty or without a newline.
TEST(ZelbarSimBatch, EveryLineGivesItsResultInOrderWhateverTheJobs) {
  const std::string tooLong(kMaxScene + 1, ' ');
  const std::string justFits(kMaxScene, ' ');
  // Scenes and bad lines, each with the result zelbar-sim gives it alone (a shot's line
  // or an error's message).
  struct Line {
    std::string text;
    std::string out;    // the shot's JSON, or "" for an error
    std::string error;  // the message, or ""
  };
  std::vector<Line> kinds;
  auto add = [&](const std::string& text) {
    const SimRun alone = sim("--max-events 60", text);
    Line line{text, "", ""};
    if (alone.status == 0) {
      line.out = alone.out.substr(0, alone.out.size() - 1);
    } else {
      EXPECT_EQ(alone.err.rfind("zelbar-sim: ", 0), 0u) << alone.err;
      line.error = alone.err.substr(12, alone.err.size() - 13);
    }
    kinds.push_back(line);
  };
  add(kTwoBalls);
  add(R"({"balls": [{"number": 0, "x": 10, "y": 30}], "shot": {"aim": [1, 2], "speed": 150, "tip": [0.3, 0.1]}})");
  add(R"({"shot": {"aim": [0, 1], "speed": 300}})");  // the break: more than 60 events
  add(R"({"shot": {"aim": [1, 0], "speed": 20}, "trace": true})");
  add("not JSON");
  add("");
  add(R"({"balls": [{"number": 0, "x": 22, "y": 60}, {"number": 5, "x": 23, "y": 61}], "shot": {"aim": [0, 1], "speed": 1}})");
  add(R"({"balls": [{"number": 0, "x": 30, "y": 70}], "shot": {"aim": [-1, -3], "speed": 90, "tip": [-0.2, -0.4]}})");
  ASSERT_FALSE(HasFailure());
  ASSERT_EQ(kinds[2].error, "the shot was cut short at the limit of 60 events, with balls still moving");
  // 2,500 lines cycling through the kinds, one of them too long and one just short
  // enough (and no JSON); the last has no newline.
  std::string input;
  std::vector<std::string> expected;
  for (int n = 0; n < 2500; ++n) {
    const std::size_t lineNumber = static_cast<std::size_t>(n) + 1;
    const Line& line = kinds[static_cast<std::size_t>(n) % kinds.size()];
    std::string error = line.error;
    if (n == 1234) {
      input += tooLong;
      error = "the line is larger than 1 MiB, the most a scene may be";
    } else if (n == 2000) {
      input += justFits;
      error = "the input is not JSON";
    } else {
      input += line.text;
    }
    if (n + 1 < 2500) input += "\n";
    expected.push_back(error.empty() ? line.out : json{{"error", error}, {"line", lineNumber}}.dump());
  }
  for (const char* jobs : {"1", "2", "7"}) {
    SCOPED_TRACE(std::string("--jobs ") + jobs);
    const SimRun r = sim(std::string("--batch --max-events 60 --jobs ") + jobs, input);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "");
    std::vector<std::string> got;
    std::size_t from = 0;
    for (std::size_t nl; (nl = r.out.find('\n', from)) != std::string::npos; from = nl + 1) {
      got.push_back(r.out.substr(from, nl - from));
    }
    EXPECT_EQ(from, r.out.size()) << "the output ends without a newline";
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t k = 0; k < got.size(); ++k) ASSERT_EQ(got[k], expected[k]) << "line " << k + 1;
  }
}

// The status of a whole batch: 0 when every line was a shot, 1 when any was not or the
// input could not be read.
TEST(ZelbarSimBatch, StatusSaysWhetherEveryLineWasAShot) {
  struct Run {
    const char* name;
    std::string arguments;
    std::string input;
    int status;
    std::string out;  // checked when not "*"
    std::string err;
  };
  const std::string shot = sim("", kTwoBalls).out;
  const Run runs[] = {
      {"no lines", "--batch", "", 0, "", ""},
      {"one scene", "--batch", std::string(kTwoBalls) + "\n", 0, shot, ""},
      {"two scenes, the last without a newline", "--batch --jobs 4",
       std::string(kTwoBalls) + "\n" + kTwoBalls, 0, shot + shot, ""},
      {"a bad line among scenes", "--batch", std::string(kTwoBalls) + "\n[]\n" + kTwoBalls + "\n", 1,
       shot + R"({"error":"the input is not a JSON object","line":2})" "\n" + shot, ""},
      {"a folder", "--batch /", "", 1, "", "zelbar-sim: can't read \"/\": Is a directory\n"},
      {"no such file", "--batch /nonexistent", "", 1, "",
       "zelbar-sim: can't read \"/nonexistent\": No such file or directory\n"},
  };
  for (const Run& run : runs) {
    SCOPED_TRACE(run.name);
    const SimRun r = sim(run.arguments, run.input);
    EXPECT_EQ(r.status, run.status);
    EXPECT_EQ(r.out, run.out);
    EXPECT_EQ(r.err, run.err);
  }
}

}  // namespace
