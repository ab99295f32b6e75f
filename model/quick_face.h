// The quick face reader: the faces of the usual kind read straight into the triangle
// array, the rest handed to the careful reader (careful_face.h) at the first corner of
// any other kind. The only reader code with vector types; inline, for the fill pass
// (stretch_fill.cpp) alone, whose loop it belongs to.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "model/careful_face.h"
#include "model/machine.h"
#include "model/model.h"
#include "model/stretch.h"
#include "model/text_scanner.h"

namespace zelbar_model {
namespace obj {

// The bytes a quick vertex word may look at from its start.
constexpr ptrdiff_t kQuickWordRoom = 48;

#if defined(ZELBAR_X86_64)
// Reads the vertex word of form F at p (where kQuickWordRoom bytes remain) in one
// step when it is the usual kind: unsigned numbers of one to eight digits. Sets the
// numbers in the 32-bit lanes of *numbers (position, texture coordinate, normal; 0
// for those the form does not carry) and the word's length, the caller checks the
// byte after it; false for any other word, which fillFaceCarefully then reads or
// reports.
template <FaceForm F>
ZELBAR_ALWAYS_INLINE bool quickVertexWord(const char* p, __m128i* numbers, size_t* length) {
  const uint32_t digits = digitBits32(p);
  // Every byte that is not a digit, and the last three of the 32 counted as such, so
  // that each of the first three is found whatever the word holds (a word that fits
  // ends before them).
  uint32_t others = ~digits | 0xE0000000u;
  const unsigned first = lowestBit(others);
  unsigned stop = first, second = 0;
  if (F != POSITION_ONLY) {
    others &= others - 1;
    second = lowestBit(others);
    stop = second;
    if (F != POSITION_TEXTURE) {
      others &= others - 1;
      stop = lowestBit(others);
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
  *numbers = digitsValues(_mm_subs_epu8(_mm_set_epi64x(texCoord, position), zero),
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
      (at[length] != ' ' && !endsVertexWord(at[length])) ||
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
  FaceProgress at{s.position(), 0, {0, 0, 0}, {0, 0, 0}};
#if defined(ZELBAR_X86_64)
  constexpr bool texCoords = F == POSITION_TEXTURE_NORMAL || F == POSITION_TEXTURE;
  constexpr bool normals = F == POSITION_TEXTURE_NORMAL || F == POSITION_NORMAL;
  // References to attributes the file has none of go the careful way, which warns,
  // and so do those to attributes none of which is read yet, which fail.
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

// fillFace in the form given at run time.
inline FaceResult fillFaceIn(FaceForm form, Stretch& h, const ObjModel* model, const char* keyword,
                             const uint32_t soFar[3], TriangleSink* sink, bool guessed) {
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

}  // namespace obj
}  // namespace zelbar_model
