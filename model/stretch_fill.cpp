// The fill pass stores every value in place: each array was sized by the counting
// pass, and each stretch writes its own slices. Lines are mostly found by their first
// bytes after the line feed, without the general token search.
#include "model/stretch_fill.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "model/machine.h"
#include "model/model_strings.h"
#include "model/number_parser.h"
#include "model/quick_face.h"
#include "model/text_scanner.h"

namespace zelbar_model {
namespace obj {

namespace {

// Reads one number at the cursor, which is at a token.
inline bool readFloatHere(Stretch& h, float* out) {
  TextScanner& s = h.scanner;
  const char* begin = s.position();
  const char* stop = begin;
  if (!parseFloatToken(begin, s.end(), out, &stop)) {
    return fail(h, begin,
                "\"" + messageName(std::string(begin, s.tokenEndFrom(begin))) + "\" is not a number");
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
  using detail::kShortDecimalLength;
  using detail::kShortDecimalRoom;
  if (s.end() - p <= (n - 1) * (kShortDecimalLength + 1) + kShortDecimalRoom) return 0;
  int i = 0;
  ZELBAR_UNROLL(3)
  for (; i < n; ++i) {
    if (*p != ' ' || !detail::shortDecimalToken(p + 1, &out[i], &p)) break;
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
    while (p < end && isBlank(*p)) ++p;
    if (p >= end) {
      s.setPosition(p);
      return fail(h, p, "the file ends where a number was expected");
    }
    const char* stop;
    if (!parseFloatToken(p, end, &out[i], &stop)) {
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
    while (p < end && *p != '\n' && isBlank(*p)) ++p;
    if (p >= end || *p == '\n' || *p == '#') break;
    const char* stop;
    if (!parseFloatToken(p, end, &numbers[read], &stop)) {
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

// The four bytes at p as one little-endian word, as head2 and head3 make them.
inline uint32_t wordAt(const char* p) {
  uint32_t word;
  if (kWordAtATime) {
    std::memcpy(&word, p, 4);
  } else {
    word = head3(p[0], p[1], p[2]) | uint32_t(static_cast<unsigned char>(p[3])) << 24;
  }
  return word;
}

// Runs of lines of one kind: true when the cursor sits at a line end (a line feed, or
// a carriage return and a line feed) below quickLimit and the next line begins with
// the `length` bytes of `head` (a keyword and a space); the keyword is then the next
// token, and the cursor moves past it as the token search would.
inline bool nextLineBegins(TextScanner& s, const char* quickLimit, uint32_t head, int length, const char** token) {
  const char* p = s.position();
  if (p >= quickLimit) return false;
  // The line feed and the next line's first bytes in one word.
  uint32_t bytes = wordAt(p);
  const uint32_t mask = length == 3 ? 0xFFFFFFFFu : 0xFFFFFFu, wanted = uint32_t('\n') | head << 8;
  if ((bytes & mask) != wanted) {
    // A carriage return before the line feed belongs to the line end.
    if (*p != '\r' || ++p >= quickLimit) return false;
    bytes = wordAt(p);
    if ((bytes & mask) != wanted) return false;
  }
  *token = p + 1;
  s.setPosition(p + length);
  return true;
}

}  // namespace

uint32_t materialAt(const std::string& restOfLine, const NameIndex& materials) {
  std::string name = lastOfTwoWords(restOfLine.data(), restOfLine.data() + restOfLine.size());
  uint32_t found = materials.find(asCName(name.data(), name.data() + name.size()));
  return found == NameIndex::kMissing ? 0 : found;
}

bool fillStretch(const ObjModel* model, Stretch& h, const std::vector<GroupSlot>& groups,
                 const NameIndex& materials) {
  TextScanner& s = h.scanner;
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
  // No statement crosses a window's stop, so all of the above carries over from one
  // window to the next.
  h.windows.rewind();
  while (h.nextWindow()) {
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
            if (soFar[0] >= model->vertexCount) return failInternal(h, token, "more positions than counted");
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
            if (soFar[2] >= model->normalCount) return failInternal(h, token, "more normals than counted");
            ++soFar[2];
            float* out = &model->normalArray[3 * size_t(soFar[2])];
            int read = readShortDecimals<3>(s, out);
            if (read < 3 && !readFloats(h, read, 3, out)) return false;
          } while (nextLineBegins(s, quickLimit, head3('v', 'n', ' '), 3, &token));
          s.skipLine();
          break;
        case TEX_COORD_STATEMENT:
          do {
            if (soFar[1] >= model->texCoordCount) return failInternal(h, token, "more texture coordinates than counted");
            ++soFar[1];
            if (!readTexCoord(h, token, &model->texCoordArray[2 * size_t(soFar[1])])) return false;
          } while (nextLineBegins(s, quickLimit, head3('v', 't', ' '), 3, &token));
          s.skipLine();
          break;
        case MATERIAL_USE_STATEMENT: {
          const char* nameBegin;
          const char* nameEnd;
          s.restOfLine(&nameBegin, &nameEnd);
          std::string name = lastOfTwoWords(nameBegin, nameEnd);
          uint32_t found = materials.find(asCName(name.data(), name.data() + name.size()));
          if (found == NameIndex::kMissing) {
            h.warnings.push_back("glmFindMaterial():  can't find material \"" + messageName(name) +
                                 "\".");
            found = 0;
          }
          material = found;
          h.materialSet[slot] = material;
          break;
        }
        case GROUP_STATEMENT:
          s.skipLine();
          if (groupLine >= h.groupLines.size()) return failInternal(h, token, "a group line the counting pass did not see");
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
  }
  triangles = sink.next;
  if (soFar[0] != h.startSoFar[0] + h.vertices || soFar[1] != h.startSoFar[1] + h.texCoords ||
      soFar[2] != h.startSoFar[2] + h.normals || triangles != h.startTriangle + h.triangles) {
    return failInternal(h, s.position(), "fewer elements than counted");
  }
  return true;
}


}  // namespace obj
}  // namespace zelbar_model
