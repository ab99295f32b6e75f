// Reads one OBJ file with glmReadOBJ and releases it: one whole process per reading,
// timed from outside by bench/model/run. Usage: model_read_glm FILE
#include <cstdio>

#include "model/model.h"
#include "tests/support/bench_arguments.h"

int main(int argc, char** argv) {
  const bench::Arguments args(argc, argv,
                              "usage: model_read_glm FILE\n"
                              "Reads the OBJ model FILE with glmReadOBJ and prints its triangle count.\n",
                              1, 1);
  ObjModel* model = glmReadOBJ(args.operand(0));
  std::printf("triangles: %u\n", model->triangleCount);
  glmFreeModel(model);
  return 0;
}
