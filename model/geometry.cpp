// In-place operations on a read model: fitting, measuring, winding, facet normals,
// crease-angle vertex normals and generated texture coordinates. Every result stays
// finite and every index stays inside its array, whatever the geometry.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <vector>

#include "model/model.h"
#include "model/model_strings.h"
#include "model/size_arithmetic.h"

namespace {

// π cut off at eight decimals, with half of it, as the crease threshold and the sphere
// mapping have always computed. The threshold for the game's 90 degrees comes out as
// cos(90 × kShortPi / 180) ≈ 1.8e-9, a hair above zero, so facets at right angles are
// never averaged; the full π would move that line and every mapped coordinate.
constexpr double kShortPi = 3.14159265;
constexpr double kShortHalfPi = 1.570796325;
// θ of a normal with y exactly 0: the float nearest 1.5707961, a little below π/2,
// which the mapping has always given there rather than asin(0) + kShortHalfPi.
constexpr float kThetaWhereYIsZero = 1.5707961f;
// φ of a normal with x exactly 0: π/2 in full, as a float.
constexpr double kHalfPi = 1.5707963267948966;

// Per axis, the largest and smallest coordinate over positions 1 to vertexCount.
void boundingBox(const ObjModel* model, float maxima[3], float minima[3]) {
  for (int k = 0; k < 3; ++k) maxima[k] = minima[k] = 0.0f;
  if (model->vertexCount == 0) return;
  const float* v = model->vertexArray;
  for (int k = 0; k < 3; ++k) maxima[k] = minima[k] = v[3 + k];
  for (uint32_t i = 1; i <= model->vertexCount; ++i) {
    for (int k = 0; k < 3; ++k) {
      float c = v[3 * i + k];
      if (maxima[k] < c) maxima[k] = c;
      if (minima[k] > c) minima[k] = c;
    }
  }
}

// calloc checks count times width itself: a product past size_t gives null.
float* newVectors(size_t count, int width) {
  return static_cast<float*>(std::calloc(count, width * sizeof(float)));
}

}  // namespace

void glmCrossProduct(const float* u, const float* w, float* out) {
  out[0] = u[1] * w[2] - u[2] * w[1];
  out[1] = u[2] * w[0] - u[0] * w[2];
  out[2] = u[0] * w[1] - u[1] * w[0];
}

void glmNormalizeVector(float* v) {
  double x = v[0], y = v[1], z = v[2];
  float length = static_cast<float>(std::sqrt(x * x + y * y + z * z));
  // A degenerate triangle or cancelling normals have no direction: keep them zero
  // rather than dividing by zero.
  if (!(length > 0.0f) || !std::isfinite(length)) {
    v[0] = v[1] = v[2] = 0.0f;
    return;
  }
  v[0] /= length;
  v[1] /= length;
  v[2] /= length;
}

float glmDotProduct(const float* a, const float* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

float glmAbsValue(float f) { return f < 0 ? -f : f; }

float glmLargerOf(float a, float b) { return b > a ? b : a; }

float glmFitUnit(ObjModel* model) {
  float maxima[3], minima[3];
  boundingBox(model, maxima, minima);
  float size[3], centre[3];
  for (int k = 0; k < 3; ++k) {
    size[k] = glmAbsValue(maxima[k]) + glmAbsValue(minima[k]);
    centre[k] = static_cast<float>((maxima[k] + static_cast<double>(minima[k])) / 2.0);
  }
  float largest = glmLargerOf(glmLargerOf(size[0], size[1]), size[2]);
  // Coinciding positions (or none) have no size to scale to 2: they are only centred.
  float scale = static_cast<float>(2.0 / largest);
  if (!(largest > 0.0f) || !std::isfinite(scale)) scale = 1.0f;
  float* v = model->vertexArray;
  for (uint32_t i = 1; i <= model->vertexCount; ++i) {
    for (int k = 0; k < 3; ++k) {
      v[3 * i + k] = static_cast<float>((v[3 * i + k] - static_cast<double>(centre[k])) * scale);
    }
  }
  return scale;
}

void glmExtents(ObjModel* model, float* out) {
  float maxima[3], minima[3];
  boundingBox(model, maxima, minima);
  for (int k = 0; k < 3; ++k) out[k] = glmAbsValue(maxima[k]) + glmAbsValue(minima[k]);
}

void glmScaleModel(ObjModel* model, float factor) {
  float* v = model->vertexArray;
  for (uint32_t i = 1; i <= model->vertexCount; ++i) {
    v[3 * i + 0] *= factor;
    v[3 * i + 1] *= factor;
    v[3 * i + 2] *= factor;
  }
}

void glmFlipWinding(ObjModel* model) {
  for (uint32_t i = 0; i < model->triangleCount; ++i) {
    ObjTriangle& t = model->triangleArray[i];
    std::swap(t.vertexIndex[0], t.vertexIndex[2]);
    if (model->normalCount > 0) std::swap(t.normalIndex[0], t.normalIndex[2]);
    if (model->texCoordCount > 0) std::swap(t.texCoordIndex[0], t.texCoordIndex[2]);
  }
  if (model->facetNormalArray) {
    for (uint32_t i = 1; i <= model->facetNormalCount; ++i) {
      for (int k = 0; k < 3; ++k) model->facetNormalArray[3 * i + k] = -model->facetNormalArray[3 * i + k];
    }
  }
  if (model->normalArray) {
    for (uint32_t i = 1; i <= model->normalCount; ++i) {
      for (int k = 0; k < 3; ++k) model->normalArray[3 * i + k] = -model->normalArray[3 * i + k];
    }
  }
}

void glmMakeFacetNormals(ObjModel* model) {
  float* normals = newVectors(size_t(model->triangleCount) + 1, 3);
  if (!normals) return zelbar_model::printOutOfMemory("glmMakeFacetNormals");
  std::free(model->facetNormalArray);
  model->facetNormalCount = model->triangleCount;
  model->facetNormalArray = normals;
  const float* v = model->vertexArray;
  for (uint32_t i = 0; i < model->triangleCount; ++i) {
    ObjTriangle& t = model->triangleArray[i];
    t.facetNormalIndex = i + 1;
    const float* p0 = &v[3 * t.vertexIndex[0]];
    const float* p1 = &v[3 * t.vertexIndex[1]];
    const float* p2 = &v[3 * t.vertexIndex[2]];
    float u[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
    float w[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
    float* n = &model->facetNormalArray[3 * (i + 1)];
    glmCrossProduct(u, w, n);
    glmNormalizeVector(n);
  }
}

void glmVertexNormals(ObjModel* model, float angle) {
  if (!model->facetNormalArray) glmMakeFacetNormals(model);
  if (!model->facetNormalArray) return;  // out of memory, said already
  float threshold = static_cast<float>(std::cos(angle * kShortPi / 180.0));

  // Per position, a list of the corners that use it, newest triangle first: heads
  // indexed by position, links and corners indexed by entry. Everything is allocated
  // before the model changes, so running out of memory leaves it as it was.
  // Entries are numbered in 32 bits below kNone; more corners than that, or more than
  // size_t holds (32-bit targets), fail as out of memory. So does a vector longer than
  // its maximum, which throws length_error rather than bad_alloc.
  const uint32_t kNone = 0xFFFFFFFFu;
  const size_t corners = zelbar_model::sizeTimes(model->triangleCount, 3);
  std::vector<uint32_t> head, next;
  std::vector<unsigned char> averaged;
  float* slots = nullptr;
  try {
    if (corners < kNone) {
      head.assign(zelbar_model::sizePlus(model->vertexCount, 1), kNone);
      next.resize(corners);
      averaged.resize(corners);
      slots = newVectors(corners + 1, 3);
    }
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  if (!slots) return zelbar_model::printOutOfMemory("glmVertexNormals");
  for (uint32_t i = 0; i < model->triangleCount; ++i) {
    for (int k = 0; k < 3; ++k) {
      uint32_t entry = 3 * i + k;
      uint32_t v = model->triangleArray[i].vertexIndex[k];
      next[entry] = head[v];
      head[v] = entry;
    }
  }

  uint32_t used = 0;
  const float* facets = model->facetNormalArray;
  for (uint32_t v = 1; v <= model->vertexCount; ++v) {
    if (head[v] == kNone) {
      zelbar_model::printErrorLine("glmVertexNormals(): vertex w/o a triangle");
      continue;
    }
    const float* reference = &facets[3 * model->triangleArray[head[v] / 3].facetNormalIndex];
    float sum[3] = {0, 0, 0};
    bool any = false;
    for (uint32_t e = head[v]; e != kNone; e = next[e]) {
      const float* facet = &facets[3 * model->triangleArray[e / 3].facetNormalIndex];
      float dot = glmDotProduct(facet, reference);
      averaged[e] = dot > threshold;
      if (averaged[e]) {
        any = true;
        sum[0] += facet[0];
        sum[1] += facet[1];
        sum[2] += facet[2];
      }
    }
    uint32_t average = 0;
    if (any) {
      glmNormalizeVector(sum);
      average = ++used;
      std::memcpy(&slots[3 * average], sum, sizeof sum);
    }
    // Each entry is one corner, so a triangle that uses the position at two corners
    // gives both of them a normal.
    for (uint32_t e = head[v]; e != kNone; e = next[e]) {
      ObjTriangle& t = model->triangleArray[e / 3];
      if (averaged[e]) {
        t.normalIndex[e % 3] = average;
      } else {
        uint32_t own = ++used;
        std::memcpy(&slots[3 * own], &facets[3 * t.facetNormalIndex], 3 * sizeof(float));
        t.normalIndex[e % 3] = own;
      }
    }
  }
  // The slots become the array, cut to what was used when the allocator allows.
  float* trimmed = static_cast<float*>(std::realloc(slots, (size_t(used) + 1) * 3 * sizeof(float)));
  std::free(model->normalArray);
  model->normalCount = used;
  model->normalArray = trimmed ? trimmed : slots;
}

void glmMapLinear(ObjModel* model) {
  float* coordinates = newVectors(size_t(model->vertexCount) + 1, 2);
  if (!coordinates) return zelbar_model::printOutOfMemory("glmMapLinear");
  std::free(model->texCoordArray);
  model->texCoordCount = model->vertexCount;
  model->texCoordArray = coordinates;
  float size[3];
  glmExtents(model, size);
  float largest = glmAbsValue(glmLargerOf(glmLargerOf(size[0], size[1]), size[2]));
  // With no extent every coordinate is 0 and lands on the centre of the texture.
  float scale = largest > 0.0f ? static_cast<float>(2.0 / largest) : 0.0f;
  if (!std::isfinite(scale)) scale = 0.0f;
  const float* v = model->vertexArray;
  for (uint32_t i = 1; i <= model->vertexCount; ++i) {
    model->texCoordArray[2 * i + 0] = static_cast<float>((scale * v[3 * i + 0] + 1.0) / 2.0);
    model->texCoordArray[2 * i + 1] = static_cast<float>((scale * v[3 * i + 2] + 1.0) / 2.0);
  }
  for (ObjGroup* group = model->groupList; group; group = group->next) {
    for (uint32_t j = 0; j < group->triangleCount; ++j) {
      ObjTriangle& t = model->triangleArray[group->triangleIndices[j]];
      for (int k = 0; k < 3; ++k) t.texCoordIndex[k] = t.vertexIndex[k];
    }
  }
}

void glmMapSphere(ObjModel* model) {
  if (!model->normalArray) {
    zelbar_model::printLine("glmMapSphere() warning: no normals defined, texture coordinates left as they are.");
    return;
  }
  float* coordinates = newVectors(size_t(model->normalCount) + 1, 2);
  if (!coordinates) return zelbar_model::printOutOfMemory("glmMapSphere");
  std::free(model->texCoordArray);
  model->texCoordCount = model->normalCount;
  model->texCoordArray = coordinates;
  for (uint32_t i = 1; i <= model->normalCount; ++i) {
    float x = model->normalArray[3 * i + 0];
    float y = model->normalArray[3 * i + 1];
    float z = model->normalArray[3 * i + 2];
    float r = std::sqrt(z * z + y * y);
    float rho = std::sqrt(r * r + x * x);
    float theta = 0.0f, phi = 0.0f;
    if (r != 0.0f) {
      // Rounding can push a ratio a hair past 1; keep it inside the arc functions' domain.
      if (x == 0.0f) {
        phi = static_cast<float>(kHalfPi);
      } else {
        phi = static_cast<float>(std::acos(std::fmax(-1.0, std::fmin(1.0, x / static_cast<double>(rho)))));
      }
      if (y == 0.0f) {
        theta = kThetaWhereYIsZero;
      } else {
        theta = static_cast<float>(std::asin(std::fmax(-1.0, std::fmin(1.0, y / static_cast<double>(r)))) +
                                   kShortHalfPi);
      }
    }
    model->texCoordArray[2 * i + 0] = static_cast<float>(theta / kShortPi);
    model->texCoordArray[2 * i + 1] = static_cast<float>(phi / kShortPi);
  }
  for (ObjGroup* group = model->groupList; group; group = group->next) {
    for (uint32_t j = 0; j < group->triangleCount; ++j) {
      ObjTriangle& t = model->triangleArray[group->triangleIndices[j]];
      for (int k = 0; k < 3; ++k) t.texCoordIndex[k] = t.normalIndex[k];
    }
  }
}
