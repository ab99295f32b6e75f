// zelbar-sim as a program: the JSON it reads and writes, the table it describes, its
// answer to bad input, and that it plays what the library plays.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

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
  EXPECT_EQ(version.out, std::string("zelbar-sim ") + ZELBAR_VERSION + "\n");
}

struct BadInput {
  const char* name;
  const char* input;
  const char* message;  // the line on standard error, after "zelbar-sim: "
};

void PrintTo(const BadInput& b, std::ostream* out) { *out << b.name; }

class ZelbarSimBadInput : public ::testing::TestWithParam<BadInput> {};

TEST_P(ZelbarSimBadInput, OneLineOnStandardErrorAndStatusOne) {
  const SimRun r = sim("", GetParam().input);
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
        BadInput{"number not whole", R"({"balls": [{"number": 1.5, "x": 22, "y": 20}], )" SHOT "}",
                 "ball 1 of the list has no whole \"number\""},
        BadInput{"no x", R"({"balls": [{"number": 0, "y": 20}], )" SHOT "}", "ball 1 of the list has no \"x\""},
        BadInput{"zero aim", R"({"shot": {"aim": [0, 0], "speed": 100}})", "the aim is zero or not a number"},
        BadInput{"aim not a pair", R"({"shot": {"aim": [1], "speed": 100}})",
                 "shot: \"aim\" is not a pair of numbers"},
        BadInput{"tip beyond half", R"({"shot": {"aim": [0, 1], "speed": 100, "tip": [0.6, 0]}})",
                 "the tip is more than half a radius off centre"},
        BadInput{"negative speed", R"({"shot": {"aim": [0, 1], "speed": -5}})", "the speed is negative"},
        BadInput{"speed not a number", R"({"shot": {"aim": [0, 1], "speed": "fast"}})",
                 "shot: \"speed\" is not a number"},
        BadInput{"trace not true or false", R"({"shot": {"aim": [0, 1], "speed": 1}, "trace": 1})",
                 "\"trace\" is not true or false"}));

TEST(ZelbarSim, AMissingFileIsBadInput) {
  const SimRun r = sim("/nonexistent/scene.json");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "zelbar-sim: cannot read /nonexistent/scene.json\n");
}

TEST(ZelbarSim, AnUnknownOptionIsAUsageError) {
  const SimRun r = sim("--fast");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err.rfind("zelbar-sim: unknown option --fast\nusage: zelbar-sim", 0), 0u) << r.err;
}

}  // namespace
