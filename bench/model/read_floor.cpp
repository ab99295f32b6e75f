// The floor for reading an OBJ file: what any reader must do at the least, timed from
// outside by bench/model/run beside glmReadOBJ. It maps the file with MAP_POPULATE
// (the cheapest way to have every byte in reach: the page-cache pages are mapped, not
// copied), counts its line feeds, and writes once as many bytes as glmReadOBJ's arrays
// take for that file into one area advised for huge pages:
//   positions (v + 1) x 3 floats, normals (vn + 1) x 3 floats and texture coordinates
//   (vt + 1) x 2 floats when there are any, one ObjTriangle per triangle (at least
//   one) and one uint32 per triangle in the group lists.
// That size is the second argument. Without it the program finds it first, counting
// the "v ", "vn " and "vt " lines and the triangles of the face lines (a face of n
// corners is n - 2 triangles; statements are taken to start their lines, as in the
// generated models) in the same look at the bytes, and prints it; run learns it so
// once and times the floor with it, so that the timed floor does no more than count
// lines. It parses no number and keeps nothing. It prints one line with what it
// counted and a check byte read back from the area.
// Usage: model_read_floor FILE [OUTPUT_BYTES]
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "tests/support/bench_arguments.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Field sizes of glmReadOBJ's records (model/model.h): an ObjTriangle is ten uint32.
constexpr uint64_t kVector = 3 * sizeof(float), kPair = 2 * sizeof(float);
constexpr uint64_t kTriangle = 10 * sizeof(uint32_t), kGroupEntry = sizeof(uint32_t);
constexpr size_t kHugePage = size_t(2) << 20;

#if defined(__x86_64__)
// The scan counts the words of every face line: with the popcnt instruction where the
// processor has it (chosen when the program loads), with plain code elsewhere.
#define SCAN_TARGETS __attribute__((target_clones("popcnt", "default")))
#else
#define SCAN_TARGETS
#endif
#define SCAN_INLINE inline __attribute__((always_inline))

struct Counts {
  uint64_t lines = 0, vertices = 0, normals = 0, texCoords = 0, triangles = 0;
};

// One bit per byte of the 64 at p, first byte lowest: the line feeds, and the blanks
// (every byte up to ' ', line ends included).
struct Block {
  uint64_t newline, blank;
};

SCAN_INLINE Block classify(const unsigned char* p) {
  Block block{0, 0};
#if defined(__SSE2__)
  const __m128i feed = _mm_set1_epi8('\n'), space = _mm_set1_epi8(' ');
  for (int k = 0; k < 4; ++k) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    uint64_t newline = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, feed)));
    uint64_t blank = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(bytes, space), bytes)));
    block.newline |= newline << (16 * k);
    block.blank |= blank << (16 * k);
  }
#else
  for (int i = 0; i < 64; ++i) {
    block.newline |= uint64_t(p[i] == '\n') << i;
    block.blank |= uint64_t(p[i] <= ' ') << i;
  }
#endif
  return block;
}

SCAN_INLINE bool isBlank(unsigned char c) { return c == ' ' || c == '\t'; }

// Counts the line starting at s (end bounds the file); returns true for a face line,
// whose corners the caller counts up to its line feed.
SCAN_INLINE bool startLine(const unsigned char* s, const unsigned char* end, Counts& counts) {
  if (end - s < 2) return false;
  if (s[0] == 'f') return isBlank(s[1]);
  if (s[0] != 'v') return false;
  if (isBlank(s[1])) {
    ++counts.vertices;
  } else if (end - s >= 3 && isBlank(s[2])) {
    if (s[1] == 'n') ++counts.normals;
    if (s[1] == 't') ++counts.texCoords;
  }
  return false;
}

// Words of a face line, counted by their first bytes; the "f" is one of them.
SCAN_INLINE void endFace(uint64_t words, Counts& counts) {
  if (words >= 4) counts.triangles += words - 3;
}

SCAN_TARGETS Counts scan(const unsigned char* begin, size_t size) {
  Counts counts;
  const unsigned char* end = begin + size;
  bool face = startLine(begin, end, counts);
  uint64_t words = 0;       // word starts seen so far on the current face line
  uint64_t blankBefore = 1;  // the byte before the block was a blank (or the file began)
  unsigned char tail[64];
  for (size_t at = 0; at < size; at += 64) {
    const unsigned char* p = begin + at;
    if (size - at < 64) {  // the last block, padded with blanks that start no word
      std::memset(tail, ' ', sizeof tail);
      std::memcpy(tail, p, size - at);
      p = tail;
    }
    Block block = classify(p);
    uint64_t wordStarts = ~block.blank & ((block.blank << 1) | blankBefore);
    blankBefore = block.blank >> 63;
    unsigned from = 0;  // where the current line's part of this block begins
    for (uint64_t feeds = block.newline; feeds; feeds &= feeds - 1) {
      unsigned bit = static_cast<unsigned>(__builtin_ctzll(feeds));
      if (face) {
        uint64_t within = ((uint64_t(1) << bit) - 1) & ~((uint64_t(1) << from) - 1);
        endFace(words + static_cast<uint64_t>(__builtin_popcountll(wordStarts & within)), counts);
      }
      ++counts.lines;
      face = startLine(begin + at + bit + 1, end, counts);
      words = 0;
      from = bit + 1;
    }
    if (face && from < 64) words += static_cast<uint64_t>(__builtin_popcountll(wordStarts >> from));
  }
  if (face) endFace(words, counts);
  return counts;
}

// The line feeds alone, 16 bytes at a time where SSE2 is there.
SCAN_TARGETS uint64_t countLines(const unsigned char* p, size_t size) {
  uint64_t lines = 0;
  size_t at = 0;
#if defined(__SSE2__)
  const __m128i feed = _mm_set1_epi8('\n');
  for (; size - at >= 64; at += 64) {
    uint64_t bits = 0;
    for (int k = 0; k < 4; ++k) {
      __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at + 16 * k));
      bits |= uint64_t(static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, feed)))) << (16 * k);
    }
    lines += static_cast<uint64_t>(__builtin_popcountll(bits));
  }
#endif
  for (; at < size; ++at) lines += p[at] == '\n';
  return lines;
}

}  // namespace

int main(int argc, char** argv) {
  const bench::Arguments args(
      argc, argv,
      "usage: model_read_floor FILE [OUTPUT_BYTES]\n"
      "The floor for reading the OBJ model FILE: maps it, counts its lines and writes\n"
      "OUTPUT_BYTES once (without it, as many as glmReadOBJ's arrays take for FILE,\n"
      "counted first and printed).\n",
      1, 2);
  const char* path = args.operand(0);
  const bool sized = args.count() == 2;
  // Any size that leaves room for rounding up to whole huge pages.
  const unsigned long long givenBytes = static_cast<unsigned long long>(args.number(1, 0, 1, 1LL << 50));
  int fd = open(path, O_RDONLY);
  struct stat info;
  if (fd < 0 || fstat(fd, &info) != 0) {
    std::fprintf(stderr, "model_read_floor: can't read \"%s\"\n", path);
    return 1;
  }
  size_t size = static_cast<size_t>(info.st_size);
  void* file = size ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0) : nullptr;
  close(fd);
  if (file == MAP_FAILED) {
    std::fprintf(stderr, "model_read_floor: can't map \"%s\"\n", path);
    return 1;
  }
  Counts counts;
  uint64_t bytes = givenBytes;
  if (sized) {
    counts.lines = size ? countLines(static_cast<const unsigned char*>(file), size) : 0;
  } else {
    if (size) counts = scan(static_cast<const unsigned char*>(file), size);
    bytes = (counts.vertices + 1) * kVector + (counts.triangles ? counts.triangles : 1) * kTriangle +
            counts.triangles * kGroupEntry;
    if (counts.normals) bytes += (counts.normals + 1) * kVector;
    if (counts.texCoords) bytes += (counts.texCoords + 1) * kPair;
  }
  // Whole huge pages, and one more so that the area can start on a huge-page boundary.
  size_t whole = (static_cast<size_t>(bytes) + kHugePage - 1) & ~(kHugePage - 1);
  size_t mapped = whole + kHugePage;
  void* raw = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) {
    std::fprintf(stderr, "model_read_floor: out of memory\n");
    return 1;
  }
  uintptr_t start = (reinterpret_cast<uintptr_t>(raw) + kHugePage - 1) & ~uintptr_t(kHugePage - 1);
  unsigned char* area = reinterpret_cast<unsigned char*>(start);
  madvise(area, whole, MADV_HUGEPAGE);
  std::memset(area, static_cast<int>(counts.lines | 1) & 0xff, static_cast<size_t>(bytes));
  // Read back through volatile so that the stores cannot be left out.
  const volatile unsigned char* back = area;
  unsigned check = back[0] ^ back[bytes / 2] ^ back[bytes - 1];
  if (sized) {
    std::printf("lines: %llu output: %llu bytes check: %02x\n", static_cast<unsigned long long>(counts.lines),
                static_cast<unsigned long long>(bytes), check);
  } else {
    std::printf("lines: %llu v: %llu vn: %llu vt: %llu triangles: %llu output: %llu bytes check: %02x\n",
                static_cast<unsigned long long>(counts.lines), static_cast<unsigned long long>(counts.vertices),
                static_cast<unsigned long long>(counts.normals), static_cast<unsigned long long>(counts.texCoords),
                static_cast<unsigned long long>(counts.triangles), static_cast<unsigned long long>(bytes), check);
  }
  munmap(raw, mapped);
  if (file) munmap(file, size);
  return 0;
}
