// libFuzzer target: the input is an OBJ text, optionally followed by a line
// "#MTL" and the text of the MTL library "m.mtl" beside it. Whatever reads, the
// geometry operations, welding and writing run on it; nothing may crash, read or write
// out of bounds or touch undefined values. The file is read in windows of 16 bytes,
// so that statements meet window ends everywhere, and must give the model and the
// message that the same text read from memory (one window) gives.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// Aborts, for the fuzzer to report, when two reads of one text differ.
void expectSameRead(const ObjModel* a, const std::string& errorA, const ObjModel* b, const std::string& errorB) {
  bool same = (a == nullptr) == (b == nullptr) && errorA == errorB;
  if (same && a) {
    same = a->vertexCount == b->vertexCount && a->normalCount == b->normalCount &&
           a->texCoordCount == b->texCoordCount && a->triangleCount == b->triangleCount &&
           a->groupCount == b->groupCount && a->materialCount == b->materialCount &&
           std::memcmp(a->vertexArray, b->vertexArray, sizeof(float) * 3 * (size_t(a->vertexCount) + 1)) == 0 &&
           std::memcmp(a->triangleArray, b->triangleArray, sizeof(ObjTriangle) * a->triangleCount) == 0 &&
           (!a->normalCount ||
            std::memcmp(a->normalArray, b->normalArray, sizeof(float) * 3 * (size_t(a->normalCount) + 1)) == 0) &&
           (!a->texCoordCount ||
            std::memcmp(a->texCoordArray, b->texCoordArray, sizeof(float) * 2 * (size_t(a->texCoordCount) + 1)) == 0);
    for (const ObjGroup *g = a->groupList, *h = b->groupList; same && g && h; g = g->next, h = h->next) {
      same = std::strcmp(g->name, h->name) == 0 && g->triangleCount == h->triangleCount &&
             g->materialIndex == h->materialIndex &&
             (g->triangleCount == 0 ||
              std::memcmp(g->triangleIndices, h->triangleIndices, sizeof(uint32_t) * g->triangleCount) == 0);
    }
  }
  if (!same) {
    std::fprintf(stderr, "the file read in windows and the text read from memory differ: \"%s\" / \"%s\"\n",
                 errorA.c_str(), errorB.c_str());
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("ZELBAR_READ_WINDOW", "16", 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& dir = zelbar_fuzz::ScratchDir::path("fuzz");
  std::string text(reinterpret_cast<const char*>(data), size);
  const std::string marker = "\n#MTL\n";
  size_t split = text.find(marker);
  std::string obj = split == std::string::npos ? text : text.substr(0, split);
  std::string mtl = split == std::string::npos ? std::string() : text.substr(split + marker.size());
  writeFile(dir + "/m.obj", obj.data(), obj.size());
  writeFile(dir + "/m.mtl", mtl.data(), mtl.size());

  std::string error, textError;
  const std::string path = dir + "/m.obj";
  ObjModel* model = glmTryReadOBJ(path.c_str(), &error);
  ObjModel* fromText = glmTryReadOBJText(path.c_str(), obj.data(), obj.size(), &textError);
  expectSameRead(model, error, fromText, textError);
  glmFreeModel(fromText);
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
