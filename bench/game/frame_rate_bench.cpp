// Frame rate of the shot loop: plays break shots in the real game window (the table
// model, textured balls, status bar) and reports frames per second beside the rate of
// an empty frame (clear and swap only) measured in the same run, on the same window.
//
// Run from the project root (it reads data/) with a display, e.g.
//   scripts/with-xvfb build/bench/game/frame_rate_bench [shots]
#include <GL/freeglut.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "game/ball_rack.h"
#include "game/pool_table.h"
#include "game/sound_player.h"
#include "shell/game_window.h"
#include "views/table_view.h"
#include "views/texture_set.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

}  // namespace

int main(int argc, char** argv) {
  int shots = argc > 1 ? std::atoi(argv[1]) : 5;
  glutInit(&argc, argv);
  GameWindow window("TORV - Zelbar v0.9", 600, 512, GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH,
                    CB_KEYBOARD | CB_MOUSE | CB_MOTION);
  TextureSet textures;
  texture_set = &textures;
  textures.loadIntro();
  textures.loadBalls();
  window.reshape(600, 512);
  for (int i = 0; i < 10; ++i) glutMainLoopEvent();

  // Break shots: re-rack, strike straight up the table at speed 8 (fast enough to reach
  // the rack, slow enough not to step past ball 1), play it out.
  int framesBefore = window.frames;
  auto start = Clock::now();
  for (int s = 0; s < shots; ++s) {
    window.tableView()->newRack();
    window.tableView()->table->rack->balls[0].setVelocity(0, 8);
    window.runShot();
  }
  double tableSeconds = seconds(start, Clock::now());
  int tableFrames = window.frames - framesBefore;

  // The same number of empty frames on the same window.
  start = Clock::now();
  for (int f = 0; f < tableFrames; ++f) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glutSwapBuffers();
  }
  glFinish();
  double emptySeconds = seconds(start, Clock::now());

  double tableFps = tableFrames / tableSeconds;
  double emptyFps = tableFrames / emptySeconds;
  std::printf("renderer:        %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  std::printf("break shots:     %d shots, %d frames in %.3f s\n", shots, tableFrames, tableSeconds);
  std::printf("table scene:     %.1f frames/s\n", tableFps);
  std::printf("empty frame:     %.1f frames/s\n", emptyFps);
  std::printf("table / empty:   %.3f\n", tableFps / emptyFps);
  std::printf("goal (>= 60 fps): %s\n", tableFps >= 60 ? "met" : "NOT met");
  texture_set = nullptr;
  std::fflush(stdout);
  std::_Exit(tableFps >= 60 ? 0 : 1);
}
