// Reads a model with the installed library, prints its counts and size, writes it to a
// second file and prints the triangle count read back from that.
//   model_info IN.obj OUT.obj
#include <cstdio>
#include <string>

#include <model/model.h>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: model_info IN.obj OUT.obj\n");
    return 2;
  }
  std::string error;
  ObjModel* model = glmTryReadOBJ(argv[1], &error);
  if (!model) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  float size[3];
  glmExtents(model, size);
  std::printf("vertices: %u\ntriangles: %u\ngroups: %u\nmaterials: %u\nextents: %g %g %g\n",
              model->vertexCount, model->triangleCount, model->groupCount, model->materialCount,
              size[0], size[1], size[2]);
  if (!glmTryWriteOBJ(model, argv[2], MODEL_NONE, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  glmFreeModel(model);
  ObjModel* again = glmTryReadOBJ(argv[2], &error);
  if (!again) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::printf("written triangles: %u\n", again->triangleCount);
  glmFreeModel(again);
  return 0;
}
