// zelbar-sim: plays one stroke on the real table from a JSON scene and writes the
// shot's events and the final table as JSON; or writes the table's geometry.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "physics/physics.h"
#include "tools/zelbar_sim/scene_json.h"

namespace {

const char kUsage[] =
    "usage: zelbar-sim [FILE]      play the scene in FILE (or standard input, or -)\n"
    "       zelbar-sim --table     print the table's geometry\n"
    "       zelbar-sim --help | --version";

const char kHelp[] =
    "Plays one stroke on Zelbar's real table and writes the shot as JSON.\n"
    "\n"
    "Input: {\"balls\": [{\"number\": 0, \"x\": 22.08, \"y\": 22.0}, ...],\n"
    "        \"shot\": {\"aim\": [0, 1], \"speed\": 100, \"tip\": [0, 0]}, \"trace\": false}\n"
    "  balls  numbers 0 to 15, each at most once, the cue ball (0) among them; table units\n"
    "         (inches) on the felt from (0, 0) to (44.16, 88.32); absent: the standard rack\n"
    "  aim    the stroke's direction on the table, any length but zero\n"
    "  speed  the cue ball's speed after the strike, table units per second (300: a hard break)\n"
    "  tip    [side, height] of the tip's contact from the ball's centre in ball radii,\n"
    "         each within +-0.5 (side > 0: right english; height > 0: follow)\n"
    "  trace  true: every event also lists every ball's state after it\n"
    "\n"
    "Output: {\"events\": [{\"time\", \"kind\", \"balls\"}...], \"final\": [{\"number\", \"x\", \"y\",\n"
    "         \"onTable\"}...], \"duration\": seconds}; kinds: strike, ball, cushion, pocket,\n"
    "         rolling, spinning, stop.\n"
    "Bad input: one line on standard error naming what is wrong, exit status 1.";

int usageError(const std::string& why) {
  std::fprintf(stderr, "zelbar-sim: %s\n%s\n", why.c_str(), kUsage);
  return 2;
}

int fail(const std::string& why) {
  std::fprintf(stderr, "zelbar-sim: %s\n", why.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string path;
  bool table = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help") {
      std::printf("%s\n\n%s\n", kUsage, kHelp);
      return 0;
    }
    if (arg == "--version") {
      std::printf("zelbar-sim %s\n", ZELBAR_VERSION);
      return 0;
    }
    if (arg == "--table") {
      table = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return usageError("unknown option " + arg);
    } else if (!path.empty()) {
      return usageError("more than one input file");
    } else {
      path = arg;
    }
  }
  physics::Simulator simulator;
  if (table) {
    if (!path.empty()) return usageError("--table takes no input file");
    std::printf("%s\n", zelbar_sim::tableJson(simulator.table()).dump().c_str());
    return 0;
  }
  std::string text;
  if (path.empty() || path == "-") {
    text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  } else {
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot read " + path);
    std::ostringstream all;
    all << in.rdbuf();
    if (in.bad()) return fail("cannot read " + path);
    text = all.str();
  }
  zelbar_sim::Scene scene;
  std::string error;
  if (!zelbar_sim::readScene(text, &scene, &error)) return fail(error);
  error = simulator.check(scene.balls, scene.stroke);
  if (!error.empty()) return fail(error);
  const physics::Shot shot = simulator.play(scene.balls, scene.stroke);
  const std::string out = zelbar_sim::shotJson(shot, scene.trace).dump();
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fputc('\n', stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
