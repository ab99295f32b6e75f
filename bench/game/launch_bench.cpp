// Launch to intro: the time from launching the game until its intro picture and
// "Welcome:" are on screen, beside the time a bare GLUT window of the same size and
// display mode (bare_glut_window: clear and swap only) takes until its first frame
// shows. The two are launched alternately, one at a time, after a warm-up launch of
// each; every round, the medians and the median of the paired ratios are printed.
// Both are watched the same way: the window's pixels are read back every millisecond
// from the moment the window is mapped.
//
// Needs an X display that nothing else maps windows on, e.g.
//   scripts/with-xvfb build/bench/game/launch_bench [ROUNDS [GAME]]
// with 11 rounds and the game of this build by default.
// The game runs in the project's root, so it reads the project's data/.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/bench_arguments.h"
#include "tests/support/bench_figures.h"

extern char** environ;

namespace {

using bench::Clock;
using bench::loadAverage;
using bench::median;
using bench::seconds;

struct Rgb {
  int r, g, b;
};

int ignoreXErrors(Display*, XErrorEvent*) { return 0; }

int channel(unsigned long pixel, unsigned long mask) {
  if (!mask) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  return static_cast<int>(((pixel & mask) >> shift) * 255 / (mask >> shift));
}

// A region of the window as RGB, rows from the top; empty while it can't be read.
std::vector<Rgb> grab(Display* display, Window window, int x, int y, int width, int height) {
  std::vector<Rgb> pixels;
  XImage* image = XGetImage(display, window, x, y, width, height, AllPlanes, ZPixmap);
  if (!image) return pixels;
  pixels.reserve(static_cast<size_t>(width) * height);
  for (int j = 0; j < height; ++j) {
    for (int i = 0; i < width; ++i) {
      unsigned long p = XGetPixel(image, i, j);
      pixels.push_back({channel(p, image->red_mask), channel(p, image->green_mask), channel(p, image->blue_mask)});
    }
  }
  XDestroyImage(image);
  return pixels;
}

// The game's status bar shows "Welcome:" (blue text from x 8 on, ending before x 80;
// "Loading.." and "Welcome .. " run further) and its intro picture covers the middle
// of the table view.
bool gameShowsIntro(Display* display, Window window) {
  // From (1, 1): without a window manager the window lies at (-1, -1), and only the
  // part on the screen can be read.
  const int width = 259, height = 25;
  std::vector<Rgb> bar = grab(display, window, 1, 1, width, height);
  if (bar.empty()) return false;
  int first = -1, last = -1;
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      const Rgb& p = bar[static_cast<size_t>(y) * width + x];
      if (p.b > 200 && p.r < 60 && p.g < 60) {
        if (first < 0) first = x + 1;
        last = x + 1;
        break;
      }
    }
  }
  if (first < 8 || last < 70 || last >= 80) return false;
  std::vector<Rgb> row = grab(display, window, 150, 275, 300, 1);
  int lit = 0;
  for (const Rgb& p : row) lit += std::max({p.r, p.g, p.b}) > 12;
  return !row.empty() && lit >= 270;
}

// The bare window shows its clear colour, (51, 102, 153).
bool bareShowsFrame(Display* display, Window window) {
  std::vector<Rgb> p = grab(display, window, 300, 256, 1, 1);
  return !p.empty() && std::abs(p[0].r - 51) <= 2 && std::abs(p[0].g - 102) <= 2 && std::abs(p[0].b - 153) <= 2;
}

struct Subject {
  const char* name;
  const char* program;
  bool (*ready)(Display*, Window);
};

// Milliseconds from spawning the program until ready() holds for its window, or a
// negative number when it exits or takes more than 30 s.
double launch(Display* display, const Subject& subject) {
  Window root = DefaultRootWindow(display);
  XSync(display, True);  // forget the events of earlier launches

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawn_file_actions_addchdir_np(&actions, ZELBAR_SOURCE_DIR);
  char* argv[] = {const_cast<char*>(subject.program), nullptr};
  pid_t pid = 0;
  Clock::time_point start = Clock::now();
  int spawned = posix_spawn(&pid, subject.program, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;

  double ms = -1;
  Window window = 0;
  const Clock::time_point deadline = start + std::chrono::seconds(30);
  while (Clock::now() < deadline) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && event.xmap.event == root && !event.xmap.override_redirect) {
        window = event.xmap.window;
      }
    }
    if (window && subject.ready(display, window)) {
      ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      break;
    }
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      pid = 0;
      break;
    }
    if (window) {
      usleep(1000);
    } else {
      pollfd connection{ConnectionNumber(display), POLLIN, 0};
      poll(&connection, 1, 1);
    }
  }
  if (pid > 0) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  // Until the window is gone, so the next launch starts on an empty screen.
  for (int i = 0; window && i < 200; ++i) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) break;
    usleep(5000);
  }
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  const bench::Arguments args(
      argc, argv,
      "usage: launch_bench [ROUNDS [GAME]]\n"
      "Times launch to the intro of the game GAME (this build's) against launch to the\n"
      "first frame of bare_glut_window, ROUNDS times alternately (11), on the X display\n"
      "(run it under scripts/with-xvfb), and prints the medians and their paired ratio.\n",
      0, 2);
  const int rounds = static_cast<int>(args.number(0, 11, 1, 10000));
  // Another build of the game may stand in, to compare two builds against one yardstick.
  const char* gameProgram = args.count() > 1 ? args.operand(1) : ZELBAR_PATH;
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "launch_bench: no X display (run it under scripts/with-xvfb)\n");
    return 2;
  }
  XSetErrorHandler(ignoreXErrors);
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);

  const Subject bare{"bare window", BARE_WINDOW_PATH, bareShowsFrame};
  const Subject game{"game", gameProgram, gameShowsIntro};
  const char* audio = std::getenv("SDL_AUDIODRIVER");
  std::printf("launch to first frame (bare GLUT window) and to intro with \"Welcome:\" (game)\n");
  std::printf("game: %s\n", gameProgram);
  std::printf("SDL_AUDIODRIVER: %s\n", audio ? audio : "(unset)");
  std::printf("load average at start: %s\n", loadAverage().c_str());
  // Warm-up: the page cache holds both programs, their libraries and the game's data.
  if (launch(display, bare) < 0 || launch(display, game) < 0) {
    std::fprintf(stderr, "launch_bench: a warm-up launch failed (is the game built, and data/ complete?)\n");
    return 2;
  }

  std::vector<double> bareMs, gameMs, ratios;
  std::printf("%6s %10s %10s %7s\n", "round", "bare ms", "game ms", "ratio");
  for (int r = 0; r < rounds; ++r) {
    // Alternate which goes first, so a drift in the machine's load touches both alike.
    double b, g;
    if (r % 2 == 0) {
      b = launch(display, bare);
      g = launch(display, game);
    } else {
      g = launch(display, game);
      b = launch(display, bare);
    }
    if (b < 0 || g < 0) {
      std::fprintf(stderr, "launch_bench: round %d: a launch failed or took over 30 s\n", r + 1);
      return 2;
    }
    bareMs.push_back(b);
    gameMs.push_back(g);
    ratios.push_back(g / b);
    std::printf("%6d %10.1f %10.1f %7.2f\n", r + 1, b, g, g / b);
    std::fflush(stdout);
  }
  double ratio = median(ratios);
  std::printf("median bare window:   %.1f ms (%.1f to %.1f)\n", median(bareMs),
              *std::min_element(bareMs.begin(), bareMs.end()), *std::max_element(bareMs.begin(), bareMs.end()));
  std::printf("median game to intro: %.1f ms (%.1f to %.1f)\n", median(gameMs),
              *std::min_element(gameMs.begin(), gameMs.end()), *std::max_element(gameMs.begin(), gameMs.end()));
  std::printf("median paired ratio:  %.2f\n", ratio);
  std::printf("load average at end:  %s\n", loadAverage().c_str());
  std::printf("goal (ratio <= 2):    %s\n", ratio <= 2.0 ? "met" : "NOT met");
  XCloseDisplay(display);
  return ratio <= 2.0 ? 0 : 1;
}
