// The yardstick for the game's start-up: a GLUT window of the game's size and display
// mode that only clears to one colour and swaps. launch_bench times how long it takes
// from launch until that colour shows, beside the game's launch to its intro.
#include <GL/freeglut.h>

namespace {

void display() {
  glClearColor(0.2f, 0.4f, 0.6f, 1.0f);  // (51, 102, 153): what launch_bench waits for
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glutSwapBuffers();
}

}  // namespace

int main(int argc, char** argv) {
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
  glutInitWindowSize(600, 512);
  glutCreateWindow("bare GLUT window");
  glutDisplayFunc(display);
  glutMainLoop();
  return 0;
}
