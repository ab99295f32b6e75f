// Reads one OBJ file with tinyobjloader (triangulating, as glmReadOBJ does): the
// yardstick for model_read_glm. Usage: model_read_tinyobj FILE
#include <tiny_obj_loader.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/bench_arguments.h"

int main(int argc, char** argv) {
  const bench::Arguments args(argc, argv,
                              "usage: model_read_tinyobj FILE\n"
                              "Reads the OBJ model FILE with tinyobjloader and prints its triangle count.\n",
                              1, 1);
  tinyobj::attrib_t attrib;
  std::vector<tinyobj::shape_t> shapes;
  std::vector<tinyobj::material_t> materials;
  std::string warn, err;
  // The final true asks for triangulation, which the count below relies on; the null before it
  // gives no base folder for material libraries.
  if (!tinyobj::LoadObj(&attrib, &shapes, &materials, &warn, &err, args.operand(0), nullptr, true)) {
    std::fprintf(stderr, "model_read_tinyobj: %s\n", err.c_str());
    return 1;
  }
  size_t triangles = 0;
  // num_face_vertices has one entry per face, so after triangulation its size is the shape's
  // triangle count: a quad adds 2, where an unsplit one would add 1.
  for (const auto& shape : shapes) triangles += shape.mesh.num_face_vertices.size();
  std::printf("triangles: %zu\n", triangles);
  return 0;
}
