// Frame rate of aiming on the real table in the game window (the table model,
// textured balls, status bar, the stick shown in Hit mode) with the aim guide on,
// against the same frames with it off. Each frame turns the stick a little, so the
// guide is worked out afresh every frame, as while the player sweeps the aim: across
// the full rack from the head spot, where each stroke runs into many balls. The rounds
// alternate which of the two goes first; prints the medians of each, the median of the
// paired ratios guided / plain, the same for this process's processor time a frame
// (the renderer's threads included; a loaded machine's waiting is not), the guide's
// own time per frame, and the load average before and after.
//
// Run from the project root (it reads data/) with a display, e.g.
//   scripts/with-xvfb build/bench/game/guide_frame_rate_bench [rounds] [frames]
#include <GL/freeglut.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "play/aim_guide.h"
#include "shell/game_window.h"
#include "tests/support/bench_arguments.h"
#include "tests/support/bench_figures.h"
#include "shell/real_table_controller.h"
#include "views/texture_set.h"

namespace {

using bench::Clock;
using bench::loadAverage;
using bench::median;
using bench::seconds;

double processorSeconds() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + 1e-9 * t.tv_nsec;
}

struct Rate {
  double fps;         // frames a second of wall time
  double cpuPerFrame; // processor seconds a frame
};

// The stick's angle at frame f of a pass: a sweep across the rack and back, 12 degrees
// either side of straight up the table, in steps fine enough that no two frames of a
// pass aim alike.
float sweep(int f, int frames) {
  const double share = static_cast<double>(f) / frames;
  const double triangle = share < 0.5 ? 2 * share : 2 - 2 * share;
  return static_cast<float>(-12 + 24 * triangle + 0.001 * f);
}

// `frames` frames of aiming, the guide on or off. Not inlined, so that a profiler can
// tell it apart.
__attribute__((noinline)) Rate aiming(GameWindow& window, bool guide, int frames) {
  RealTableController* real = window.realTable();
  real->setGuide(guide);
  const double cpu = processorSeconds();
  const auto start = Clock::now();
  for (int f = 0; f < frames; ++f) {
    real->cue.angle = sweep(f, frames);
    window.display();
  }
  glFinish();
  return Rate{frames / seconds(start, Clock::now()), (processorSeconds() - cpu) / frames};
}

// The guide's own work for the same sweep, without drawing: microseconds a frame.
double guideMicroseconds(RealTableController* real, int frames) {
  const auto start = Clock::now();
  std::size_t points = 0;
  Cue cue = real->cue;
  for (int f = 0; f < frames; ++f) {
    cue.angle = sweep(f, frames);
    const AimGuide guide = AimGuide::compute(real->table.simulator(), real->table.balls(),
                                             cue.stroke(Cue::kMaxSpeed / 3));
    points += guide.path.size() + guide.after.size() + guide.objectPath.size();
  }
  const double us = seconds(start, Clock::now()) / frames * 1e6;
  return points > 0 ? us : -1;
}

}  // namespace

int main(int argc, char** argv) {
  // Before GLUT, which would want a display for --help too.
  const bench::Arguments args(
      argc, argv,
      "usage: guide_frame_rate_bench [ROUNDS [FRAMES]]\n"
      "Aims on the real table in the game's window for ROUNDS rounds (11) of FRAMES frames\n"
      "(120) with the aim guide on and off in turn, the stick sweeping across the rack so\n"
      "the guide is worked out afresh each frame (run it from the project's root under\n"
      "scripts/with-xvfb), and prints the paired frame rates and processor time per frame.\n",
      0, 2);
  const int rounds = static_cast<int>(args.number(0, 11, 1, 10000));
  const int frames = static_cast<int>(args.number(1, 120, 1, 1000000));
  glutInit(&argc, argv);
  GameWindow window("TORV - Zelbar v0.9", 600, 512, GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH,
                    CB_KEYBOARD | CB_MOUSE | CB_MOTION);
  TextureSet textures;
  texture_set = &textures;
  textures.loadIntro();
  textures.loadBalls();
  window.reshape(600, 512);
  for (int i = 0; i < 10; ++i) glutMainLoopEvent();

  const std::string loadBefore = loadAverage();
  window.useRealTable(1, 0);
  window.keyboard('1', 0, 0);  // Hit mode: the stick shown, aiming
  RealTableController* real = window.realTable();
  // Warm-up, not measured: the first frames compile the renderer's shaders.
  aiming(window, true, 10);
  aiming(window, false, 10);

  std::vector<double> onFps, offFps, ratios, onCpu, offCpu, cpuRatios;
  for (int r = 0; r < rounds; ++r) {
    Rate on{}, off{};
    if (r % 2 == 0) {
      on = aiming(window, true, frames);
      off = aiming(window, false, frames);
    } else {
      off = aiming(window, false, frames);
      on = aiming(window, true, frames);
    }
    onFps.push_back(on.fps);
    offFps.push_back(off.fps);
    ratios.push_back(on.fps / off.fps);
    onCpu.push_back(on.cpuPerFrame * 1e3);
    offCpu.push_back(off.cpuPerFrame * 1e3);
    cpuRatios.push_back(off.cpuPerFrame / on.cpuPerFrame);
  }
  const double guideUs = guideMicroseconds(real, frames);
  const std::string loadAfter = loadAverage();

  const double ratio = median(ratios);
  std::printf("renderer:        %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  std::printf("rounds:          %d, each %d aiming frames with the guide and %d without, alternating first\n",
              rounds, frames, frames);
  std::printf("guide on:        %.1f frames/s (median of rounds)\n", median(onFps));
  std::printf("guide off:       %.1f frames/s (median of rounds)\n", median(offFps));
  std::printf("on / off:        %.3f (median of the paired ratios; lowest %.3f, highest %.3f)\n", ratio,
              *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()));
  std::printf("processor time:  %.2f ms a frame on, %.2f ms off (medians); off / on %.3f (median of the "
              "paired ratios)\n", median(onCpu), median(offCpu), median(cpuRatios));
  std::printf("guide alone:     %.0f us a frame (the simulation and its paths, no drawing)\n", guideUs);
  std::printf("load average:    %s before, %s after (1, 5, 15 minutes)\n", loadBefore.c_str(), loadAfter.c_str());
  texture_set = nullptr;
  std::fflush(stdout);
  std::_Exit(0);
}
