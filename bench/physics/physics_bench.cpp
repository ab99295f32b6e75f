// Plays shots on the real table for the benchmark: the full-power break from the
// standard rack, random strokes into the full rack, or random 16-ball scenes, and
// prints the events per shot and the wall time per shot. bench/physics/run alternates
// the modes and counts instructions with callgrind.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <string>
#include <vector>

#include "physics/physics.h"
#include "tests/support/bench_arguments.h"
#include "tests/support/random_scenes.h"

namespace {

struct Case {
  std::vector<physics::BallState> balls;
  physics::Stroke stroke;
};

// COUNT shots of the mode, made before the clock starts.
std::vector<Case> cases(const std::string& mode, int count, const physics::Simulator& sim) {
  std::vector<Case> out;
  physics_test::RandomScenes random(2026);
  for (int n = 0; n < count; ++n) {
    if (mode == "break") {
      out.push_back({physics::standardRack(), physics::Stroke{0, 1, 300, 0, 0}});
    } else if (mode == "strokes") {
      // From the head spot into the rack and anywhere else, up to a full-power break.
      out.push_back({physics::standardRack(), random.stroke(300)});
    } else {
      out.push_back({random.scene(16, sim.table()), random.stroke(300)});
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const bench::Arguments args(
      argc, argv,
      "usage: physics_bench break|strokes|scenes COUNT\n"
      "Plays COUNT shots on the real table (0 for the cost of starting alone): the full-power\n"
      "break, random strokes into the full rack or random 16-ball scenes, and prints the\n"
      "events, wall time and processor time per shot.\n",
      2, 2);
  const std::string mode = args.operand(0);
  if (mode != "break" && mode != "strokes" && mode != "scenes") args.refuse("unknown mode \"" + mode + "\"");
  const int count = static_cast<int>(args.number(1, 0, 0, 100000000));
  const physics::Simulator sim;
  const std::vector<Case> shots = cases(mode, count, sim);
  long events = 0;
  // Wall time, and the processor time this process used (which a loaded machine's
  // waiting does not inflate).
  timespec cpu0, cpu1;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu0);
  const auto start = std::chrono::steady_clock::now();
  for (const Case& c : shots) events += static_cast<long>(sim.play(c.balls, c.stroke).events().size());
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu1);
  const double cpu = (cpu1.tv_sec - cpu0.tv_sec) + 1e-9 * (cpu1.tv_nsec - cpu0.tv_nsec);
  const double n = count > 0 ? count : 1;
  std::printf("%s: %d shots, %.1f events a shot, %.2f us a shot, %.2f us of processor time a shot, "
              "%.0f shots a second of processor time\n",
              mode.c_str(), count, events / n, seconds / n * 1e6, cpu / n * 1e6, cpu > 0 ? count / cpu : 0.0);
  return 0;
}
