// Reads one OBJ file with fast_obj (which keeps polygons whole and does not
// triangulate): the speed yardstick for model_read_glm. fast_obj.h is not part of the
// project; the build takes it from the shared folder beside the project when it is
// there. Usage: model_read_fast_obj FILE
#define FAST_OBJ_IMPLEMENTATION
#include "fast_obj.h"

#include <cstdio>

#include "tests/support/bench_arguments.h"

int main(int argc, char** argv) {
  const bench::Arguments args(argc, argv,
                              "usage: model_read_fast_obj FILE\n"
                              "Reads the OBJ model FILE with fast_obj and prints its triangle count.\n",
                              1, 1);
  fastObjMesh* mesh = fast_obj_read(args.operand(0));
  if (!mesh) {
    std::fprintf(stderr, "model_read_fast_obj: can't read \"%s\"\n", args.operand(0));
    return 1;
  }
  size_t triangles = 0;
  for (unsigned i = 0; i < mesh->face_count; ++i) triangles += mesh->face_vertices[i] - 2;
  std::printf("triangles: %zu\n", triangles);
  fast_obj_destroy(mesh);
  return 0;
}
