// Reads one OBJ file with glmReadOBJ and releases it: one whole process per reading,
// timed from outside by bench/model/run. Usage: model_read_glm FILE
#include <cstdio>

#include "model/model.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: model_read_glm FILE\n");
    return 2;
  }
  ObjModel* model = glmReadOBJ(argv[1]);
  std::printf("triangles: %u\n", model->triangleCount);
  glmFreeModel(model);
  return 0;
}
