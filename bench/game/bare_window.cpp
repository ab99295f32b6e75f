// The yardstick for the game's start-up: a GLUT window of the game's size and display
// mode that only clears to one colour and swaps. launch_bench times how long it takes
// from launch until that colour shows, beside the game's launch to its intro.
#include <GL/freeglut.h>

#include "tests/support/bench_arguments.h"

namespace {

void display() {
  glClearColor(0.2f, 0.4f, 0.6f, 1.0f);  // (51, 102, 153): what launch_bench waits for
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glutSwapBuffers();
}

}  // namespace

int main(int argc, char** argv) {
  // Before GLUT, which would want a display for --help too.
  const bench::Arguments args(argc, argv,
                              "usage: bare_glut_window\n"
                              "A GLUT window of the game's size and mode that clears to one colour and swaps:\n"
                              "launch_bench's yardstick. It takes no arguments and runs until it is closed.\n",
                              0, 0);
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
  glutInitWindowSize(600, 512);
  glutCreateWindow("bare GLUT window");
  glutDisplayFunc(display);
  glutMainLoop();
  return 0;
}
