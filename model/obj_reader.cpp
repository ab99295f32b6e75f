// Reading a Wavefront OBJ file into an ObjModel. The file is loaded once; a counting
// pass sizes every array and a fill pass stores the values, both over the same buffer.
// The counting pass never parses a number: it only classifies tokens by their first
// characters, which keeps it close to memory speed. A large file is cut in two at a
// line end and both passes run on the halves side by side; a short serial step in
// between reads the material libraries, creates the groups in first-seen order and
// gives each half its starting place in every array, so the halves fill their own
// slices in place and the model is the same, bit for bit, as one thread makes.
#include <sys/mman.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "model/model.h"
#include "model/model_strings.h"
#include "model/name_index.h"
#include "model/number_parser.h"
#include "model/plain_line_counter.h"
#include "model/size_arithmetic.h"
#include "model/text_file.h"
#include "model/text_scanner.h"

using zelbar_model::copyString;
using zelbar_model::sizePlus;
using zelbar_model::sizeTimes;
using zelbar_model::TextScanner;

namespace {

// Highest count of any element kind; keeps every derived size (three corners per
// triangle, one normal slot per corner) inside 32 bits.
constexpr uint64_t kMaxCount = 0x3FFFFFFF;

const char kUnknownTokenPrefix[] = "glmFirstPass(): Unknown token";

// One stretch of the file read by one thread. A whole file is one stretch; a large
// one is split at a line end into two, counted and filled side by side. Everything a
// stretch finds is kept here until the serial step in between, and until the end for
// what must reach the model or the console in file order.
struct Stretch {
  const char* path;
  TextScanner scanner;  // over the whole file, so that numbers may run past `stop`
  const char* begin;
  const char* stop;  // statements from here on belong to the next stretch
  bool failed = false;
  std::string error;

  // Counting pass.
  uint64_t vertices = 0, normals = 0, texCoords = 0, triangles = 0;
  // The stretch's groups in first-seen order; entry 0 is the group current where the
  // stretch begins ("default" for the first stretch, found by name from entry 1 on).
  std::vector<std::string_view> groupNames;
  std::vector<uint64_t> groupTriangles;
  zelbar_model::NameIndex groupIndex;
  std::vector<uint32_t> groupLines;  // the entry of every group line, in file order
  uint32_t lastGroup = 0;
  std::vector<std::string> libraries;          // material library names, in file order
  const char* lastMaterialUse = nullptr;       // after the keyword of the last material use
  std::vector<uint32_t> slotOf;                // stretch group entry -> model group slot

  // Fill pass: where this stretch starts in every array and list.
  uint32_t startSoFar[3] = {0, 0, 0};  // positions, texture coordinates, normals
  uint32_t startTriangle = 0;
  uint32_t startSlot = 0;
  uint32_t startMaterial = 0;
  std::vector<uint32_t> fill, limit;  // by group slot: next index to write, end of the slice
  std::vector<uint32_t> materialSet;  // by group slot: the last material stored, or kMissing
  std::vector<std::string> warnings;  // printed in file order after the fill
  const char* firstDanglingNormal = nullptr;
  const char* firstDanglingTexCoord = nullptr;

  Stretch(const char* filePath, const char* fileBegin, const char* fileEnd, const char* from, const char* to)
      : path(filePath), scanner(fileBegin, fileEnd), begin(from), stop(to) {}
};

bool fail(Stretch& h, const char* at, const std::string& reason) {
  h.error = "glmReadOBJ() failed: " + zelbar_model::messageName(h.path) + ":" +
            std::to_string(h.scanner.lineOf(at)) + ": " + reason + ".";
  h.failed = true;
  return false;
}

// A group met while reading, and the size of its index array from the counting pass.
struct GroupSlot {
  ObjGroup* group;
  uint32_t capacity;
};

// Creates a group at the head of the list, as glmEnsureGroup does for a new name.
ObjGroup* addGroup(ObjModel* model, std::string_view name) {
  ObjGroup* group = static_cast<ObjGroup*>(std::calloc(1, sizeof(ObjGroup)));
  if (!group) return nullptr;
  group->name = copyString(name.data(), name.data() + name.size());
  if (!group->name) {
    std::free(group);
    return nullptr;
  }
  group->next = model->groupList;
  model->groupList = group;
  ++model->groupCount;
  return group;
}

// The face form, decided by the face's first vertex.
enum FaceForm { FORM_UNKNOWN, POSITION_NORMAL, POSITION_TEXTURE_NORMAL, POSITION_TEXTURE, POSITION_ONLY };

// Parses one face vertex at p in the given form (or decides the form from it when
// FORM_UNKNOWN, by its slashes) into numbers (position, texture, normal); *stop is set
// after it. False when it does not match.
inline bool parseVertexAt(const char* p, const char* end, FaceForm* form, int64_t numbers[3], const char** stop) {
  if (!zelbar_model::parseIndexFast(p, end, &numbers[0], &p)) return false;
  FaceForm f = *form;
  if (f == FORM_UNKNOWN) {
    if (p < end && *p == '/') {
      if (p + 1 < end && p[1] == '/') {
        f = POSITION_NORMAL;
      } else {
        const char* q = p + 1;
        while (q < end && *q != '/' && !zelbar_model::isBlank(*q)) ++q;
        f = q < end && *q == '/' ? POSITION_TEXTURE_NORMAL : POSITION_TEXTURE;
      }
    } else {
      f = POSITION_ONLY;
    }
    *form = f;
  }
  switch (f) {
    case POSITION_NORMAL:
      if (end - p < 3 || p[0] != '/' || p[1] != '/') return false;
      if (!zelbar_model::parseIndexFast(p + 2, end, &numbers[2], &p)) return false;
      break;
    case POSITION_TEXTURE_NORMAL:
      if (p >= end || *p != '/' || !zelbar_model::parseIndexFast(p + 1, end, &numbers[1], &p)) return false;
      if (p >= end || *p != '/' || !zelbar_model::parseIndexFast(p + 1, end, &numbers[2], &p)) return false;
      break;
    case POSITION_TEXTURE:
      if (p >= end || *p != '/' || !zelbar_model::parseIndexFast(p + 1, end, &numbers[1], &p)) return false;
      break;
    default:
      break;
  }
  *stop = p;
  return p >= end || zelbar_model::isBlank(*p);
}

struct Corner {
  uint32_t position, texCoord, normal;
};

// The form that parseVertexAt decides for the first vertex of a face at p (which
// begins like an integer), without reading its numbers. A vertex that matches no
// form is reported by parseVertexAt when the face is read in the form given here.
inline FaceForm faceFormAt(const char* p, const char* end) {
  if (p < end && (*p == '+' || *p == '-')) ++p;
  while (p < end && static_cast<unsigned char>(*p - '0') < 10) ++p;
  if (p >= end || *p != '/') return POSITION_ONLY;
  if (p + 1 < end && p[1] == '/') return POSITION_NORMAL;
  const char* q = p + 1;
  while (q < end && *q != '/' && !zelbar_model::isBlank(*q)) ++q;
  return q < end && *q == '/' ? POSITION_TEXTURE_NORMAL : POSITION_TEXTURE;
}

// Turns an OBJ reference into a 1-based index: positive ones must not pass the
// elements read so far, negative ones count back from the last of them.
bool resolveOrFail(Stretch& h, const char* at, int64_t value, uint32_t readSoFar, const char* kind, uint32_t* out) {
  int64_t index = value < 0 ? int64_t(readSoFar) + 1 + value : value;
  if (value == 0 || index < 1 || index > int64_t(readSoFar)) {
    return fail(h, at, std::string("face refers to ") + kind + " " + std::to_string(value) + " but " +
                           std::to_string(readSoFar) + " " + kind + (readSoFar == 1 ? " is" : "s are") +
                           " read so far");
  }
  *out = static_cast<uint32_t>(index);
  return true;
}

inline bool resolve(Stretch& h, const char* at, int64_t value, uint32_t readSoFar, const char* kind, uint32_t* out) {
  if (value > 0 && value <= int64_t(readSoFar)) {
    *out = static_cast<uint32_t>(value);
    return true;
  }
  return resolveOrFail(h, at, value, readSoFar, kind, out);
}

// Storage for one of the large arrays. Every entry but slot 0 is written by the fill
// pass (which checks that it filled every counted entry), so only slot 0 is cleared
// here; large arrays ask for huge pages, which saves a page fault per 4 KiB.
void* allocateArray(size_t bytes, size_t slotZeroBytes) {
  void* array = std::malloc(bytes);
  if (!array) return nullptr;
  if (bytes >= (size_t(4) << 20)) {
    uintptr_t from = (reinterpret_cast<uintptr_t>(array) + 4095) & ~uintptr_t(4095);
    uintptr_t to = (reinterpret_cast<uintptr_t>(array) + bytes) & ~uintptr_t(4095);
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
  }
  std::memset(array, 0, slotZeroBytes);
  return array;
}

// The numbers of the face corner at the cursor: a reference to an attribute that the
// file has none of at all is dropped (the corner loads without it, and the first such
// corner is kept for the warning); any other reference must name an element read so
// far.
bool parseCorner(Stretch& h, const ObjModel* model, FaceForm* form, const uint32_t soFar[3], Corner* corner) {
  TextScanner& s = h.scanner;
  const char* begin = s.position();
  int64_t numbers[3] = {0, 0, 0};
  const char* stop = begin;
  if (!parseVertexAt(begin, s.end(), form, numbers, &stop)) {
    return fail(h, begin, "face vertex \"" + zelbar_model::messageName(std::string(begin, s.tokenEndFrom(begin))) +
                              "\" does not match the form of the face's first vertex");
  }
  s.setPosition(stop);
  FaceForm f = *form;
  corner->texCoord = 0;
  corner->normal = 0;
  if (!resolve(h, begin, numbers[0], soFar[0], "position", &corner->position)) return false;
  if (f == POSITION_TEXTURE_NORMAL || f == POSITION_TEXTURE) {
    if (model->texCoordCount == 0) {
      if (!h.firstDanglingTexCoord) h.firstDanglingTexCoord = begin;
    } else if (!resolve(h, begin, numbers[1], soFar[1], "texture coordinate", &corner->texCoord)) {
      return false;
    }
  }
  if (f == POSITION_TEXTURE_NORMAL || f == POSITION_NORMAL) {
    if (model->normalCount == 0) {
      if (!h.firstDanglingNormal) h.firstDanglingNormal = begin;
    } else if (!resolve(h, begin, numbers[2], soFar[2], "normal", &corner->normal)) {
      return false;
    }
  }
  return true;
}

// Reads one number at the cursor, which is at a token.
inline bool readFloatHere(Stretch& h, float* out) {
  TextScanner& s = h.scanner;
  const char* begin = s.position();
  const char* stop = begin;
  if (!zelbar_model::parseFloatToken(begin, s.end(), out, &stop)) {
    return fail(h, begin,
                "\"" + zelbar_model::messageName(std::string(begin, s.tokenEndFrom(begin))) + "\" is not a number");
  }
  s.setPosition(stop);
  return true;
}

// The first of the n numbers at the cursor that each follow one space and are short
// decimals (see shortDecimalToken) with room behind them, as in most files: how many
// it read, with them stored and the cursor after them. The general way below reads
// the rest.
template <int n>
ZELBAR_ALWAYS_INLINE int readShortDecimals(TextScanner& s, float* out) {
  const char* p = s.position();
  // Each number and the space before it take at most kShortDecimalLength + 1 bytes.
  using zelbar_model::detail::kShortDecimalLength;
  using zelbar_model::detail::kShortDecimalRoom;
  if (s.end() - p <= (n - 1) * (kShortDecimalLength + 1) + kShortDecimalRoom) return 0;
  int i = 0;
#pragma GCC unroll 3
  for (; i < n; ++i) {
    if (*p != ' ' || !zelbar_model::detail::shortDecimalToken(p + 1, &out[i], &p)) break;
  }
  s.setPosition(p);
  return i;
}

// Numbers `from` to n - 1 of a position or normal line, the cursor after the others.
bool readFloats(Stretch& h, int from, int n, float* out) {
  TextScanner& s = h.scanner;
  const char* end = s.end();
  const char* p = s.position();
  for (int i = from; i < n; ++i) {
    while (p < end && zelbar_model::isBlank(*p)) ++p;
    if (p >= end) {
      s.setPosition(p);
      return fail(h, p, "the file ends where a number was expected");
    }
    const char* stop;
    if (!zelbar_model::parseFloatToken(p, end, &out[i], &stop)) {
      s.setPosition(p);
      return readFloatHere(h, &out[i]);  // reports the token
    }
    p = stop;
  }
  s.setPosition(p);
  return true;
}

// A texture coordinate line: u, then optionally v and w on the same line (v is 0 when
// absent, w is read and dropped). A comment may follow the numbers.
bool readTexCoord(Stretch& h, const char* keyword, float* out) {
  TextScanner& s = h.scanner;
  // Mostly u and v, then the line end.
  const char* start = s.position();
  if (readShortDecimals<2>(s, out) == 2) {
    const char* p = s.position();
    if (*p == '\n' || (*p == '\r' && s.end() - p >= 2 && p[1] == '\n')) return true;
  }
  s.setPosition(start);
  const char* end = s.end();
  const char* p = s.position();
  float numbers[3] = {0.0f, 0.0f, 0.0f};
  int read = 0;
  while (read < 3) {
    while (p < end && *p != '\n' && zelbar_model::isBlank(*p)) ++p;
    if (p >= end || *p == '\n' || *p == '#') break;
    const char* stop;
    if (!zelbar_model::parseFloatToken(p, end, &numbers[read], &stop)) {
      s.setPosition(p);
      return readFloatHere(h, &numbers[read]);  // reports the token
    }
    p = stop;
    ++read;
  }
  s.setPosition(p);
  if (read == 0) return fail(h, keyword, "\"vt\" without a number");
  out[0] = numbers[0];
  out[1] = numbers[1];
  return true;
}

// Where one stretch writes its triangles and its groups' triangle lists.
struct TriangleSink {
  ObjTriangle* triangles;
  uint32_t next;   // the next triangle to write
  uint32_t count;  // the model's triangle count
  uint32_t* indices;  // the current group's triangle list
  uint32_t* fill;     // its next entry
  uint32_t limit;     // the end of this stretch's slice of it
};

enum FaceResult { FACE_FAILED, FACE_READ, FACE_OTHER_FORM };

// How far a face has been read: the corner about to be read, the cursor before it (at
// the blanks before it or at its word), and the two corners the next triangle of the
// fan takes from before.
struct FaceProgress {
  const char* p;
  int corner;
  Corner first, previous;
};

// Stores the triangle of the fan that ends at `last`.
inline void storeTriangle(ObjTriangle* t, const Corner& first, const Corner& previous, const Corner& last) {
  t->vertexIndex[0] = first.position;
  t->vertexIndex[1] = previous.position;
  t->vertexIndex[2] = last.position;
  t->normalIndex[0] = first.normal;
  t->normalIndex[1] = previous.normal;
  t->normalIndex[2] = last.normal;
  t->texCoordIndex[0] = first.texCoord;
  t->texCoordIndex[1] = previous.texCoord;
  t->texCoordIndex[2] = last.texCoord;
  t->facetNormalIndex = 0;
}

// The corners of a face read in form F from `at` on, each with all its checks, and the
// fan of triangles they make. F is either the form the first vertex decides or, when
// `guessed`, the previous face's form: a first vertex that does not match a guessed
// form gives FACE_OTHER_FORM with nothing read or stored, so that the caller decides
// the form. A first vertex that matches F in full decides F itself, so the guess never
// changes how a face reads. This is the way for whatever fillFace leaves (signs, long
// numbers, faces going on over a line end, a guessed form that does not match, the
// end of the text) and the one that reports every fault; kept out of line so that
// fillFace's loop stays small.
template <FaceForm F>
__attribute__((noinline)) FaceResult fillFaceCarefully(Stretch& h, const ObjModel* model, const char* keyword,
                                                       const uint32_t soFar[3], TriangleSink* sink, bool guessed,
                                                       FaceProgress at) {
  TextScanner& s = h.scanner;
  const char* end = s.end();
  const char* p = at.p;
  const bool texCoords = F == POSITION_TEXTURE_NORMAL || F == POSITION_TEXTURE;
  const bool normals = F == POSITION_TEXTURE_NORMAL || F == POSITION_NORMAL;
  const bool noTexCoords = model->texCoordCount == 0, noNormals = model->normalCount == 0;
  Corner first = at.first, previous = at.previous;
  for (int corner = at.corner;; ++corner) {
    if (end - p >= 2 && *p == ' ' && static_cast<unsigned char>(p[1] - '0') < 10) {
      ++p;  // the usual single space before the next vertex
    } else {
      while (p < end && zelbar_model::isBlank(*p)) ++p;
      if (!zelbar_model::integerStart(p, end)) {
        if (corner < 3) {
          s.setPosition(p);
          fail(h, keyword, "face with fewer than three vertices");
          return FACE_FAILED;
        }
        break;
      }
    }
    const char* wordAt = p;
    int64_t numbers[3] = {0, 0, 0};
    bool matches;
    if (end - p >= 64) {
      // A vertex word the fast parsers accept is at most three numbers of 14
      // characters and two slashes, so every number of it has 16 bytes to read.
      matches = zelbar_model::parseIndexFast<true>(p, end, &numbers[0], &p);
      if (matches && F == POSITION_NORMAL) {
        matches = p[0] == '/' && p[1] == '/' && zelbar_model::parseIndexFast<true>(p + 2, end, &numbers[2], &p);
      } else if (matches && texCoords) {
        matches = *p == '/' && zelbar_model::parseIndexFast<true>(p + 1, end, &numbers[1], &p);
        if (matches && normals) matches = *p == '/' && zelbar_model::parseIndexFast<true>(p + 1, end, &numbers[2], &p);
      }
    } else {
      matches = zelbar_model::parseIndexFast(p, end, &numbers[0], &p);
      if (matches && F == POSITION_NORMAL) {
        matches = end - p >= 3 && p[0] == '/' && p[1] == '/' && zelbar_model::parseIndexFast(p + 2, end, &numbers[2], &p);
      } else if (matches && texCoords) {
        matches = p < end && *p == '/' && zelbar_model::parseIndexFast(p + 1, end, &numbers[1], &p);
        if (matches && normals) matches = p < end && *p == '/' && zelbar_model::parseIndexFast(p + 1, end, &numbers[2], &p);
      }
    }
    if (!matches || (p < end && !zelbar_model::isBlank(*p))) {
      if (corner == 0 && guessed) return FACE_OTHER_FORM;
      s.setPosition(wordAt);
      FaceForm form = corner == 0 ? FORM_UNKNOWN : F;
      Corner ignored;
      parseCorner(h, model, &form, soFar, &ignored);  // reports the mismatch
      return FACE_FAILED;
    }
    Corner next{0, 0, 0};
    if (!resolve(h, wordAt, numbers[0], soFar[0], "position", &next.position)) return FACE_FAILED;
    if (texCoords) {
      if (noTexCoords) {
        if (!h.firstDanglingTexCoord) h.firstDanglingTexCoord = wordAt;
      } else if (!resolve(h, wordAt, numbers[1], soFar[1], "texture coordinate", &next.texCoord)) {
        return FACE_FAILED;
      }
    }
    if (normals) {
      if (noNormals) {
        if (!h.firstDanglingNormal) h.firstDanglingNormal = wordAt;
      } else if (!resolve(h, wordAt, numbers[2], soFar[2], "normal", &next.normal)) {
        return FACE_FAILED;
      }
    }
    if (corner < 2) {
      (corner == 0 ? first : previous) = next;
      continue;
    }
    if (sink->next >= sink->count || *sink->fill >= sink->limit) {
      s.setPosition(p);
      fail(h, keyword, "more triangles than counted");
      return FACE_FAILED;
    }
    storeTriangle(&sink->triangles[sink->next], first, previous, next);
    previous = next;
    sink->indices[(*sink->fill)++] = sink->next++;
  }
  s.setPosition(p);
  return FACE_READ;
}

// The bytes a quick vertex word may look at from its start.
constexpr ptrdiff_t kQuickWordRoom = 48;

#if defined(__SSE2__) && defined(__x86_64__)
// Reads the vertex word of form F at p (where kQuickWordRoom bytes remain) in one
// step when it is the usual kind: unsigned numbers of one to eight digits. Sets the
// numbers in the 32-bit lanes of *numbers (position, texture coordinate, normal; 0
// for those the form does not carry) and the word's length, the caller checks the
// byte after it; false for any other word, which fillFaceCarefully then reads or
// reports.
template <FaceForm F>
ZELBAR_ALWAYS_INLINE bool quickVertexWord(const char* p, __m128i* numbers, size_t* length) {
  // Adding 0x50 takes the digits to -128..-119 and nothing else below -118, so adding
  // 118 more with saturation leaves the sign bit set on the digits alone.
  const __m128i shift = _mm_set1_epi8(0x50), saturate = _mm_set1_epi8(118);
  const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
  const uint32_t digits =
      static_cast<uint32_t>(_mm_movemask_epi8(_mm_adds_epi8(_mm_add_epi8(low, shift), saturate))) |
      static_cast<uint32_t>(_mm_movemask_epi8(_mm_adds_epi8(_mm_add_epi8(high, shift), saturate))) << 16;
  // Every byte that is not a digit, and the last three of the 32 counted as such, so
  // that each of the first three is found whatever the word holds (a word that fits
  // ends before them).
  uint32_t others = ~digits | 0xE0000000u;
  const unsigned first = static_cast<unsigned>(__builtin_ctz(others));
  unsigned stop = first, second = 0;
  if (F != POSITION_ONLY) {
    others &= others - 1;
    second = static_cast<unsigned>(__builtin_ctz(others));
    stop = second;
    if (F != POSITION_TEXTURE) {
      others &= others - 1;
      stop = static_cast<unsigned>(__builtin_ctz(others));
    }
  }
  // Each number's digit count less one below 8 (a count of zero wraps around and
  // fails the same test), and slashes between the numbers.
  bool fits;
  switch (F) {
    case POSITION_TEXTURE_NORMAL:
      fits = ((first - 1) | (second - first - 2) | (stop - second - 2)) < 8 && p[first] == '/' && p[second] == '/';
      break;
    case POSITION_TEXTURE:
      fits = ((first - 1) | (stop - first - 2)) < 8 && p[first] == '/';
      break;
    case POSITION_NORMAL:
      fits = ((first - 1) | (stop - second - 2)) < 8 && second == first + 1 && p[first] == '/' && p[second] == '/';
      break;
    default:
      fits = first - 1 < 8;
      break;
  }
  if (!fits) return false;
  // Each number's eight bytes with its digits moved to the top and the bytes after it
  // shifted out; the zero bytes below stay zero when '0' is taken off with saturation.
  auto digitsAtTop = [](const char* from, unsigned count) {
    uint64_t v;
    std::memcpy(&v, from, 8);
    return static_cast<long long>(v << (64 - 8 * count));
  };
  const long long position = digitsAtTop(p, first);
  long long texCoord = 0, normal = 0;
  if (F == POSITION_TEXTURE_NORMAL) texCoord = digitsAtTop(p + first + 1, second - first - 1);
  if (F == POSITION_TEXTURE) texCoord = digitsAtTop(p + first + 1, stop - first - 1);
  if (F == POSITION_TEXTURE_NORMAL || F == POSITION_NORMAL) normal = digitsAtTop(p + second + 1, stop - second - 1);
  const __m128i zero = _mm_set1_epi8('0');
  *numbers = zelbar_model::detail::digitsValues(_mm_subs_epu8(_mm_set_epi64x(texCoord, position), zero),
                                                _mm_subs_epu8(_mm_set_epi64x(0, normal), zero));
  *length = stop;
  return true;
}

// Reads the vertex word at *p (up to quickEnd) when quickVertexWord takes it, a blank
// follows and its numbers pass `bounds` (see fillFace), and moves past it; false, with
// *p left, otherwise.
template <FaceForm F>
ZELBAR_ALWAYS_INLINE bool quickCorner(const char** p, const char* quickEnd, __m128i bounds, __m128i* numbers) {
  const char* at = *p;
  size_t length;
  if (at > quickEnd || !quickVertexWord<F>(at, numbers, &length) ||
      (at[length] != ' ' && !zelbar_model::isBlank(at[length])) ||
      _mm_movemask_epi8(_mm_cmpgt_epi32(_mm_add_epi32(*numbers, _mm_set1_epi32(0x7FFFFFFF)), bounds))) {
    return false;
  }
  *p = at + length;
  return true;
}
#endif

// Corner k (0 to 2) of a stored triangle.
inline Corner cornerOf(const ObjTriangle& t, int k) {
  return Corner{t.vertexIndex[k], t.texCoordIndex[k], t.normalIndex[k]};
}

// Faces in form F (see fillFaceCarefully, which gives the result in every case).
// Corners of the usual kind, each followed by a single space or, after the third or
// later, by the line end before the next statement, are read here and written
// straight into the triangle array; at the first corner of any other kind the rest of
// the face goes to fillFaceCarefully, which reads it from there as it would have read
// the whole. A face line ("f " and a digit) right after the face, within the stretch,
// is read on here in the same form, as fillStretch would read it, so that a run of
// faces costs one call; when the first corner of such a face is not of the usual kind
// the cursor is left at its keyword for fillStretch.
template <FaceForm F>
FaceResult fillFace(Stretch& h, const ObjModel* model, const char* keyword, const uint32_t soFar[3],
                    TriangleSink* sink, bool guessed) {
  TextScanner& s = h.scanner;
  constexpr bool texCoords = F == POSITION_TEXTURE_NORMAL || F == POSITION_TEXTURE;
  constexpr bool normals = F == POSITION_TEXTURE_NORMAL || F == POSITION_NORMAL;
  FaceProgress at{s.position(), 0, {0, 0, 0}, {0, 0, 0}};
  // References to attributes the file has none of go the careful way, which warns,
  // and so do those to attributes none of which is read yet, which fail.
#if defined(__SSE2__) && defined(__x86_64__)
  if (!(texCoords && model->texCoordCount == 0) && !(normals && model->normalCount == 0) && soFar[0] > 0 &&
      !(texCoords && soFar[1] == 0) && !(normals && soFar[2] == 0) && s.end() - at.p >= kQuickWordRoom) {
    const char* const quickEnd = s.end() - kQuickWordRoom;  // the last place a quick word may start
    const char* const firstKeyword = keyword;
    const char* resume = nullptr;  // where fillStretch goes on when every face read is whole
    const char* p = at.p;
    // "At least 1 and at most the count read so far" is number - 1 <= count - 1 unsigned;
    // with 2^31 added to both sides (number + 0x7FFFFFFF, count + 0x7FFFFFFF) the same
    // order holds signed, one lane each, for counts of at least 1. Lanes of numbers the
    // form does not carry hold 0 and a bound that 0 never exceeds.
    const int kNone = 0x7FFFFFFF;
    const __m128i bounds = _mm_set_epi32(kNone, normals ? int(soFar[2] + 0x7FFFFFFFu) : kNone,
                                         texCoords ? int(soFar[1] + 0x7FFFFFFFu) : kNone, int(soFar[0] + 0x7FFFFFFFu));
    const uint32_t firstTriangle = sink->next;
    // One past the last triangle this group's slice and the array have room for.
    const uint32_t roomEnd = firstTriangle + std::min(sink->count - firstTriangle, sink->limit - *sink->fill);
    uint32_t next = firstTriangle;
    ObjTriangle* t = &sink->triangles[next];  // the triangle the next corner goes into
    uint32_t* entry = &sink->indices[*sink->fill];
    // Steps over the usual single space before the next vertex.
    auto spaceThenVertex = [&p] {
      if (p[0] != ' ' || static_cast<unsigned char>(p[1] - '0') >= 10) return false;
      ++p;
      return true;
    };
    auto put = [](ObjTriangle* triangle, int k, __m128i numbers) {
      triangle->vertexIndex[k] = static_cast<uint32_t>(_mm_cvtsi128_si32(numbers));
      triangle->texCoordIndex[k] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_shuffle_epi32(numbers, 1)));
      triangle->normalIndex[k] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_shuffle_epi32(numbers, 2)));
    };
    auto close = [&] {
      t->facetNormalIndex = 0;
      ++t;
      *entry++ = next++;
    };
    unsigned corner = 0;  // of the face being read
    for (;;) {
      // The first three corners make the face's first triangle.
      __m128i numbers;
      if (next >= roomEnd || !quickCorner<F>(&p, quickEnd, bounds, &numbers)) break;
      put(t, 0, numbers);
      corner = 1;
      if (!spaceThenVertex() || !quickCorner<F>(&p, quickEnd, bounds, &numbers)) break;
      put(t, 1, numbers);
      corner = 2;
      if (!spaceThenVertex() || !quickCorner<F>(&p, quickEnd, bounds, &numbers)) break;
      put(t, 2, numbers);
      close();
      corner = 3;
      // Each later corner makes a triangle with the face's first corner and the last one.
      bool whole = true;
      while (spaceThenVertex()) {
        if (next >= roomEnd || !quickCorner<F>(&p, quickEnd, bounds, &numbers)) {
          whole = false;
          break;
        }
        const ObjTriangle* before = t - 1;
        t->vertexIndex[0] = before->vertexIndex[0];
        t->vertexIndex[1] = before->vertexIndex[2];
        t->normalIndex[0] = before->normalIndex[0];
        t->normalIndex[1] = before->normalIndex[2];
        t->texCoordIndex[0] = before->texCoordIndex[0];
        t->texCoordIndex[1] = before->texCoordIndex[2];
        put(t, 2, numbers);
        close();
        ++corner;
      }
      if (!whole) break;
      // Spaces at the end of the line, then a comment or a line end before the next
      // statement (which begins with a letter) end the face.
      const char* after = p + 1;
      if (p[0] != '\n') {
        const char* blanks = p;
        while (*blanks == ' ' && blanks < quickEnd) ++blanks;
        if (*blanks == '#') {
          resume = blanks;
          break;
        }
        after = blanks[0] == '\n' ? blanks + 1 : blanks[0] == '\r' && blanks[1] == '\n' ? blanks + 2 : nullptr;
      }
      if (!after || static_cast<unsigned char>(*after) <= '9') break;
      if (after[0] != 'f' || after[1] != ' ' || static_cast<unsigned char>(after[2] - '0') >= 10 || after >= h.stop) {
        resume = after;  // the statement after the faces
        break;
      }
      keyword = after;
      p = after + 2;
      corner = 0;
    }
    *sink->fill += next - firstTriangle;
    sink->next = next;
    // Nothing of a face after the first read: fillStretch reads it from its keyword on.
    if (!resume && corner == 0 && keyword != firstKeyword) resume = keyword;
    if (resume) {
      s.setPosition(resume);
      return FACE_READ;
    }
    at.p = p;
    at.corner = static_cast<int>(corner);
    if (corner >= 3) {
      at.first = cornerOf(t[-1], 0);
      at.previous = cornerOf(t[-1], 2);
    } else if (corner > 0) {
      at.first = cornerOf(*t, 0);
      at.previous = cornerOf(*t, 1);
    }
  }
#endif
  return fillFaceCarefully<F>(h, model, keyword, soFar, sink, guessed, at);
}

FaceResult fillFaceIn(FaceForm form, Stretch& h, const ObjModel* model, const char* keyword, const uint32_t soFar[3],
                      TriangleSink* sink, bool guessed) {
  switch (form) {
    case POSITION_TEXTURE_NORMAL:
      return fillFace<POSITION_TEXTURE_NORMAL>(h, model, keyword, soFar, sink, guessed);
    case POSITION_TEXTURE:
      return fillFace<POSITION_TEXTURE>(h, model, keyword, soFar, sink, guessed);
    case POSITION_NORMAL:
      return fillFace<POSITION_NORMAL>(h, model, keyword, soFar, sink, guessed);
    default:
      return fillFace<POSITION_ONLY>(h, model, keyword, soFar, sink, guessed);
  }
}

// Counts positions, normals, texture coordinates, triangles and each group's
// triangles of the stretch, and notes its material libraries and group lines. Stops
// at the first error, as reading the whole file would.
bool countStretch(Stretch& h) {
  TextScanner& s = h.scanner;
  s.setPosition(h.begin);
  uint32_t group = 0;
  h.groupNames.push_back("default");
  h.groupTriangles.push_back(0);
  if (h.begin == s.begin()) h.groupIndex.addFirst("default", 0);
  const char* token;
  const char* tokenEnd;
  for (;;) {
    const char* p = s.position();
    if (p == s.begin() || p[-1] == '\n') {
      zelbar_model::PlainLineCounter::Counts plain;
      s.setPosition(zelbar_model::PlainLineCounter::count(p, h.stop, s.end(), kMaxCount - h.triangles, &plain));
      h.vertices += plain.vertices;
      h.normals += plain.normals;
      h.texCoords += plain.texCoords;
      h.triangles += plain.triangles;
      h.groupTriangles[group] += plain.triangles;
    }
    if (!s.nextKeyword(&token, &tokenEnd) || token >= h.stop) break;
    switch (token[0]) {
      case 'v':
        if (tokenEnd - token == 1) {
          ++h.vertices;
        } else if (token[1] == 'n') {
          ++h.normals;
        } else if (token[1] == 't') {
          ++h.texCoords;
        } else {
          h.error = std::string(kUnknownTokenPrefix) + " \"" +
                    zelbar_model::messageName(std::string(token, tokenEnd)) + "\".";
          h.failed = true;
          return false;
        }
        s.skipLine();
        break;
      case 'm': {
        const char* begin;
        const char* end;
        s.restOfLine(&begin, &end);
        std::string name = zelbar_model::lastOfTwoWords(begin, end);
        if (name.empty()) return fail(h, token, "material library line without a file name");
        h.libraries.push_back(name);
        break;
      }
      case 'u':
        h.lastMaterialUse = tokenEnd;
        s.skipLine();
        break;
      case 'g': {
        const char* begin;
        const char* end;
        s.restOfLine(&begin, &end);
        std::string_view name = zelbar_model::asCName(begin, end);
        group = h.groupIndex.find(name);
        if (group == zelbar_model::NameIndex::kMissing) {
          group = static_cast<uint32_t>(h.groupNames.size());
          h.groupNames.push_back(name);
          h.groupTriangles.push_back(0);
          h.groupIndex.addFirst(name, group);
        }
        h.groupLines.push_back(group);
        break;
      }
      case 'f': {
        // Count the vertex words without reading their numbers. Plain faces are
        // counted by PlainLineCounter; what comes here is rare.
        uint64_t corners = 0;
        const char* p = s.position();
        const char* end = s.end();
        for (;;) {
          while (p < end && zelbar_model::isBlank(*p)) ++p;
          if (!zelbar_model::integerStart(p, end)) break;
          ++corners;
          while (p < end && !zelbar_model::isBlank(*p)) ++p;
        }
        s.setPosition(p);
        if (corners < 3) return fail(h, token, "face with fewer than three vertices");
        h.triangles += corners - 2;
        if (h.triangles > kMaxCount) return fail(h, token, "too many triangles");
        h.groupTriangles[group] += corners - 2;
        break;
      }
      default:  // comments and everything else
        s.skipLine();
        break;
    }
  }
  h.lastGroup = group;
  return true;
}

// The material named on the material use line whose keyword ends at `afterKeyword`,
// without a message: the fill pass reports names that are not in the table.
uint32_t materialAt(const Stretch& h, const char* afterKeyword, const zelbar_model::NameIndex& materials) {
  TextScanner line(h.scanner.begin(), h.scanner.end());
  line.setPosition(afterKeyword);
  const char* begin;
  const char* end;
  line.restOfLine(&begin, &end);
  std::string name = zelbar_model::lastOfTwoWords(begin, end);
  uint32_t found = materials.find(zelbar_model::asCName(name.data(), name.data() + name.size()));
  return found == zelbar_model::NameIndex::kMissing ? 0 : found;
}

// The statements the fill pass tells apart by their keyword.
enum Statement {
  POSITION_STATEMENT,
  NORMAL_STATEMENT,
  TEX_COORD_STATEMENT,
  FACE_STATEMENT,
  MATERIAL_USE_STATEMENT,
  GROUP_STATEMENT,
  OTHER_STATEMENT
};

// The statement a keyword token [token, tokenEnd) begins: "v" alone, any other token
// that begins "vn" or "vt", and any that begins with 'f', 'u' or 'g'.
inline Statement statementOf(const char* token, const char* tokenEnd) {
  switch (token[0]) {
    case 'v':
      if (tokenEnd - token == 1) return POSITION_STATEMENT;
      if (token[1] == 'n') return NORMAL_STATEMENT;
      return token[1] == 't' ? TEX_COORD_STATEMENT : OTHER_STATEMENT;
    case 'f':
      return FACE_STATEMENT;
    case 'u':
      return MATERIAL_USE_STATEMENT;
    case 'g':
      return GROUP_STATEMENT;
    default:
      return OTHER_STATEMENT;
  }
}

// The first two or three bytes of a line as one little-endian word.
constexpr uint32_t head2(char a, char b) {
  return uint32_t(static_cast<unsigned char>(a)) | uint32_t(static_cast<unsigned char>(b)) << 8;
}
constexpr uint32_t head3(char a, char b, char c) { return head2(a, b) | uint32_t(static_cast<unsigned char>(c)) << 16; }

// Runs of lines of one kind: true when the cursor sits at a line end (a line feed, or
// a carriage return and a line feed) below quickLimit and the next line begins with
// the `length` bytes of `head` (a keyword and a space); the keyword is then the next
// token, and the cursor moves past it as the token search would.
inline bool nextLineBegins(TextScanner& s, const char* quickLimit, uint32_t head, int length, const char** token) {
  const char* p = s.position();
  if (p >= quickLimit) return false;
  // The line feed and the next line's first bytes in one word.
  uint32_t bytes;
  std::memcpy(&bytes, p, 4);
  const uint32_t mask = length == 3 ? 0xFFFFFFFFu : 0xFFFFFFu, wanted = uint32_t('\n') | head << 8;
  if ((bytes & mask) != wanted) {
    // A carriage return before the line feed belongs to the line end.
    if (*p != '\r' || ++p >= quickLimit) return false;
    std::memcpy(&bytes, p, 4);
    if ((bytes & mask) != wanted) return false;
  }
  *token = p + 1;
  s.setPosition(p + length);
  return true;
}

// Stores the stretch's values into its slices of the model's arrays and lists.
bool fillStretch(const ObjModel* model, Stretch& h, const std::vector<GroupSlot>& groups,
                 const zelbar_model::NameIndex& materials) {
  TextScanner& s = h.scanner;
  s.setPosition(h.begin);
  uint32_t soFar[3] = {h.startSoFar[0], h.startSoFar[1], h.startSoFar[2]};
  uint32_t triangles = h.startTriangle;
  uint32_t slot = h.startSlot;
  uint32_t material = h.startMaterial;
  size_t groupLine = 0;
  FaceForm lastForm = FORM_UNKNOWN;  // most files give every face one form
  uint32_t* fill = h.fill.data();
  const uint32_t* limit = h.limit.data();
  // Where faces go: the current group's list, which changes at group lines only.
  TriangleSink sink{model->triangleArray, triangles, model->triangleCount, groups[slot].group->triangleIndices,
                    &fill[slot], limit[slot]};
  const char* const end = s.end();
  const char* const stop = h.stop;
  // The cursor positions from which the next three bytes, after a line feed, lie
  // before the end and begin a statement before stop.
  const ptrdiff_t quickRoom = std::min(stop - s.begin() - 1, end - s.begin() - 4);
  const char* const quickLimit = s.begin() + (quickRoom > 0 ? quickRoom : 0);
  for (;;) {
    const char* token = s.position();
    const char* tokenEnd;
    Statement statement = OTHER_STATEMENT;
    // After a line's numbers the cursor mostly sits at its line feed, and the next line
    // mostly begins with one of the usual keywords and a space: that keyword is the
    // token the general search would find there.
    if (token < quickLimit) {
      token += *token == '\n';
      uint32_t two = head2(token[0], token[1]);
      if (two == head2('f', ' ')) {
        statement = FACE_STATEMENT;
      } else if (two == head2('v', ' ')) {
        statement = POSITION_STATEMENT;
      } else if (token[2] == ' ' && two == head2('v', 'n')) {
        statement = NORMAL_STATEMENT;
      } else if (token[2] == ' ' && two == head2('v', 't')) {
        statement = TEX_COORD_STATEMENT;
      }
    }
    if (statement != OTHER_STATEMENT) {
      tokenEnd = token + 1 + (statement == NORMAL_STATEMENT || statement == TEX_COORD_STATEMENT);
      s.setPosition(tokenEnd);
    } else {
      if (!s.nextKeyword(&token, &tokenEnd) || token >= stop) break;
      statement = statementOf(token, tokenEnd);
    }
    switch (statement) {
      case POSITION_STATEMENT:
        do {
          if (soFar[0] >= model->vertexCount) return fail(h, token, "more positions than counted");
          ++soFar[0];
          float* out = &model->vertexArray[3 * size_t(soFar[0])];
          int read = readShortDecimals<3>(s, out);
          if (read < 3 && !readFloats(h, read, 3, out)) return false;
        } while (nextLineBegins(s, quickLimit, head2('v', ' '), 2, &token));
        // Extra numbers on the line are not read as tokens of their own.
        s.skipLine();
        break;
      case NORMAL_STATEMENT:
        do {
          if (soFar[2] >= model->normalCount) return fail(h, token, "more normals than counted");
          ++soFar[2];
          float* out = &model->normalArray[3 * size_t(soFar[2])];
          int read = readShortDecimals<3>(s, out);
          if (read < 3 && !readFloats(h, read, 3, out)) return false;
        } while (nextLineBegins(s, quickLimit, head3('v', 'n', ' '), 3, &token));
        s.skipLine();
        break;
      case TEX_COORD_STATEMENT:
        do {
          if (soFar[1] >= model->texCoordCount) return fail(h, token, "more texture coordinates than counted");
          ++soFar[1];
          if (!readTexCoord(h, token, &model->texCoordArray[2 * size_t(soFar[1])])) return false;
        } while (nextLineBegins(s, quickLimit, head3('v', 't', ' '), 3, &token));
        s.skipLine();
        break;
      case MATERIAL_USE_STATEMENT: {
        const char* nameBegin;
        const char* nameEnd;
        s.restOfLine(&nameBegin, &nameEnd);
        std::string name = zelbar_model::lastOfTwoWords(nameBegin, nameEnd);
        uint32_t found = materials.find(zelbar_model::asCName(name.data(), name.data() + name.size()));
        if (found == zelbar_model::NameIndex::kMissing) {
          h.warnings.push_back("glmFindMaterial():  can't find material \"" + zelbar_model::messageName(name) +
                               "\".");
          found = 0;
        }
        material = found;
        h.materialSet[slot] = material;
        break;
      }
      case GROUP_STATEMENT:
        s.skipLine();
        if (groupLine >= h.groupLines.size()) return fail(h, token, "group not seen by the counting pass");
        slot = h.slotOf[h.groupLines[groupLine++]];
        h.materialSet[slot] = material;
        sink.indices = groups[slot].group->triangleIndices;
        sink.fill = &fill[slot];
        sink.limit = limit[slot];
        break;
      case FACE_STATEMENT: {
        // Mostly "f " and a digit: the first vertex word begins right there.
        if (end - tokenEnd >= 2 && tokenEnd[0] == ' ' && static_cast<unsigned char>(tokenEnd[1] - '0') < 10) {
          s.setPosition(tokenEnd + 1);
        } else if (!s.integerNext()) {
          return fail(h, token, "face with fewer than three vertices");
        }
        FaceResult result = FACE_OTHER_FORM;
        if (lastForm != FORM_UNKNOWN) result = fillFaceIn(lastForm, h, model, token, soFar, &sink, true);
        if (result == FACE_OTHER_FORM) {
          lastForm = faceFormAt(s.position(), s.end());
          result = fillFaceIn(lastForm, h, model, token, soFar, &sink, false);
        }
        if (result != FACE_READ) return false;
        break;
      }
      default:  // comments, the material library line, "v" tokens of no kind and everything else
        s.skipLine();
        break;
    }
  }
  triangles = sink.next;
  if (soFar[0] != h.startSoFar[0] + h.vertices || soFar[1] != h.startSoFar[1] + h.texCoords ||
      soFar[2] != h.startSoFar[2] + h.normals || triangles != h.startTriangle + h.triangles) {
    return fail(h, s.position(), "fewer elements than counted");
  }
  return true;
}

// Where a file may be cut in two: the start of the first line after the middle that
// begins with a letter or '#'. Such a line always starts a statement (numbers and face
// vertices that run on over line ends never begin with one), so both halves read it
// as the whole file would. Null when there is none.
const char* splitPoint(const char* begin, const char* end) {
  const char* p = begin + (end - begin) / 2;
  while (p < end) {
    const void* nl = std::memchr(p, '\n', static_cast<size_t>(end - p));
    if (!nl) return nullptr;
    p = static_cast<const char*>(nl) + 1;
    if (p < end) {
      unsigned char c = static_cast<unsigned char>(*p);
      if (((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || c == '#') return p;
    }
  }
  return nullptr;
}

// Below this size one thread reads faster than two start.
constexpr size_t kTwoThreadBytes = size_t(4) << 20;

int threadsFor(int threads, size_t bytes) {
  if (threads == 1 || threads == 2) return threads;
  const char* forced = std::getenv("ZELBAR_READ_THREADS");
  if (forced && (std::strcmp(forced, "1") == 0 || std::strcmp(forced, "2") == 0)) return forced[0] - '0';
  return bytes >= kTwoThreadBytes && std::thread::hardware_concurrency() >= 2 ? 2 : 1;
}

// Runs work on every stretch, the later ones on threads of their own.
template <typename Work>
void onEveryStretch(std::vector<Stretch>& stretches, Work work) {
  std::vector<std::thread> threads;
  for (size_t i = 1; i < stretches.size(); ++i) {
    try {
      threads.emplace_back([&stretches, &work, i] { work(stretches[i]); });
    } catch (const std::system_error&) {
      work(stretches[i]);  // no thread to be had: the same work on this one
    }
  }
  work(stretches[0]);
  for (std::thread& t : threads) t.join();
}

// The bytes of a file, or of text in memory, as the passes read them.
struct TextSpan {
  const char* begin() const { return first; }
  const char* end() const { return last; }
  const char* first;
  const char* last;
};

ObjModel* readText(const char* path, const TextSpan& file, int threadSetting, std::string* error);

ObjModel* readModel(const char* path, int threadSetting, std::string* error) {
  zelbar_model::TextFile file;
  if (!file.open(path)) {
    if (error) *error = "glmReadOBJ() failed: can't open data file \"" + zelbar_model::messageName(path) + "\".";
    return nullptr;
  }
  return readText(path, TextSpan{file.begin(), file.end()}, threadSetting, error);
}

ObjModel* readText(const char* path, const TextSpan& file, int threadSetting, std::string* error) {
  ObjModel* model = static_cast<ObjModel*>(std::calloc(1, sizeof(ObjModel)));
  if (model) model->filePath = copyString(path);
  if (!model || !model->filePath) {
    if (error) *error = "glmReadOBJ() failed: " + zelbar_model::messageName(path) + ": out of memory.";
    glmFreeModel(model);
    return nullptr;
  }
  auto failWith = [&](const std::string& message) -> ObjModel* {
    if (error) *error = message;
    glmFreeModel(model);
    return nullptr;
  };

  std::vector<Stretch> stretches;
  const char* split = threadsFor(threadSetting, size_t(file.end() - file.begin())) == 2
                          ? splitPoint(file.begin(), file.end())
                          : nullptr;
  stretches.emplace_back(path, file.begin(), file.end(), file.begin(), split ? split : file.end());
  if (split) stretches.emplace_back(path, file.begin(), file.end(), split, file.end());
  onEveryStretch(stretches, [](Stretch& h) { countStretch(h); });

  // The serial step: material libraries and counting errors in file order, then the
  // groups in first-seen order, the array sizes and each stretch's starting places.
  for (Stretch& h : stretches) {
    for (const std::string& name : h.libraries) {
      std::free(model->materialLibrary);
      model->materialLibrary = copyString(name.c_str());
      std::string mtlError;
      if (!glmTryReadMTL(model, name.c_str(), &mtlError)) return failWith(mtlError);
    }
    if (h.failed) return failWith(h.error);
  }
  // The first stretch's groups are all new and come first ("default" at entry 0), so
  // its entries are the model's slots and its index serves the later stretches.
  zelbar_model::NameIndex& groupIndex = stretches[0].groupIndex;
  std::vector<GroupSlot> groups;
  uint64_t vertices = 0, normals = 0, texCoords = 0, triangles = 0;
  for (size_t k = 0; k < stretches.size(); ++k) {
    Stretch& h = stretches[k];
    h.slotOf.resize(h.groupNames.size());
    for (size_t id = 0; id < h.groupNames.size(); ++id) {
      if (id == 0 && k > 0) {
        h.slotOf[0] = stretches[k - 1].slotOf[stretches[k - 1].lastGroup];
        continue;
      }
      uint32_t slot = k == 0 ? zelbar_model::NameIndex::kMissing : groupIndex.find(h.groupNames[id]);
      if (slot == zelbar_model::NameIndex::kMissing) {
        ObjGroup* group = addGroup(model, h.groupNames[id]);
        if (!group) return failWith("glmReadOBJ() failed: " + zelbar_model::messageName(path) + ": out of memory.");
        slot = static_cast<uint32_t>(groups.size());
        groups.push_back(GroupSlot{group, 0});
        if (k > 0) groupIndex.addFirst(group->name, slot);
      }
      h.slotOf[id] = slot;
    }
    vertices += h.vertices;
    normals += h.normals;
    texCoords += h.texCoords;
    triangles += h.triangles;
  }
  Stretch& last = stretches.back();
  if (triangles > kMaxCount) return failWith((fail(last, file.end(), "too many triangles"), last.error));
  if (vertices > kMaxCount || normals > kMaxCount || texCoords > kMaxCount) {
    return failWith((fail(last, file.end(), "too many vertices"), last.error));
  }
  model->vertexCount = static_cast<uint32_t>(vertices);
  model->normalCount = static_cast<uint32_t>(normals);
  model->texCoordCount = static_cast<uint32_t>(texCoords);
  model->triangleCount = static_cast<uint32_t>(triangles);
  std::vector<uint32_t> offset(groups.size(), 0);
  for (Stretch& h : stretches) {
    for (size_t id = 0; id < h.groupNames.size(); ++id) offset[h.slotOf[id]] += uint32_t(h.groupTriangles[id]);
  }
  for (size_t slot = 0; slot < groups.size(); ++slot) {
    ObjGroup* g = groups[slot].group;
    groups[slot].capacity = offset[slot];
    if (offset[slot] > 0) {
      g->triangleIndices = static_cast<uint32_t*>(std::malloc(sizeTimes(offset[slot], sizeof(uint32_t))));
      if (!g->triangleIndices) return failWith("glmReadOBJ() failed: " + zelbar_model::messageName(path) + ": out of memory.");
    }
    offset[slot] = 0;
  }

  // Sizes that don't fit in size_t (32-bit targets) fail here as out of memory.
  const size_t vector = 3 * sizeof(float), pair = 2 * sizeof(float);
  model->vertexArray =
      static_cast<float*>(allocateArray(sizeTimes(sizePlus(model->vertexCount, 1), vector), vector));
  model->triangleArray = static_cast<ObjTriangle*>(
      allocateArray(sizeTimes(model->triangleCount ? model->triangleCount : 1, sizeof(ObjTriangle)), 0));
  if (model->normalCount > 0) {
    model->normalArray =
        static_cast<float*>(allocateArray(sizeTimes(sizePlus(model->normalCount, 1), vector), vector));
  }
  if (model->texCoordCount > 0) {
    model->texCoordArray =
        static_cast<float*>(allocateArray(sizeTimes(sizePlus(model->texCoordCount, 1), pair), pair));
  }
  if (!model->vertexArray || !model->triangleArray || (model->normalCount && !model->normalArray) ||
      (model->texCoordCount && !model->texCoordArray)) {
    return failWith("glmReadOBJ() failed: " + zelbar_model::messageName(path) + ":1: out of memory.");
  }

  zelbar_model::NameIndex materials;
  for (uint32_t i = 0; i < model->materialCount; ++i) {
    if (model->materialArray[i].name) materials.addFirst(model->materialArray[i].name, i);
  }
  uint32_t soFar[3] = {0, 0, 0};
  uint32_t triangleStart = 0, slot = 0, material = 0;
  for (Stretch& h : stretches) {
    std::copy(soFar, soFar + 3, h.startSoFar);
    h.startTriangle = triangleStart;
    h.startSlot = slot;
    h.startMaterial = material;
    h.fill = offset;
    for (size_t id = 0; id < h.groupNames.size(); ++id) offset[h.slotOf[id]] += uint32_t(h.groupTriangles[id]);
    h.limit = offset;
    h.materialSet.assign(groups.size(), zelbar_model::NameIndex::kMissing);
    soFar[0] += uint32_t(h.vertices);
    soFar[1] += uint32_t(h.texCoords);
    soFar[2] += uint32_t(h.normals);
    triangleStart += uint32_t(h.triangles);
    slot = h.slotOf[h.lastGroup];
    if (h.lastMaterialUse) material = materialAt(h, h.lastMaterialUse, materials);
  }

  onEveryStretch(stretches, [&](Stretch& h) { fillStretch(model, h, groups, materials); });

  // What the stretches found reaches the console and the groups in file order, up to
  // the first error.
  for (Stretch& h : stretches) {
    for (const std::string& warning : h.warnings) zelbar_model::printLine(warning);
    if (h.failed) return failWith(h.error);
    for (size_t slotOfGroup = 0; slotOfGroup < groups.size(); ++slotOfGroup) {
      if (h.materialSet[slotOfGroup] != zelbar_model::NameIndex::kMissing) {
        groups[slotOfGroup].group->materialIndex = h.materialSet[slotOfGroup];
      }
    }
  }
  for (GroupSlot& g : groups) g.group->triangleCount = g.capacity;
  // Files whose faces name normals or texture coordinates they never define load
  // without them: the geometry is sound, and one warning for each kind says so.
  const char* kinds[2] = {"normals", "texture coordinates"};
  for (int k = 0; k < 2; ++k) {
    for (Stretch& h : stretches) {
      const char* first = k == 0 ? h.firstDanglingNormal : h.firstDanglingTexCoord;
      if (!first) continue;
      zelbar_model::printLine("glmReadOBJ(): " + zelbar_model::messageName(path) + ":" +
                              std::to_string(h.scanner.lineOf(first)) + ": faces refer to " + kinds[k] +
                              " but the file has none; they are read without them.");
      break;
    }
  }
  return model;
}

}  // namespace

ObjModel* glmTryReadOBJ(const char* path, std::string* error) { return readModel(path, 0, error); }

ObjModel* glmTryReadOBJThreads(const char* path, int threads, std::string* error) {
  return readModel(path, threads, error);
}

ObjModel* glmTryReadOBJText(const char* name, const char* text, size_t size, std::string* error) {
  return readText(name, TextSpan{text, text + size}, 0, error);
}

ObjModel* glmReadOBJ(const char* path) {
  std::string error;
  ObjModel* model = glmTryReadOBJ(path, &error);
  if (!model) {
    if (error.compare(0, sizeof kUnknownTokenPrefix - 1, kUnknownTokenPrefix) == 0) {
      zelbar_model::printLine(error);
    } else {
      zelbar_model::printErrorLine(error);
    }
    std::exit(1);
  }
  return model;
}

void glmFreeModel(ObjModel* model) {
  if (!model) return;
  std::free(model->filePath);
  std::free(model->materialLibrary);
  std::free(model->vertexArray);
  std::free(model->normalArray);
  std::free(model->texCoordArray);
  std::free(model->facetNormalArray);
  std::free(model->triangleArray);
  if (model->materialArray) {
    for (uint32_t i = 0; i < model->materialCount; ++i) std::free(model->materialArray[i].name);
    std::free(model->materialArray);
  }
  while (model->groupList) {
    ObjGroup* group = model->groupList;
    model->groupList = group->next;
    std::free(group->name);
    std::free(group->triangleIndices);
    std::free(group);
  }
  std::free(model);
}

uint32_t glmFindMaterial(ObjModel* model, const char* name) {
  for (uint32_t i = 0; i < model->materialCount; ++i) {
    const char* candidate = model->materialArray[i].name;
    if (candidate && std::strcmp(candidate, name) == 0) return i;
  }
  zelbar_model::printLine("glmFindMaterial():  can't find material \"" + zelbar_model::messageName(name) + "\".");
  return 0;
}

ObjGroup* glmLookupGroup(ObjModel* model, const char* name) {
  for (ObjGroup* group = model->groupList; group; group = group->next) {
    if (std::strcmp(group->name, name) == 0) return group;
  }
  return nullptr;
}

ObjGroup* glmEnsureGroup(ObjModel* model, const char* name) {
  ObjGroup* group = glmLookupGroup(model, name);
  return group ? group : addGroup(model, name);
}

char* glmPathDirectory(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash ? copyString(path, slash + 1) : copyString("");
}
