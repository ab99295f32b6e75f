#include "tests/support/gl_test.h"

namespace zelbar_test {

void initGlut() {
  if (glutGet(GLUT_INIT_STATE)) return;
  int argc = 1;
  char name[] = "zelbar-test";
  char* argv[] = {name, nullptr};
  glutInit(&argc, argv);
  // Let glutDestroyWindow of the last window return to the test instead of exiting.
  glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
}

void endGlut() {
  if (glutGet(GLUT_INIT_STATE)) glutExit();
}

void pumpEvents() {
  for (int i = 0; i < 5; ++i) glutMainLoopEvent();
}

int makeWindow(int width, int height, const char* title) {
  initGlut();
  glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
  glutInitWindowSize(width, height);
  int id = glutCreateWindow(title);
  // freeglut insists on a display callback before it shows a window.
  glutDisplayFunc([] {});
  pumpEvents();
  return id;
}

Rgb readPixel(int x, int y) {
  float rgb[3] = {0, 0, 0};
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, 1, 1, GL_RGB, GL_FLOAT, rgb);
  return {rgb[0], rgb[1], rgb[2]};
}

void pixelProjection(int width, int height) {
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, width, 0, height, -10, 20);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

}  // namespace zelbar_test
