// The counting pass's quick way through the bulk of an OBJ file: runs of lines that
// begin "v ", "vn ", "vt " or "f " and whose faces' words all begin with a digit,
// counted from bit masks over their bytes instead of token by token. Anything
// else is left to the reader's general count, which gives the same counts and reports
// the faults.
#pragma once

#include <cstdint>

namespace zelbar_model {

class PlainLineCounter {
 public:
  // What a run of plain lines adds to the counting pass's totals.
  struct Counts {
    uint64_t vertices = 0, normals = 0, texCoords = 0, triangles = 0;
  };

  // The vector instructions the counter classifies bytes with. kBest picks the widest
  // that this processor has.
  enum Lanes { kBest, kSse2, kAvx2 };

  // True when this build and this processor can run the given lanes.
  static bool available(Lanes lanes);

  // Counts the plain lines from the line start p to the first line it leaves to the
  // general count, and returns that line's start: a line of any other kind, a face
  // the general count may count differently (a word that does not begin with a digit,
  // fewer than three words, words that the next line may continue), a face whose
  // triangles would pass triangleRoom, a line at or after stop (a line start or end)
  // and the lines near end. Reads nothing at or after end. The counts are added to
  // *counts; a line left over adds nothing.
  static const char* count(const char* p, const char* stop, const char* end, uint64_t triangleRoom,
                           Counts* counts, Lanes lanes = kBest);
};

}  // namespace zelbar_model
