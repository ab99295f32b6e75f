// Frame rate of shots in the real game window (the table model, textured balls, status
// bar): break shots on the classic table (its shot loop) and on the real table (the
// stroke through the window, then the shot's frames from the idle callback), in
// alternated rounds, beside the rate of an empty frame (clear and swap only) measured
// in the same run, on the same window. Prints the medians and the median of the paired
// ratios real / classic (goal: at least 0.95).
//
// Run from the project root (it reads data/) with a display, e.g.
//   scripts/with-xvfb build/bench/game/frame_rate_bench [rounds] [classic shots] [step]
// with the real break shown at frames `step` seconds apart (default a 60th). For
// instruction counts per frame, run it under callgrind with collection only inside the
// two measured functions (a warm-up round before them compiles the renderer's shaders):
//   LP_NUM_THREADS=0 valgrind --tool=callgrind --collect-atstart=no
//     --toggle-collect='*classicBreaks*' --toggle-collect='*realBreak*'
//     build/bench/game/frame_rate_bench 1 2 0.1
#include <GL/freeglut.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "game/ball_rack.h"
#include "game/pool_table.h"
#include "game/sound_player.h"
#include "shell/game_window.h"
#include "shell/real_table_controller.h"
#include "tests/support/bench_arguments.h"
#include "tests/support/bench_figures.h"
#include "views/table_view.h"
#include "views/texture_set.h"

namespace {

using bench::Clock;
using bench::loadAverage;
using bench::median;
using bench::seconds;

struct Rate {
  int frames;
  double seconds;
  double fps() const { return frames / seconds; }
};

// Break shots on the classic table: re-rack, strike straight up the table at speed 8
// (fast enough to reach the rack, slow enough not to step past ball 1), play it out.
// Not inlined, so that callgrind can count its instructions alone.
__attribute__((noinline)) Rate classicBreaks(GameWindow& window, int shots) {
  int framesBefore = window.frames;
  auto start = Clock::now();
  for (int s = 0; s < shots; ++s) {
    window.tableView()->newRack();
    window.tableView()->table->rack->balls[0].setVelocity(0, 8);
    window.runShot();
  }
  return Rate{window.frames - framesBefore, seconds(start, Clock::now())};
}

// One hard break on the real table, struck at full power with Enter (the simulation
// of the whole shot is part of that stroke's frame), then its frames from
// the idle callback. Frame k shows the shot at k × step seconds: the shot's clock is set
// back before each frame, so that the frames drawn do not depend on how fast they are
// (a break of several seconds in real time would give a slow machine few frames).
__attribute__((noinline)) Rate realBreak(GameWindow& window, double step) {
  window.realTable()->rerack();
  int framesBefore = window.frames;
  auto start = Clock::now();
  window.realTable()->cue.pull = 1;
  window.keyboard(13, 0, 0);
  // The window's clock and this one both count from a steady clock, so the time passed
  // since the strike is the same on both, to a millisecond.
  const std::uint32_t struck = window.startTime;
  const auto strikeSeen = Clock::now();
  for (int k = 1; window.realShot; ++k) {
    const auto passedMs = static_cast<std::uint32_t>(seconds(strikeSeen, Clock::now()) * 1000);
    window.startTime = struck + passedMs - static_cast<std::uint32_t>(k * step * 1000);
    window.idle();
  }
  window.idle();  // the statistics line
  return Rate{window.frames - framesBefore, seconds(start, Clock::now())};
}

}  // namespace

int main(int argc, char** argv) {
  // Before GLUT, which would want a display for --help too.
  const bench::Arguments args(
      argc, argv,
      "usage: frame_rate_bench [ROUNDS [SHOTS [STEP]]]\n"
      "Plays ROUNDS rounds (11) of SHOTS classic break shots (5) and one real-table break\n"
      "shown at frames STEP seconds of the shot apart (a 60th) in the game's window (run it\n"
      "from the project's root under scripts/with-xvfb) and prints the frame rates.\n",
      0, 3);
  const int rounds = static_cast<int>(args.number(0, 11, 1, 10000));
  const int shots = static_cast<int>(args.number(1, 5, 1, 10000));
  const double step = args.decimal(2, 1 / 60.0, 0, 10);
  glutInit(&argc, argv);
  GameWindow window("TORV - Zelbar v0.9", 600, 512, GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH,
                    CB_KEYBOARD | CB_MOUSE | CB_MOTION);
  TextureSet textures;
  texture_set = &textures;
  textures.loadIntro();
  textures.loadBalls();
  window.reshape(600, 512);
  for (int i = 0; i < 10; ++i) glutMainLoopEvent();
  // The statistics lines of the shots would mix with the report.
  std::FILE* saved = stdout;
  stdout = std::fopen("/dev/null", "w");

  // Warm-up, not measured: each table's first frames compile the renderer's shaders.
  window.useRealTable(0, 0);
  window.tableView()->newRack();
  window.tableView()->table->rack->balls[0].setVelocity(0, 8);
  window.runShot();
  window.useRealTable(1, 0);
  window.realTable()->showShotAt(0);
  window.display();

  std::vector<double> classicFps, realFps, ratios;
  int classicFrames = 0, realFrames = 0;
  double classicSeconds = 0;
  for (int r = 0; r < rounds; ++r) {
    window.useRealTable(0, 0);
    Rate classic = classicBreaks(window, shots);
    window.useRealTable(1, 0);
    Rate real = realBreak(window, step);
    classicFps.push_back(classic.fps());
    realFps.push_back(real.fps());
    ratios.push_back(real.fps() / classic.fps());
    classicFrames += classic.frames;
    classicSeconds += classic.seconds;
    realFrames += real.frames;
  }

  // As many empty frames as one round of classic shots, on the same window.
  const int emptyFrames = classicFrames / rounds;
  auto start = Clock::now();
  for (int f = 0; f < emptyFrames; ++f) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glutSwapBuffers();
  }
  glFinish();
  double emptySeconds = seconds(start, Clock::now());

  std::fclose(stdout);
  stdout = saved;
  double tableFps = median(classicFps);
  double emptyFps = emptyFrames / emptySeconds;
  double ratio = median(ratios);
  std::printf("renderer:        %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  std::printf("rounds:          %d, each %d classic break shots then one real-table break\n", rounds, shots);
  std::printf("real break:      frames %.4f s of the shot apart\n", step);
  std::printf("classic breaks:  %d frames in %.3f s\n", classicFrames, classicSeconds);
  std::printf("real breaks:     %d frames\n", realFrames);
  std::printf("table scene:     %.1f frames/s (classic, median of rounds)\n", tableFps);
  std::printf("real table:      %.1f frames/s (median of rounds)\n", median(realFps));
  std::printf("empty frame:     %.1f frames/s\n", emptyFps);
  std::printf("table / empty:   %.3f\n", tableFps / emptyFps);
  std::printf("real / classic:  %.3f (median of the paired ratios; goal >= 0.95: %s)\n", ratio,
              ratio >= 0.95 ? "met" : "NOT met");
  std::printf("goal (>= 60 fps): %s\n", tableFps >= 60 ? "met" : "NOT met");
  texture_set = nullptr;
  std::fflush(stdout);
  std::_Exit(tableFps >= 60 && ratio >= 0.95 ? 0 : 1);
}
