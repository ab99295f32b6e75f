// Reads an OBJ model, welds it (tolerance 0.0001) and gives it smooth normals (crease
// angle 90) as `objtool convert --weld 0.0001 --smooth 90` does, then times writing it
// with glmTryWriteOBJ in smooth and texture mode, ROUNDS times over the same OUT.
// Prints one line per round: "write: SECONDS s BYTES bytes". Usage:
// model_write_glm IN OUT [ROUNDS]
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "model/model.h"
#include "tests/support/bench_arguments.h"

int main(int argc, char** argv) {
  const bench::Arguments args(
      argc, argv,
      "usage: model_write_glm IN OUT [ROUNDS]\n"
      "Reads the OBJ model IN, welds it (0.0001) and smooths its normals (90 degrees), then\n"
      "writes it ROUNDS times (1) to the file OUT with glmTryWriteOBJ, timing each write.\n",
      2, 3);
  const char* out = args.operand(1);
  const int rounds = static_cast<int>(args.number(2, 1, 1, 1000000));
  std::string error;
  ObjModel* model = glmTryReadOBJ(args.operand(0), &error);
  if (!model) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  glmMergeVertices(model, 0.0001f);
  glmMakeFacetNormals(model);
  glmVertexNormals(model, 90);
  for (int round = 0; round < rounds; ++round) {
    auto start = std::chrono::steady_clock::now();
    if (!glmTryWriteOBJ(model, out, MODEL_SMOOTH | MODEL_TEXTURE, &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    struct stat written;
    if (stat(out, &written) != 0) return 1;
    std::printf("write: %.6f s %lld bytes\n", seconds.count(), static_cast<long long>(written.st_size));
  }
  glmFreeModel(model);
  return 0;
}
