// Plain lines are counted one after the other straight from their first bytes, with
// vector compares over the bytes from each line start: a line feed search for the
// lines whose numbers are not looked at, and for a face the masks of its line feeds,
// blanks and digits, from which its words are counted and checked with a few
// operations per line.
#include "model/plain_line_counter.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "model/machine.h"
#include "model/text_scanner.h"

namespace zelbar_model {

namespace {

#if defined(ZELBAR_SSE2)

using Counts = PlainLineCounter::Counts;

// The first bytes of a line as one little-endian word.
constexpr uint32_t head(char a, char b, char c = 0) {
  return uint32_t(static_cast<unsigned char>(a)) | uint32_t(static_cast<unsigned char>(b)) << 8 |
         uint32_t(static_cast<unsigned char>(c)) << 16;
}
constexpr uint32_t kPosition = head('v', ' '), kFace = head('f', ' ');
constexpr uint32_t kNormal = head('v', 'n', ' '), kTexCoord = head('v', 't', ' ');

// The general count skips blanks and line ends after a face's words and goes on while
// the next word begins like an integer, so a line that begins like this may add words
// to the face before it.
inline bool mayContinueFace(char c) {
  return isBlank(c) || static_cast<unsigned char>(c - '0') < 10 || c == '+' || c == '-';
}

// The words of a plain face line [line, lineEnd) after its keyword.
uint64_t faceWords(const char* line, const char* lineEnd) {
  uint64_t words = 0;
  bool inWord = false;
  for (const char* q = line + 1; q < lineEnd; ++q) {
    bool blank = endsVertexWord(*q);
    words += !blank && !inWord;
    inWord = !blank;
  }
  return words;
}

// The masks of 64 bytes of a face line. The general count counts a face's words (runs
// of anything but blanks) while they begin like an integer; the quick count takes a
// face whose words all begin with a digit, and counts their first characters.
struct FaceMasks {
  uint64_t feeds;       // line feeds
  uint64_t wordStarts;  // the first characters of words
  uint64_t refused;     // first characters of words that are not digits
  uint64_t lastBlank;   // 1 when the last byte is a blank, for the next 64 bytes
};

// blankCarry is 1 when the byte before the 64 is a blank.
inline void setFaceMasks(uint64_t feeds, uint64_t blanks, uint64_t digits, uint64_t blankCarry, FaceMasks* m) {
  m->feeds = feeds;
  m->wordStarts = ~blanks & ((blanks << 1) | blankCarry);
  m->refused = m->wordStarts & ~digits;
  m->lastBlank = blanks >> 63;
}

// The masks of 64 bytes of a face line from the byte classes (machine.h) of Lanes.
template <class Lanes>
inline void faceMasks(const typename Lanes::Rows& rows, const char* p, uint64_t blankCarry, FaceMasks* m) {
  uint64_t feeds, blanks, digits;
  Lanes::classes64(rows, p, &feeds, &blanks, &digits);
  setFaceMasks(feeds, blanks, digits, blankCarry, m);
}

using Sse2Lanes = Sse2ByteClasses;
#if defined(ZELBAR_X86_64)
using Avx2Lanes = Avx2ByteClasses;
#endif

// A face line that goes on past its first 64 bytes, read 64 bytes at a time as long
// as they can be read.
struct LongFace {
  bool plain;          // false when the face is the general count's
  const char* next;    // the start of the line after it
  uint64_t triangles;  // its triangles
};

template <class Lanes>
inline LongFace longFaceWith(const char* line, const char* end, uint64_t room) {
  const typename Lanes::Rows rows = Lanes::rows();
  LongFace face{false, line, 0};
  // From the first byte after the keyword and its blank.
  const char* at = line + 2;
  FaceMasks m;
  faceMasks<Lanes>(rows, at, 1, &m);
  uint64_t corners = 0;
  while (!m.feeds) {
    if (m.refused || end - at < 128) return face;
    corners += Lanes::ones(m.wordStarts);
    at += 64;
    faceMasks<Lanes>(rows, at, m.lastBlank, &m);
  }
  uint64_t region = m.feeds ^ (m.feeds - 1);
  corners += Lanes::ones(m.wordStarts & region);
  if ((m.refused & region) || corners - 3 >= room) return face;
  face.plain = true;
  face.next = at + lowestBit64(m.feeds) + 1;
  face.triangles = corners - 2;
  return face;
}

// Out of line and out of the loop: long faces are rare, and the loop keeps its
// registers for the usual lines.
ZELBAR_NEVER_INLINE LongFace longFace(Sse2Lanes, const char* line, const char* end, uint64_t room) {
  return longFaceWith<Sse2Lanes>(line, end, room);
}

#if defined(ZELBAR_X86_64)
ZELBAR_NEVER_INLINE ZELBAR_TARGET_AVX2 LongFace longFace(Avx2Lanes, const char* line, const char* end,
                                                         uint64_t room) {
  return longFaceWith<Avx2Lanes>(line, end, room);
}
#endif

template <class Lanes>
inline const char* countWith(const char* p, const char* stop, const char* end, uint64_t triangleRoom, Counts* out) {
  uint64_t vertices = 0, normals = 0, texCoords = 0;
  uint64_t room = triangleRoom;  // triangles that may still be counted
  // A line is taken while its start is before stop and 66 bytes from it can be read;
  // a longer one while the bytes up to its line feed can be read in steps of 32 or 64.
  const char* limit = end - p >= 66 ? std::min(stop, end - 65) : p;
  const char* q = p;
  for (;;) {
    const typename Lanes::Rows rows = Lanes::rows();
    bool faceGoesOn = false;
    while (q < limit) {
      uint32_t first;
      std::memcpy(&first, q, 4);
      uint32_t two = first & 0xFFFF;
      const char* feed;
      if (two == kFace) {
        // The 64 bytes after the keyword and its blank hold most faces whole, those of
        // three vertices with six-digit numbers too.
        const char* at = q + 2;
        FaceMasks m;
        faceMasks<Lanes>(rows, at, 1, &m);
        uint64_t corners = 0;
        if (!m.feeds) {
          // A longer face: the next 64 bytes, where they can be read, and any longer
          // face out of the loop.
          if (m.refused || end - at < 128) goto done;
          corners = Lanes::ones(m.wordStarts);
          at += 64;
          faceMasks<Lanes>(rows, at, m.lastBlank, &m);
          if (!m.feeds) {
            faceGoesOn = true;
            break;
          }
        }
        // Up to the line feed, which is a blank too.
        uint64_t region = m.feeds ^ (m.feeds - 1);
        corners += Lanes::ones(m.wordStarts & region);
        // A word that does not begin with a digit, or fewer than three words, make the
        // face the general count's.
        if ((m.refused & region) || corners - 3 >= room) goto done;
        room -= corners - 2;
        feed = at + lowestBit64(m.feeds);
      } else {
        uint32_t feeds = Lanes::feeds32(rows, q);
        if (feeds) {
          feed = q + lowestBit(feeds);
        } else if ((feeds = Lanes::feeds32(rows, q + 32)) != 0) {
          feed = q + 32 + lowestBit(feeds);
        } else {
          // A longer line: its line feed 32 bytes at a time, as long as they can be read.
          const char* at = q + 32;
          do {
            at += 32;
            if (end - at < 32) goto done;
            feeds = Lanes::feeds32(rows, at);
          } while (!feeds);
          feed = at + lowestBit(feeds);
        }
        if (two == kPosition) {
          ++vertices;
        } else if ((first & 0xFFFFFF) == kNormal) {
          ++normals;
        } else if ((first & 0xFFFFFF) == kTexCoord) {
          ++texCoords;
        } else {
          goto done;
        }
      }
      q = feed + 1;
    }
    if (!faceGoesOn) break;
    LongFace face = longFace(Lanes(), q, end, room);
    if (!face.plain) break;
    room -= face.triangles;
    q = face.next;
  }
done:
  // A face line whose words the line left over may continue is left to the general
  // count too (a long line may end at the end of the text).
  if (q > p && q < end && mayContinueFace(*q)) {
    const char* f = q - 1;
    while (f > p && f[-1] != '\n') --f;
    if (f[0] == 'f' && f[1] == ' ') {
      room += faceWords(f, q) - 2;
      q = f;
    }
  }
  out->vertices += vertices;
  out->normals += normals;
  out->texCoords += texCoords;
  out->triangles += triangleRoom - room;
  return q;
}

ZELBAR_FLATTEN const char* countSse2(const char* p, const char* stop, const char* end, uint64_t room,
                                     Counts* out) {
  return countWith<Sse2Lanes>(p, stop, end, room, out);
}

#if defined(ZELBAR_X86_64)
ZELBAR_FLATTEN ZELBAR_TARGET_AVX2 const char* countAvx2(const char* p, const char* stop, const char* end,
                                                        uint64_t room, Counts* out) {
  return countWith<Avx2Lanes>(p, stop, end, room, out);
}
#endif

#endif  // ZELBAR_SSE2

}  // namespace

bool PlainLineCounter::available(Lanes lanes) {
#if defined(ZELBAR_X86_64)
  if (lanes == kAvx2) {
    return cpuHasAvx2();
  }
  return true;
#elif defined(ZELBAR_SSE2)
  return lanes != kAvx2;
#else
  (void)lanes;  // no vector lanes on this target
  return false;
#endif
}

const char* PlainLineCounter::count(const char* p, const char* stop, const char* end, uint64_t triangleRoom,
                                    Counts* counts, Lanes lanes) {
#if defined(ZELBAR_SSE2)
#if defined(ZELBAR_X86_64)
  if (lanes != kSse2 && available(kAvx2)) return countAvx2(p, stop, end, triangleRoom, counts);
#endif
  return countSse2(p, stop, end, triangleRoom, counts);
#else
  (void)stop;
  (void)end;
  (void)triangleRoom;
  (void)counts;
  (void)lanes;
  return p;
#endif
}

}  // namespace zelbar_model
