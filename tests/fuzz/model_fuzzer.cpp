// libFuzzer target: the input is an OBJ text, optionally followed by a line
// "#MTL" and the text of the MTL library "m.mtl" beside it. Whatever reads, the
// geometry operations, welding and writing run on it; nothing may crash, read or write
// out of bounds or touch undefined values.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "model/model.h"
#include "tests/fuzz/scratch_dir.h"

namespace {

void writeFile(const std::string& path, const char* data, size_t size) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return;
  if (size > 0) std::fwrite(data, 1, size, file);
  std::fclose(file);
}

// glmVertexNormals reports every position no triangle uses; skip it on such models
// so the run is not drowned in messages.
bool everyPositionUsed(const ObjModel* m) {
  std::vector<bool> used(m->vertexCount + 1, false);
  for (uint32_t t = 0; t < m->triangleCount; ++t) {
    for (int k = 0; k < 3; ++k) used[m->triangleArray[t].vertexIndex[k]] = true;
  }
  for (uint32_t v = 1; v <= m->vertexCount; ++v) {
    if (!used[v]) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& dir = zelbar_fuzz::ScratchDir::path("fuzz");
  std::string text(reinterpret_cast<const char*>(data), size);
  const std::string marker = "\n#MTL\n";
  size_t split = text.find(marker);
  std::string obj = split == std::string::npos ? text : text.substr(0, split);
  std::string mtl = split == std::string::npos ? std::string() : text.substr(split + marker.size());
  writeFile(dir + "/m.obj", obj.data(), obj.size());
  writeFile(dir + "/m.mtl", mtl.data(), mtl.size());

  std::string error;
  ObjModel* model = glmTryReadOBJ((dir + "/m.obj").c_str(), &error);
  if (!model) return 0;
  // The last input byte steers the angle and the tolerance.
  unsigned steer = size > 0 ? data[size - 1] : 0;
  glmMapLinear(model);
  float extents[3];
  glmExtents(model, extents);
  glmFitUnit(model);
  glmScaleModel(model, 1.5f);
  glmMakeFacetNormals(model);
  if (everyPositionUsed(model)) {
    glmVertexNormals(model, static_cast<float>(steer % 181));
    glmMapSphere(model);
  }
  glmFlipWinding(model);
  glmTryWriteOBJ(model, (dir + "/out.obj").c_str(),
                 MODEL_FLAT | MODEL_SMOOTH | MODEL_TEXTURE | MODEL_COLOR | MODEL_MATERIAL, &error);
  glmTryWriteOBJ(model, (dir + "/flat.obj").c_str(), MODEL_FLAT | MODEL_TEXTURE, &error);
  glmMergeVertices(model, static_cast<float>(steer % 8) * 0.05f);
  glmMakeFacetNormals(model);
  glmFreeModel(model);
  return 0;
}
