// Helpers for tests that need a real GLUT window and OpenGL context. They run on the
// virtual X server that scripts/test starts (DISPLAY set by scripts/with-xvfb).
#pragma once

#include <GL/freeglut.h>

namespace zelbar_test {

// Calls glutInit unless GLUT is running already (GLUT refuses a second call).
void initGlut();

// Ends GLUT, closing every window it still has, so that the next initGlut starts
// afresh. freeglut never hands out a window id twice while it runs, and the window
// framework's registry holds ids below 32 only: tests that make many windows end GLUT
// after each test so the ones after them still get ids inside the registry.
void endGlut();

// Creates a plain top-level GLUT window (RGBA, double buffered, depth) of the given
// size, makes it current, processes its pending events and returns its id.
int makeWindow(int width, int height, const char* title = "zelbar test");

// Lets GLUT handle pending window-system events (map, reshape) without blocking.
void pumpEvents();

struct Rgb {
  float r, g, b;
};

// Reads one pixel of the back buffer (window coordinates, origin bottom-left).
Rgb readPixel(int x, int y);

// An orthographic pixel projection over the whole of a width-by-height viewport.
void pixelProjection(int width, int height);

}  // namespace zelbar_test
