// Writes a large OBJ test model: a square grid of a wavy surface with a position,
// texture coordinate and normal per grid point, and faces in the v/vt/vn form, two
// triangles per cell. Usage: model_obj_generate OUT [TRIANGLES] (default 1000000).
#include <cmath>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: model_obj_generate OUT [TRIANGLES]\n");
    return 2;
  }
  long triangles = argc == 3 ? std::atol(argv[2]) : 1000000;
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
  std::fprintf(out, "g surface\n");
  for (long j = 0; j < cells; ++j) {
    for (long i = 0; i < cells; ++i) {
      long a = j * side + i + 1, b = a + 1, c = a + side + 1, d = a + side;
      std::fprintf(out, "f %ld/%ld/%ld %ld/%ld/%ld %ld/%ld/%ld\n", a, a, a, b, b, b, c, c, c);
      std::fprintf(out, "f %ld/%ld/%ld %ld/%ld/%ld %ld/%ld/%ld\n", a, a, a, c, c, c, d, d, d);
    }
  }
  return std::fclose(out) == 0 ? 0 : 1;
}
