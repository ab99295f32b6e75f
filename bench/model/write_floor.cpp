// The floor for writing a file: the bytes of SOURCE, held in memory, written to OUT by
// fwrite from one 64 KiB buffer, as a writer that had nothing to format would. Times
// the opening, the writes and the closing, ROUNDS times over the same OUT, and prints
// one line per round: "write: SECONDS s BYTES bytes". Usage:
// model_write_floor SOURCE OUT [ROUNDS]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: model_write_floor SOURCE OUT [ROUNDS]\n");
    return 2;
  }
  int rounds = argc == 4 ? std::atoi(argv[3]) : 1;
  FILE* source = std::fopen(argv[1], "rb");
  if (!source) {
    std::fprintf(stderr, "model_write_floor: can't read \"%s\"\n", argv[1]);
    return 1;
  }
  std::vector<char> bytes;
  char block[1 << 16];
  size_t n;
  while ((n = std::fread(block, 1, sizeof block, source)) > 0) bytes.insert(bytes.end(), block, block + n);
  std::fclose(source);
  for (int round = 0; round < rounds; ++round) {
    auto start = std::chrono::steady_clock::now();
    FILE* out = std::fopen(argv[2], "w");
    if (!out) return 1;
    // Each block passes through the buffer as a formatter's output would.
    for (size_t at = 0; at < bytes.size(); at += sizeof block) {
      size_t size = bytes.size() - at < sizeof block ? bytes.size() - at : sizeof block;
      std::memcpy(block, bytes.data() + at, size);
      std::fwrite(block, 1, size, out);
    }
    if (std::fclose(out) != 0) return 1;
    std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    std::printf("write: %.6f s %zu bytes\n", seconds.count(), bytes.size());
  }
  return 0;
}
