// The floor for writing a file: the bytes of SOURCE, held in memory, written to OUT by
// fwrite from one 64 KiB buffer, as a writer that had nothing to format would. Times
// the opening, the writes and the closing, ROUNDS times over the same OUT, and prints
// one line per round: "write: SECONDS s BYTES bytes". Usage:
// model_write_floor SOURCE OUT [ROUNDS]
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "tests/support/bench_arguments.h"

int main(int argc, char** argv) {
  const bench::Arguments args(
      argc, argv,
      "usage: model_write_floor SOURCE OUT [ROUNDS]\n"
      "The floor for writing: the bytes of SOURCE, held in memory, written ROUNDS times (1)\n"
      "to the file OUT by fwrite from a 64 KiB buffer, timing each write.\n",
      2, 3);
  const char* outPath = args.operand(1);
  const int rounds = static_cast<int>(args.number(2, 1, 1, 1000000));
  FILE* source = std::fopen(args.operand(0), "rb");
  if (!source) {
    std::fprintf(stderr, "model_write_floor: can't read \"%s\"\n", args.operand(0));
    return 1;
  }
  std::vector<char> bytes;
  char block[1 << 16];
  size_t n;
  while ((n = std::fread(block, 1, sizeof block, source)) > 0) bytes.insert(bytes.end(), block, block + n);
  std::fclose(source);
  for (int round = 0; round < rounds; ++round) {
    auto start = std::chrono::steady_clock::now();
    FILE* out = std::fopen(outPath, "w");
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
