// Builds small models in memory for the model tests.
#pragma once

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "model/model.h"

namespace zelbar_test {

// A model with the given positions and triangles (1-based position indices), all in
// the built-in "default" group. Release it with glmFreeModel.
inline ObjModel* buildModel(const std::vector<std::vector<float>>& positions,
                            const std::vector<std::vector<uint32_t>>& triangles) {
  ObjModel* m = static_cast<ObjModel*>(calloc(1, sizeof(ObjModel)));
  m->filePath = strdup("built.obj");
  m->vertexCount = static_cast<uint32_t>(positions.size());
  m->vertexArray = static_cast<float*>(calloc(positions.size() + 1, 3 * sizeof(float)));
  for (size_t i = 0; i < positions.size(); ++i) {
    for (int k = 0; k < 3; ++k) m->vertexArray[3 * (i + 1) + k] = positions[i][k];
  }
  m->triangleCount = static_cast<uint32_t>(triangles.size());
  m->triangleArray = static_cast<ObjTriangle*>(calloc(triangles.size() + 1, sizeof(ObjTriangle)));
  ObjGroup* group = glmEnsureGroup(m, "default");
  group->triangleCount = m->triangleCount;
  group->triangleIndices = static_cast<uint32_t*>(calloc(triangles.size() + 1, sizeof(uint32_t)));
  for (size_t i = 0; i < triangles.size(); ++i) {
    for (int k = 0; k < 3; ++k) m->triangleArray[i].vertexIndex[k] = triangles[i][k];
    group->triangleIndices[i] = static_cast<uint32_t>(i);
  }
  return m;
}

}  // namespace zelbar_test
