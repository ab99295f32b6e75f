// Compiles a model into an OpenGL display list with the installed drawing library.
//   model_list IN.obj     (needs a display)
#include <GL/glut.h>

#include <cstdio>
#include <string>

#include <model/model.h>

int main(int argc, char** argv) {
  glutInit(&argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: model_list IN.obj\n");
    return 2;
  }
  glutInitDisplayMode(GLUT_RGB | GLUT_DEPTH);
  glutInitWindowSize(64, 64);
  glutCreateWindow("model_list");
  std::string error;
  ObjModel* model = glmTryReadOBJ(argv[1], &error);
  if (!model) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  glmVertexNormals(model, 90);
  unsigned list = glmCompileList(model, MODEL_SMOOTH | MODEL_MATERIAL);
  glmFreeModel(model);
  std::printf("display list: %s\n", list != 0 && glIsList(list) ? "made" : "missing");
  return glGetError() == GL_NO_ERROR ? 0 : 1;
}
