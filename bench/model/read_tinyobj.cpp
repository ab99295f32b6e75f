// Reads one OBJ file with tinyobjloader (triangulating, as glmReadOBJ does): the
// yardstick for model_read_glm. Usage: model_read_tinyobj FILE
#include <tiny_obj_loader.h>

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: model_read_tinyobj FILE\n");
    return 2;
  }
  tinyobj::attrib_t attrib;
  std::vector<tinyobj::shape_t> shapes;
  std::vector<tinyobj::material_t> materials;
  std::string warn, err;
  if (!tinyobj::LoadObj(&attrib, &shapes, &materials, &warn, &err, argv[1], nullptr, true)) {
    std::fprintf(stderr, "model_read_tinyobj: %s\n", err.c_str());
    return 1;
  }
  size_t triangles = 0;
  for (const auto& shape : shapes) triangles += shape.mesh.num_face_vertices.size();
  std::printf("triangles: %zu\n", triangles);
  return 0;
}
