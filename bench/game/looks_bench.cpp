// Frame rate of the real table's look: a hard break on the real table drawn three
// ways in one run, at the window size given (1280×720 by default):
//   plain - the real table as it was drawn before its lamps, shadows and room (the
//           headlight, coarse balls), in a window without multisampling, as the game
//           opened its window then;
//   high  - the game's default graphics, in a multisampled window when the system
//           offers one (as the game opens its window now);
//   low   - the low graphics setting, in the plain window (the game opens no
//           multisampled window for low graphics).
// Each round draws one break each way, in an order that turns with the round, so a
// change in the machine's load touches all three alike. Prints each round, the medians,
// the paired ratios to plain and the load average before and after.
//
// Run from the project root (it reads data/) with a display large enough for two
// windows one above the other, e.g.
//   scripts/with-xvfb --size 1300x1500 build/bench/game/looks_bench [ROUNDS [STEP [WxH]]]
#include <GL/freeglut.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "shell/game_window.h"
#include "shell/real_table_controller.h"
#include "tests/support/bench_arguments.h"
#include "tests/support/bench_figures.h"
#include "views/real_table_view.h"
#include "views/texture_set.h"

namespace {

using bench::Clock;
using bench::loadAverage;
using bench::median;
using bench::seconds;

// A game window with its own pictures (textures belong to one window's context).
struct Subject {
  GameWindow* window;
  TextureSet* textures;
  RealTableLook::Detail detail;
  const char* name;
};

void select(const Subject& s) {
  glutSetWindow(s.window->id);
  texture_set = s.textures;
  s.window->realTable()->felt().look.detail = s.detail;
}

// One hard break struck at full power with Enter, then its frames from the idle
// callback, frame k showing the shot at k × step seconds (the shot's clock set back
// before each frame, so every way draws the same frames however fast it is). Frames
// per second of wall time.
__attribute__((noinline)) double realBreak(const Subject& s, double step) {
  select(s);
  GameWindow& window = *s.window;
  window.realTable()->rerack();
  const int framesBefore = window.frames;
  const auto start = Clock::now();
  window.realTable()->cue.pull = 1;
  window.keyboard(13, 0, 0);
  const std::uint32_t struck = window.startTime;
  const auto strikeSeen = Clock::now();
  for (int k = 1; window.realShot; ++k) {
    const auto passedMs = static_cast<std::uint32_t>(seconds(strikeSeen, Clock::now()) * 1000);
    window.startTime = struck + passedMs - static_cast<std::uint32_t>(k * step * 1000);
    window.idle();
  }
  glFinish();
  const double fps = (window.frames - framesBefore) / seconds(start, Clock::now());
  window.idle();  // the statistics line
  return fps;
}

}  // namespace

int main(int argc, char** argv) {
  const bench::Arguments args(
      argc, argv,
      "usage: looks_bench [ROUNDS [STEP [WIDTHxHEIGHT]]]\n"
      "Draws ROUNDS rounds (11) of a real-table break three ways (the plain look of\n"
      "before, high and low graphics) at frames STEP seconds of the shot apart (a 60th)\n"
      "in windows WIDTHxHEIGHT pixels (1280x720) and prints the frame rates. Run it from\n"
      "the project's root under scripts/with-xvfb --size 1300x1500.\n",
      0, 3);
  const int rounds = static_cast<int>(args.number(0, 11, 1, 10000));
  const double step = args.decimal(1, 1 / 60.0, 0.001, 10);
  int width = 1280, height = 720;
  if (args.count() > 2 && std::sscanf(args.operand(2), "%dx%d", &width, &height) != 2) {
    std::fprintf(stderr, "looks_bench: size \"%s\" is not WIDTHxHEIGHT\n", args.operand(2));
    return 2;
  }
  glutInit(&argc, argv);
  const unsigned plainMode = GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH;
  glutInitDisplayMode(plainMode | GLUT_MULTISAMPLE);
  const unsigned fineMode = glutGet(GLUT_DISPLAY_MODE_POSSIBLE) ? plainMode | GLUT_MULTISAMPLE : plainMode;
  const unsigned callbacks = CB_KEYBOARD | CB_MOUSE | CB_MOTION;

  Subject subjects[3];
  GameWindow* windows[2];
  TextureSet* textures[2];
  for (int i = 0; i < 2; ++i) {
    glutInitWindowPosition(0, i * (height + 40));
    windows[i] = new GameWindow("TORV - Zelbar v0.9", width, height, i ? fineMode : plainMode, callbacks);
    textures[i] = new TextureSet();
    texture_set = textures[i];
    textures[i]->loadIntro();
    textures[i]->loadBalls();
    windows[i]->reshape(width, height);
    windows[i]->useRealTable(1, 0);
  }
  for (int i = 0; i < 10; ++i) glutMainLoopEvent();
  subjects[0] = {windows[0], textures[0], RealTableLook::PLAIN, "plain"};
  subjects[1] = {windows[1], textures[1], RealTableLook::HIGH, "high"};
  subjects[2] = {windows[0], textures[0], RealTableLook::LOW, "low"};
  GLint samples = 0;
  glutSetWindow(windows[1]->id);
  glGetIntegerv(GL_SAMPLES, &samples);

  std::FILE* saved = stdout;
  stdout = std::fopen("/dev/null", "w");
  const std::string loadBefore = loadAverage();
  // Warm-up, not measured: the first frames of each way compile the renderer's shaders
  // and read the look's art.
  for (const Subject& s : subjects) realBreak(s, 0.25);

  std::vector<double> fps[3], ratioHigh, ratioLow;
  std::vector<std::string> lines;
  for (int r = 0; r < rounds; ++r) {
    double got[3];
    for (int k = 0; k < 3; ++k) {
      const int i = (r + k) % 3;
      got[i] = realBreak(subjects[i], step);
    }
    for (int i = 0; i < 3; ++i) fps[i].push_back(got[i]);
    ratioHigh.push_back(got[1] / got[0]);
    ratioLow.push_back(got[2] / got[0]);
    char line[128];
    std::snprintf(line, sizeof line, "%6d %9.1f %9.1f %9.1f %8.3f %8.3f\n", r + 1, got[0], got[1], got[2],
                  got[1] / got[0], got[2] / got[0]);
    lines.push_back(line);
  }
  const std::string loadAfter = loadAverage();
  std::fclose(stdout);
  stdout = saved;

  std::printf("renderer:      %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  std::printf("windows:       %d x %d; high with %d samples a pixel\n", width, height, samples);
  std::printf("real break:    frames %.4f s of the shot apart, %d rounds\n", step, rounds);
  std::printf("load average:  %s before, %s after\n", loadBefore.c_str(), loadAfter.c_str());
  std::printf("%6s %9s %9s %9s %8s %8s\n", "round", "plain", "high", "low", "high/pl", "low/pl");
  for (const std::string& line : lines) std::fputs(line.c_str(), stdout);
  const double high = median(fps[1]);
  std::printf("median frames/s: plain %.1f, high %.1f, low %.1f\n", median(fps[0]), high, median(fps[2]));
  std::printf("median paired ratio to plain: high %.3f, low %.3f\n", median(ratioHigh), median(ratioLow));
  std::printf("goal (high >= 60 frames/s): %s\n", high >= 60 ? "met" : "NOT met");
  texture_set = nullptr;
  std::fflush(stdout);
  std::_Exit(high >= 60 ? 0 : 1);
}
