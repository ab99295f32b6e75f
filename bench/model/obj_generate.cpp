// Writes a large OBJ test model of one of two shapes. The default is a square grid of
// a wavy surface with a position, texture coordinate and normal per grid point, and
// faces in the v/vt/vn form, two triangles per cell, each kind of statement in one long
// run. With --spheres it is instead many small UV spheres (8 stacks, 12 slices: 86
// points and 168 triangles each) with positions and normals only and faces in the
// v//vn form, every sphere's points, normals and faces written together, as exporters
// write scenes of many small objects. Usage:
//   model_obj_generate [--spheres] OUT [TRIANGLES [GROUPS [MATERIALS]]]
// (defaults 1000000, 1, 0; the spheres shape rounds TRIANGLES up to whole spheres).
// With GROUPS the faces are split into that many groups in file order; with MATERIALS
// a library of that many materials is written beside OUT (OUT with .mtl for its
// extension) and each group uses one of them in turn.
#include <cmath>
#include <cstdio>
#include <string>

#include "tests/support/bench_arguments.h"

namespace {

const char kUsage[] =
    "usage: model_obj_generate [--spheres] OUT [TRIANGLES [GROUPS [MATERIALS]]]\n"
    "Writes a generated OBJ model of at least TRIANGLES triangles (1000000) to the file OUT:\n"
    "a wavy grid with v/vt/vn faces, or with --spheres small UV spheres with v//vn faces.\n"
    "Its faces fall into GROUPS groups (1); with MATERIALS (0: none) a library of that many\n"
    "materials goes beside OUT (OUT with .mtl for its extension), one to each group in turn.\n";

// Far beyond any model worth generating, and low enough that no count overflows.
constexpr long long kMostCount = 2000000000;

// Starts a group before the faces that belong to it, with its material when there are any.
void startGroup(FILE* out, const char* prefix, long group, long materials) {
  std::fprintf(out, "g %s_%ld\n", prefix, group);
  if (materials > 0) std::fprintf(out, "usemtl paint_%ld\n", group % materials);
}

void writeGrid(FILE* out, long cells, long groups, long materials) {
  long side = cells + 1;
  for (long j = 0; j < side; ++j) {
    for (long i = 0; i < side; ++i) {
      double x = (i - cells / 2.0) * 0.37, y = (j - cells / 2.0) * 0.37;
      double z = 3.0 * std::sin(x * 0.21) * std::cos(y * 0.13);
      std::fprintf(out, "v %.6f %.6f %.6f\n", x, y, z);
    }
  }
  for (long j = 0; j < side; ++j) {
    for (long i = 0; i < side; ++i) std::fprintf(out, "vt %.6f %.6f\n", double(i) / cells, double(j) / cells);
  }
  for (long j = 0; j < side; ++j) {
    for (long i = 0; i < side; ++i) {
      double x = (i - cells / 2.0) * 0.37, y = (j - cells / 2.0) * 0.37;
      double dx = -3.0 * 0.21 * std::cos(x * 0.21) * std::cos(y * 0.13);
      double dy = 3.0 * 0.13 * std::sin(x * 0.21) * std::sin(y * 0.13);
      double length = std::sqrt(dx * dx + dy * dy + 1.0);
      std::fprintf(out, "vn %.6f %.6f %.6f\n", dx / length, dy / length, 1.0 / length);
    }
  }
  if (groups == 1) std::fprintf(out, "g surface\n");
  for (long j = 0; j < cells; ++j) {
    long group = j * groups / cells;
    if (groups > 1 && (j == 0 || (j - 1) * groups / cells != group)) startGroup(out, "strip", group, materials);
    for (long i = 0; i < cells; ++i) {
      long a = j * side + i + 1, b = a + 1, c = a + side + 1, d = a + side;
      std::fprintf(out, "f %ld/%ld/%ld %ld/%ld/%ld %ld/%ld/%ld\n", a, a, a, b, b, b, c, c, c);
      std::fprintf(out, "f %ld/%ld/%ld %ld/%ld/%ld %ld/%ld/%ld\n", a, a, a, c, c, c, d, d, d);
    }
  }
}

constexpr long kStacks = 8, kSlices = 12;
constexpr long kSpherePoints = (kStacks - 1) * kSlices + 2, kSphereTriangles = 2 * kSlices * (kStacks - 1);

// One face of corners given 0-based within the sphere whose first point is `first`
// (1-based); positions and normals share their indices.
void sphereFace(FILE* out, long first, long a, long b, long c) {
  a += first, b += first, c += first;
  std::fprintf(out, "f %ld//%ld %ld//%ld %ld//%ld\n", a, a, b, b, c, c);
}

// Spheres on a cubic lattice, radii between 0.6 and 1.0, corners counter-clockwise
// seen from outside. Point 0 is the north pole, then the rings from north to south,
// then the south pole.
void writeSpheres(FILE* out, long spheres, long groups, long materials) {
  long perSide = 1;
  while (perSide * perSide * perSide < spheres) ++perSide;
  const double pi = std::acos(-1.0);
  if (groups == 1) std::fprintf(out, "g spheres\n");
  for (long s = 0; s < spheres; ++s) {
    long group = s * groups / spheres;
    if (groups > 1 && (s == 0 || (s - 1) * groups / spheres != group)) startGroup(out, "cluster", group, materials);
    double cx = 2.5 * (s % perSide), cy = 2.5 * (s / perSide % perSide), cz = 2.5 * (s / perSide / perSide);
    double radius = 0.6 + 0.4 * ((s * 7919) % 1000) / 1000.0;
    double normals[kSpherePoints][3];
    normals[0][0] = 0, normals[0][1] = 0, normals[0][2] = 1;
    for (long k = 1; k < kStacks; ++k) {
      double theta = pi * k / kStacks;
      for (long i = 0; i < kSlices; ++i) {
        double phi = 2 * pi * i / kSlices;
        double* n = normals[1 + (k - 1) * kSlices + i];
        n[0] = std::sin(theta) * std::cos(phi), n[1] = std::sin(theta) * std::sin(phi), n[2] = std::cos(theta);
      }
    }
    double* south = normals[kSpherePoints - 1];
    south[0] = 0, south[1] = 0, south[2] = -1;
    for (const double* n : normals) {
      std::fprintf(out, "v %.6f %.6f %.6f\n", cx + radius * n[0], cy + radius * n[1], cz + radius * n[2]);
    }
    for (const double* n : normals) std::fprintf(out, "vn %.6f %.6f %.6f\n", n[0], n[1], n[2]);
    long first = s * kSpherePoints + 1;
    auto ring = [](long k, long i) { return 1 + (k - 1) * kSlices + i % kSlices; };
    for (long i = 0; i < kSlices; ++i) sphereFace(out, first, 0, ring(1, i), ring(1, i + 1));
    for (long k = 1; k + 1 < kStacks; ++k) {
      for (long i = 0; i < kSlices; ++i) {
        long a = ring(k, i), b = ring(k + 1, i), c = ring(k + 1, i + 1), d = ring(k, i + 1);
        sphereFace(out, first, a, b, c);
        sphereFace(out, first, a, c, d);
      }
    }
    for (long i = 0; i < kSlices; ++i) sphereFace(out, first, ring(kStacks - 1, i), kSpherePoints - 1, ring(kStacks - 1, i + 1));
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bench::Arguments args(argc, argv, kUsage, 1, 4, {"--spheres"});
  const bool spheres = args.has("--spheres");
  const char* outPath = args.operand(0);
  const long triangles = static_cast<long>(args.number(1, 1000000, 1, kMostCount));
  const long groups = static_cast<long>(args.number(2, 1, 1, kMostCount));
  const long materials = static_cast<long>(args.number(3, 0, 0, kMostCount));
  // Cells per side so that 2 * cells^2 reaches the requested count; whole spheres.
  long cells = static_cast<long>(std::ceil(std::sqrt(triangles / 2.0)));
  if (cells < 1) cells = 1;
  long sphereCount = (triangles + kSphereTriangles - 1) / kSphereTriangles;
  if (sphereCount < 1) sphereCount = 1;
  FILE* out = std::fopen(outPath, "w");
  if (!out) {
    std::fprintf(stderr, "model_obj_generate: can't write \"%s\"\n", outPath);
    return 1;
  }
  if (spheres) {
    std::fprintf(out, "# generated test model: %ld UV spheres\n", sphereCount);
  } else {
    std::fprintf(out, "# generated test model: %ld x %ld cells\n", cells, cells);
  }
  if (materials > 0) {
    std::string library = outPath;
    size_t dot = library.rfind('.'), slash = library.rfind('/');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) library.erase(dot);
    library += ".mtl";
    FILE* mtl = std::fopen(library.c_str(), "w");
    if (!mtl) {
      std::fprintf(stderr, "model_obj_generate: can't write \"%s\"\n", library.c_str());
      return 1;
    }
    for (long m = 0; m < materials; ++m) {
      std::fprintf(mtl, "newmtl paint_%ld\nKd %.3f %.3f %.3f\nNs %ld\n", m, 0.2 + 0.1 * (m % 7), 0.5, 0.9 - 0.05 * (m % 11),
                   10 * m);
    }
    std::fclose(mtl);
    size_t base = library.rfind('/');
    std::fprintf(out, "mtllib %s\n", library.c_str() + (base == std::string::npos ? 0 : base + 1));
  }
  if (spheres) {
    writeSpheres(out, sphereCount, groups, materials);
  } else {
    writeGrid(out, cells, groups, materials);
  }
  return std::fclose(out) == 0 ? 0 : 1;
}
