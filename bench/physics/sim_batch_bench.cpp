// zelbar-sim's batch mode against a process a scene: writes random single-ball scenes
// as JSON Lines, and runs zelbar-sim over them either as one --batch process or as one
// process per scene, printing the wall time and the processor time the children used.
// bench/physics/batch alternates the runs and takes the paired ratios.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "physics/physics.h"
#include "tests/support/bench_arguments.h"
#include "tests/support/random_scenes.h"

// POSIX leaves this declaration to the program; spawnAndWait passes it on so that children run
// with this process's environment.
extern char** environ;

namespace {

const char kUsage[] =
    "usage: sim_batch_bench write COUNT FILE | processes ZELBAR_SIM FILE | batch ZELBAR_SIM FILE JOBS |\n"
    "       inprocess FILE\n"
    "write: COUNT random single-ball scenes (the cue ball anywhere on the felt, a stroke in any\n"
    "  direction up to 300 table units a second, any tip) into FILE, one a line.\n"
    "processes: plays every line of FILE with a zelbar-sim process of its own.\n"
    "batch: plays FILE with one zelbar-sim --batch --jobs JOBS.\n"
    "Both print the scenes, the wall time and the processor time the zelbar-sim processes used;\n"
    "their output goes to /dev/null, and a run that is not status 0 counts as failed.\n"
    "inprocess: checks and plays every scene of FILE (as written by write) with the library in\n"
    "  this process, as the Python module's many-scenes call does, and prints the time it took.\n";

// User plus system time of the children already waited for, as a running total over the life of
// this process. A child still running adds nothing, so callers take the difference of two readings
// with every wait in between. With 1 s 600000 us of user time and 0 s 700000 us of system time it
// gives 1 + 1.3 = 2.3.
double childSeconds() {
  rusage u;
  getrusage(RUSAGE_CHILDREN, &u);
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + 1e-6 * (u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

// Runs argv with standard input from `input` (a descriptor, or -1 for /dev/null) and
// standard output and error to /dev/null; its exit status, or -1.
int spawnAndWait(const std::vector<std::string>& args, int input) {
  // Holds pointers into the strings of args, which must stay alive and unchanged until the spawn;
  // the null pointer ends the list.
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (input >= 0) {
    // The child gets a duplicate as descriptor 0; input itself stays open here and remains the
    // caller's to close.
    posix_spawn_file_actions_adddup2(&actions, input, 0);
  } else {
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  }
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  // The first argument is taken as a path, with no search of PATH. Failure comes back as a nonzero
  // error number, not through errno.
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  // A wait interrupted by a signal returns -1 and is tried again. Reaping the child here is also
  // what brings its times into childSeconds.
  while (waitpid(pid, &status, 0) < 0) {
  }
  // A child ended by a signal has no exit status and gives -1, which callers count as a failure
  // like any nonzero status.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void report(const char* mode, long scenes, double wall, double cpu, long failed) {
  std::printf("%s: %ld scenes, %.4f s wall, %.4f s of processor time, %ld failed\n", mode, scenes, wall, cpu,
              failed);
}

}  // namespace

int main(int argc, char** argv) {
  // The range 2 to 4 spans all modes, and the mode word itself counts: "write COUNT FILE" is 3.
  // Each mode then checks its own exact number.
  const bench::Arguments args(argc, argv, kUsage, 2, 4);
  const std::string mode = args.operand(0);
  if (mode == "write") {
    if (args.count() != 3) args.refuse("write takes COUNT and FILE");
    const long count = static_cast<long>(args.number(1, 0, 1, 10000000));
    const physics::TableGeometry table = physics::TableGeometry::standard();
    physics_test::RandomScenes random(34);
    std::FILE* out = std::fopen(args.operand(2), "w");
    if (!out) {
      std::perror(args.operand(2));
      return 1;
    }
    for (long n = 0; n < count; ++n) {
      const physics::BallState cue = random.scene(1, table)[0];
      const physics::Stroke s = random.stroke(300);
      // Seventeen significant digits bring a double back exactly when read. The layout and the
      // order of the numbers must stay in step with the sscanf format of inprocess.
      std::fprintf(out,
                   "{\"balls\": [{\"number\": 0, \"x\": %.17g, \"y\": %.17g}], \"shot\": {\"aim\": [%.17g, %.17g], "
                   "\"speed\": %.17g, \"tip\": [%.17g, %.17g]}}\n",
                   cue.position.x, cue.position.y, s.aimX, s.aimY, s.speed, s.side, s.height);
    }
    // Closing flushes what is still buffered, so a failed write may show only here.
    return std::fclose(out) == 0 ? 0 : 1;
  }
  if (mode == "inprocess") {
    if (args.count() != 2) args.refuse("inprocess takes FILE");
    std::ifstream in(args.operand(1));
    std::vector<std::vector<physics::BallState>> scenes;
    std::vector<physics::Stroke> strokes;
    for (std::string line; std::getline(in, line);) {
      physics::BallState cue;
      physics::Stroke s;
      // All seven numbers must convert: two for the position, two for the aim, the speed and two
      // for the tip. An empty line converts none and is refused too.
      if (std::sscanf(line.c_str(),
                      "{\"balls\": [{\"number\": 0, \"x\": %lf, \"y\": %lf}], \"shot\": {\"aim\": [%lf, %lf], "
                      "\"speed\": %lf, \"tip\": [%lf, %lf]}}",
                      &cue.position.x, &cue.position.y, &s.aimX, &s.aimY, &s.speed, &s.side, &s.height) != 7) {
        args.refuse("not a scene of write: " + line);
      }
      scenes.push_back({cue});
      strokes.push_back(s);
    }
    // One simulator serves every scene; it is built, and the file parsed, before the clock starts.
    const physics::Simulator sim;
    long events = 0, failed = 0;
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t k = 0; k < scenes.size(); ++k) {
      // A scene that fails the check is counted but still played, so its time and events are in
      // the totals.
      if (!sim.check(scenes[k], strokes[k]).empty()) ++failed;
      events += static_cast<long>(sim.play(scenes[k], strokes[k]).events().size());
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("inprocess: %zu scenes, %.6f s wall, %ld events, %ld failed\n", scenes.size(), wall, events, failed);
    return 0;
  }
  if (mode != "processes" && mode != "batch") args.refuse("unknown mode \"" + mode + "\"");
  const std::string sim = args.operand(1);
  const std::string file = args.operand(2);
  if (mode == "processes") {
    if (args.count() != 3) args.refuse("processes takes ZELBAR_SIM and FILE");
    // The lines are read ahead so that the timed loop does not include reading the file.
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    if (lines.empty()) args.refuse("no scenes in " + file);
    long failed = 0;
    const double cpu0 = childSeconds();
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& line : lines) {
      // A scene is a few hundred bytes: the pipe holds it whole before the child reads.
      int fds[2];
      if (pipe(fds) != 0) return 1;
      // getline dropped the newline, so it is put back.
      const std::string text = line + "\n";
      if (write(fds[1], text.data(), text.size()) != static_cast<ssize_t>(text.size())) return 1;
      // This must come before the spawn: a child that inherited the write end would hold its own
      // input open and never see the end of it.
      close(fds[1]);
      if (spawnAndWait({sim}, fds[0]) != 0) ++failed;
      // Without this each scene would leave a descriptor open, and a long file would run into the
      // process's limit.
      close(fds[0]);
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    report("processes", static_cast<long>(lines.size()), wall, childSeconds() - cpu0, failed);
    return 0;
  }
  if (args.count() != 4) args.refuse("batch takes ZELBAR_SIM, FILE and JOBS");
  const long jobs = static_cast<long>(args.number(3, 1, 1, 1024));
  long scenes = 0;
  {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) ++scenes;
  }
  const double cpu0 = childSeconds();
  const auto start = std::chrono::steady_clock::now();
  // The child opens the scenes by name, so its standard input is /dev/null. The wall time includes
  // starting the process.
  const int status = spawnAndWait({sim, "--batch", "--jobs", std::to_string(jobs), file}, -1);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // One exit status stands for the whole batch, so a nonzero one reports every scene as failed:
  // 1000 lines and status 1 give 1000 failed.
  report(("batch --jobs " + std::to_string(jobs)).c_str(), scenes, wall, childSeconds() - cpu0, status == 0 ? 0 : scenes);
  return 0;
}
