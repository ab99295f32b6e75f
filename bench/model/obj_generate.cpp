// Writes a large OBJ test model: a square grid of a wavy surface with a position,
// texture coordinate and normal per grid point, and faces in the v/vt/vn form, two
// triangles per cell. Usage: model_obj_generate OUT [TRIANGLES [GROUPS [MATERIALS]]]
// (defaults 1000000, 1, 0). With GROUPS the faces are split into that many groups in
// row order; with MATERIALS a library of that many materials is written beside OUT
// (OUT with .mtl for its extension) and each group uses one of them in turn.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2 || argc > 5) {
    std::fprintf(stderr, "usage: model_obj_generate OUT [TRIANGLES [GROUPS [MATERIALS]]]\n");
    return 2;
  }
  long triangles = argc >= 3 ? std::atol(argv[2]) : 1000000;
  long groups = argc >= 4 ? std::atol(argv[3]) : 1;
  long materials = argc >= 5 ? std::atol(argv[4]) : 0;
  if (groups < 1) groups = 1;
  // Cells per side so that 2 * cells^2 reaches the requested count.
  long cells = static_cast<long>(std::ceil(std::sqrt(triangles / 2.0)));
  if (cells < 1) cells = 1;
  long side = cells + 1;
  FILE* out = std::fopen(argv[1], "w");
  if (!out) {
    std::fprintf(stderr, "model_obj_generate: can't write \"%s\"\n", argv[1]);
    return 1;
  }
  std::fprintf(out, "# generated test model: %ld x %ld cells\n", cells, cells);
  if (materials > 0) {
    std::string library = argv[1];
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
    if (groups > 1 && (j == 0 || (j - 1) * groups / cells != group)) {
      std::fprintf(out, "g strip_%ld\n", group);
      if (materials > 0) std::fprintf(out, "usemtl paint_%ld\n", group % materials);
    }
    for (long i = 0; i < cells; ++i) {
      long a = j * side + i + 1, b = a + 1, c = a + side + 1, d = a + side;
      std::fprintf(out, "f %ld/%ld/%ld %ld/%ld/%ld %ld/%ld/%ld\n", a, a, a, b, b, b, c, c, c);
      std::fprintf(out, "f %ld/%ld/%ld %ld/%ld/%ld %ld/%ld/%ld\n", a, a, a, c, c, c, d, d, d);
    }
  }
  return std::fclose(out) == 0 ? 0 : 1;
}
