// Reads an OBJ model, welds it (tolerance 0.0001) and gives it smooth normals (crease
// angle 90) as `objtool convert --weld 0.0001 --smooth 90` does, then times writing it
// with glmTryWriteOBJ in smooth and texture mode, ROUNDS times over the same OUT.
// Prints one line per round: "write: SECONDS s BYTES bytes". Usage:
// model_write_glm IN OUT [ROUNDS]
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "model/model.h"

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: model_write_glm IN OUT [ROUNDS]\n");
    return 2;
  }
  int rounds = argc == 4 ? std::atoi(argv[3]) : 1;
  std::string error;
  ObjModel* model = glmTryReadOBJ(argv[1], &error);
  if (!model) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  glmMergeVertices(model, 0.0001f);
  glmMakeFacetNormals(model);
  glmVertexNormals(model, 90);
  for (int round = 0; round < rounds; ++round) {
    auto start = std::chrono::steady_clock::now();
    if (!glmTryWriteOBJ(model, argv[2], MODEL_SMOOTH | MODEL_TEXTURE, &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    struct stat written;
    if (stat(argv[2], &written) != 0) return 1;
    std::printf("write: %.6f s %lld bytes\n", seconds.count(), static_cast<long long>(written.st_size));
  }
  glmFreeModel(model);
  return 0;
}
