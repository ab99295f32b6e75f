// Whatever the quick face reader leaves: signs, long numbers, faces that go on over a
// line end, a guessed form that does not match, faces near the end of the text, and
// every fault, reported with its line.
#include "model/careful_face.h"

#include <string>

#include "model/machine.h"
#include "model/model_strings.h"
#include "model/number_parser.h"
#include "model/text_scanner.h"

namespace zelbar_model {
namespace obj {

namespace {

// Where this many bytes of text remain from a word, its numbers are read without
// checking the end: a vertex word the fast parsers accept is at most three numbers of
// 14 characters and two slashes, so every number of it has 16 bytes to read.
constexpr ptrdiff_t kRoomyWord = 64;

// The numbers of a vertex word of form F at p (position, texture coordinate, normal)
// and the position after its last number; false when the word does not begin with F's
// numbers and slashes. Whether the word ends there is the caller's test (the face word
// rule, text_scanner.h). With kRoomy, kRoomyWord bytes of text remain from p.
template <FaceForm F, bool kRoomy>
ZELBAR_ALWAYS_INLINE bool parseVertexWord(const char* p, const char* end, int64_t numbers[3], const char** stop) {
  constexpr bool texCoords = F == POSITION_TEXTURE_NORMAL || F == POSITION_TEXTURE;
  constexpr bool normals = F == POSITION_TEXTURE_NORMAL || F == POSITION_NORMAL;
  if (!parseIndexFast<kRoomy>(p, end, &numbers[0], &p)) return false;
  if (F == POSITION_NORMAL) {
    if (!((kRoomy || end - p >= 3) && p[0] == '/' && p[1] == '/' &&
          parseIndexFast<kRoomy>(p + 2, end, &numbers[2], &p))) {
      return false;
    }
  } else if (texCoords) {
    if (!((kRoomy || p < end) && *p == '/' && parseIndexFast<kRoomy>(p + 1, end, &numbers[1], &p))) return false;
    if (normals && !((kRoomy || p < end) && *p == '/' && parseIndexFast<kRoomy>(p + 1, end, &numbers[2], &p))) {
      return false;
    }
  }
  *stop = p;
  return true;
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

}  // namespace

template <FaceForm F>
FaceResult fillFaceCarefully(Stretch& h, const ObjModel* model, const char* keyword, const uint32_t soFar[3],
                             TriangleSink* sink, bool guessed, FaceProgress at) {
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
      while (p < end && isBlank(*p)) ++p;
      if (!integerStart(p, end)) {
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
    const char* after;
    const bool matches = end - p >= kRoomyWord ? parseVertexWord<F, true>(p, end, numbers, &after)
                                               : parseVertexWord<F, false>(p, end, numbers, &after);
    if (!matches || (after < end && !endsVertexWord(*after))) {
      if (corner == 0 && guessed) return FACE_OTHER_FORM;
      s.setPosition(wordAt);
      fail(h, wordAt, "face vertex \"" + messageName(std::string(wordAt, s.tokenEndFrom(wordAt))) +
                          "\" does not match the form of the face's first vertex");
      return FACE_FAILED;
    }
    p = after;
    Corner next{0, 0, 0};
    if (!resolve(h, wordAt, numbers[0], soFar[0], "position", &next.position)) return FACE_FAILED;
    if (texCoords) {
      if (noTexCoords) {
        if (!h.firstDanglingTexCoordLine) h.firstDanglingTexCoordLine = h.windows.lineOf(wordAt);
      } else if (!resolve(h, wordAt, numbers[1], soFar[1], "texture coordinate", &next.texCoord)) {
        return FACE_FAILED;
      }
    }
    if (normals) {
      if (noNormals) {
        if (!h.firstDanglingNormalLine) h.firstDanglingNormalLine = h.windows.lineOf(wordAt);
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
      failInternal(h, keyword, "more triangles than counted");
      return FACE_FAILED;
    }
    storeTriangle(&sink->triangles[sink->next], first, previous, next);
    previous = next;
    sink->indices[(*sink->fill)++] = sink->next++;
  }
  s.setPosition(p);
  return FACE_READ;
}

template FaceResult fillFaceCarefully<POSITION_ONLY>(Stretch&, const ObjModel*, const char*, const uint32_t[3],
                                                     TriangleSink*, bool, FaceProgress);
template FaceResult fillFaceCarefully<POSITION_TEXTURE>(Stretch&, const ObjModel*, const char*, const uint32_t[3],
                                                        TriangleSink*, bool, FaceProgress);
template FaceResult fillFaceCarefully<POSITION_NORMAL>(Stretch&, const ObjModel*, const char*, const uint32_t[3],
                                                       TriangleSink*, bool, FaceProgress);
template FaceResult fillFaceCarefully<POSITION_TEXTURE_NORMAL>(Stretch&, const ObjModel*, const char*,
                                                               const uint32_t[3], TriangleSink*, bool, FaceProgress);

}  // namespace obj
}  // namespace zelbar_model
