// libFuzzer target for the library's promises on whatever reads: the input is four
// bytes of crease angle and four of weld tolerance (raw floats, so nan, infinities,
// negatives and denormals come up too), then an OBJ text, optionally followed by a line
// "#MTL" and the text of its MTL library "m.mtl". A model that reads is given facet
// normals, vertex normals, linear texture coordinates and a weld, written with normals,
// texture coordinates and materials, and read back. Every index must stay in range,
// every normal finite and every count what the operations promise; a broken promise
// aborts, so libFuzzer reports the input.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "model/model.h"
#include "tests/fuzz/scratch_dir.h"

namespace {

// Ends the run on a broken promise; the abort's stack names the check.
void require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "round trip: %s\n", what);
  std::abort();
}

void writeFile(const std::string& path, const std::string& text) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return;
  if (!text.empty()) std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
}

float floatAt(const uint8_t* data) {
  float value;
  std::memcpy(&value, data, sizeof value);
  return value;
}

bool finiteVectors(const float* array, uint32_t count) {
  for (uint32_t i = 1; i <= count; ++i) {
    for (int k = 0; k < 3; ++k) {
      if (!std::isfinite(array[3 * i + k])) return false;
    }
  }
  return true;
}

// Indices that every model, read or worked on, keeps in range: the groups' triangles
// and materials, and each triangle's positions. Each triangle is in exactly one group.
void requireSoundStructure(const ObjModel* m) {
  uint64_t listed = 0;
  uint32_t groups = 0;
  for (const ObjGroup* g = m->groupList; g; g = g->next) {
    ++groups;
    listed += g->triangleCount;
    for (uint32_t i = 0; i < g->triangleCount; ++i) {
      require(g->triangleIndices[i] < m->triangleCount, "group lists a triangle beyond the model's");
    }
    require(m->materialArray ? g->materialIndex < m->materialCount : g->materialIndex == 0,
            "group's material beyond the table");
  }
  require(groups == m->groupCount, "group count differs from the group list");
  require(listed == m->triangleCount, "groups don't list every triangle exactly once");
  for (uint32_t t = 0; t < m->triangleCount; ++t) {
    for (int k = 0; k < 3; ++k) {
      uint32_t v = m->triangleArray[t].vertexIndex[k];
      require(v >= 1 && v <= m->vertexCount, "position index out of range");
    }
  }
}

// Normal and texture indices of every corner in 1..count.
void requireCornersIn(const ObjModel* m, bool normals, bool texCoords) {
  for (uint32_t t = 0; t < m->triangleCount; ++t) {
    const ObjTriangle& tri = m->triangleArray[t];
    for (int k = 0; k < 3; ++k) {
      if (normals) require(tri.normalIndex[k] >= 1 && tri.normalIndex[k] <= m->normalCount, "normal index out of range");
      if (texCoords) {
        require(tri.texCoordIndex[k] >= 1 && tri.texCoordIndex[k] <= m->texCoordCount,
                "texture index out of range");
      }
    }
  }
}

// A group name that ends in a carriage return (read from "g a\r\r\n") can't come back:
// written with its line end, the CR stands right before it and is read as part of it,
// so the group may fold into another of the same name without the CR.
bool someGroupNameEndsInCarriageReturn(const ObjModel* m) {
  for (const ObjGroup* g = m->groupList; g; g = g->next) {
    size_t length = std::strlen(g->name);
    if (length > 0 && g->name[length - 1] == '\r') return true;
  }
  return false;
}

// The name the writer gives the MTL file: the library name's last path component.
std::string writtenLibrary(const ObjModel* m) {
  if (!m->materialLibrary || !m->materialArray) return std::string();
  const char* slash = std::strrchr(m->materialLibrary, '/');
  std::string base = slash ? slash + 1 : m->materialLibrary;
  return base == "." || base == ".." ? std::string() : base;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  const float angle = floatAt(data);
  const float tolerance = floatAt(data + 4);
  std::string text(reinterpret_cast<const char*>(data + 8), size - 8);
  const std::string marker = "\n#MTL\n";
  size_t split = text.find(marker);
  const std::string& dir = zelbar_fuzz::ScratchDir::path("round-trip");
  writeFile(dir + "/m.obj", split == std::string::npos ? text : text.substr(0, split));
  writeFile(dir + "/m.mtl", split == std::string::npos ? std::string() : text.substr(split + marker.size()));

  std::string error;
  ObjModel* model = glmTryReadOBJ((dir + "/m.obj").c_str(), &error);
  if (!model) return 0;
  requireSoundStructure(model);
  const uint32_t positions = model->vertexCount;
  const uint32_t triangles = model->triangleCount;
  const uint32_t groups = model->groupCount;

  glmMakeFacetNormals(model);
  require(model->facetNormalCount == triangles, "one facet normal per triangle");
  for (uint32_t t = 0; t < triangles; ++t) {
    require(model->triangleArray[t].facetNormalIndex == t + 1, "facet normal index is not the triangle's");
  }
  require(finiteVectors(model->facetNormalArray, model->facetNormalCount), "facet normal not finite");

  glmVertexNormals(model, angle);
  require(model->normalArray != nullptr, "vertex normals missing");
  require(model->normalCount <= uint64_t(triangles) * 3, "more normals than corners");
  require(finiteVectors(model->normalArray, model->normalCount), "vertex normal not finite");
  requireCornersIn(model, true, false);

  glmMapLinear(model);
  require(model->texCoordCount == positions, "one texture coordinate per position");
  requireCornersIn(model, true, true);

  const uint32_t removed = glmMergeVertices(model, tolerance);
  require(removed <= positions, "weld removed more positions than there were");
  require(model->vertexCount == positions - removed, "weld's count and result disagree");
  if (!(tolerance > 0.0f)) require(removed == 0, "a tolerance that isn't positive merged positions");
  if (positions > 0) require(model->vertexCount >= 1, "weld kept nothing");
  requireSoundStructure(model);
  requireCornersIn(model, true, true);

  const std::string out = dir + "/o.obj";
  const std::string library = writtenLibrary(model);
  // A library named like the output OBJ would be written over it while it is open.
  const unsigned mode = library == "o.obj" ? MODEL_SMOOTH | MODEL_TEXTURE : MODEL_SMOOTH | MODEL_TEXTURE | MODEL_MATERIAL;
  const bool withLibrary = (mode & MODEL_MATERIAL) && !library.empty();
  if (!glmTryWriteOBJ(model, out.c_str(), mode, &error)) {
    // The only write that may fail in the scratch folder is a library file whose name
    // the system refuses (too long, or a folder's).
    require(withLibrary && error.rfind("glmWriteMTL()", 0) == 0, "writing the OBJ failed");
    glmFreeModel(model);
    return 0;
  }

  ObjModel* back = glmTryReadOBJ(out.c_str(), &error);
  require(back != nullptr, "the written OBJ does not read back");
  requireSoundStructure(back);
  require(back->vertexCount == model->vertexCount, "positions lost in the round trip");
  require(back->normalCount == model->normalCount, "normals lost in the round trip");
  require(back->texCoordCount == model->texCoordCount, "texture coordinates lost in the round trip");
  require(back->triangleCount == triangles, "triangles lost in the round trip");
  // Every group comes back under its written name, beside a new, empty built-in one.
  if (!someGroupNameEndsInCarriageReturn(model)) require(back->groupCount == groups + 1, "groups lost in the round trip");
  require(back->materialCount == (withLibrary ? model->materialCount + 1 : 0), "materials lost in the round trip");
  require(finiteVectors(back->normalArray, back->normalCount), "read-back normal not finite");
  requireCornersIn(back, true, true);
  glmFreeModel(back);
  glmFreeModel(model);
  return 0;
}
