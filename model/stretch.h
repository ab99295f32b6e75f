// What the stages of reading an OBJ file share: the record of one stretch of the file,
// the face forms, a face's corners and the sink its triangles go to. A whole file is
// one stretch; a large one is cut at a line end into two that are counted and filled
// side by side (obj_reader.cpp runs the stages: stretch_count.cpp counts, then
// stretch_fill.cpp fills, reading faces with quick_face.h and careful_face.cpp).
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/model.h"
#include "model/model_strings.h"
#include "model/name_index.h"
#include "model/text_scanner.h"
#include "model/text_windows.h"

namespace zelbar_model {
namespace obj {

// Highest count of any element kind; keeps every derived size (three corners per
// triangle, one normal slot per corner) inside 32 bits.
constexpr uint64_t kMaxCount = 0x3FFFFFFF;

// The start of the message for a "v" keyword of no kind, which glmReadOBJ prints on
// the standard output where every other failure goes to the error stream.
inline constexpr char kUnknownTokenPrefix[] = "glmFirstPass(): Unknown token";

// One stretch of the file read by one thread. A whole file is one stretch; a large
// one is split at a line end into two, counted and filled side by side. Each pass reads
// the stretch a window at a time (TextWindows). Everything a stretch finds is kept here
// until the serial step in between, and until the end for what must reach the model or
// the console in file order; nothing kept points into a window.
struct Stretch {
  const char* path;
  TextWindows windows;
  // Over the current window: its statements begin in [begin, stop), and the scanner
  // reads to the window's end, so that numbers may run past `stop`.
  TextScanner scanner{nullptr, nullptr};
  const char* begin = nullptr;
  const char* stop = nullptr;
  bool failed = false;
  std::string error;

  // Counting pass.
  uint64_t vertices = 0, normals = 0, texCoords = 0, triangles = 0;
  // The stretch's groups in first-seen order; entry 0 is the group current where the
  // stretch begins ("default" for the first stretch, found by name from entry 1 on).
  // The names are kept in groupNameBytes, which never moves them.
  std::vector<std::string_view> groupNames;
  std::deque<std::string> groupNameBytes;
  std::vector<uint64_t> groupTriangles;
  NameIndex groupIndex;
  std::vector<uint32_t> groupLines;  // the entry of every group line, in file order
  uint32_t lastGroup = 0;
  std::vector<std::string> libraries;  // material library names, in file order
  bool usesMaterial = false;
  std::string lastMaterialUse;    // the rest of the last material use line
  std::vector<uint32_t> slotOf;  // stretch group entry -> model group slot

  // Fill pass: where this stretch starts in every array and list.
  uint32_t startSoFar[3] = {0, 0, 0};  // positions, texture coordinates, normals
  uint32_t startTriangle = 0;
  uint32_t startSlot = 0;
  uint32_t startMaterial = 0;
  std::vector<uint32_t> fill, limit;  // by group slot: next index to write, end of the slice
  std::vector<uint32_t> materialSet;  // by group slot: the last material stored, or kMissing
  std::vector<std::string> warnings;  // printed in file order after the fill
  unsigned firstDanglingNormalLine = 0;  // the line of the first, or 0
  unsigned firstDanglingTexCoordLine = 0;

  Stretch(const char* filePath, TextWindows&& stretchWindows)
      : path(filePath), windows(std::move(stretchWindows)) {}

  // Moves to the next window of the pass; false when the stretch is done (or its file
  // could not be read, which the reader checks after the pass).
  bool nextWindow() {
    if (!windows.next()) return false;
    scanner = TextScanner(windows.begin(), windows.end());
    begin = windows.begin();
    stop = windows.stop();
    return true;
  }
};

// Records a fault of the file at `at` as the stretch's error; false, for returning.
inline bool fail(Stretch& h, const char* at, const std::string& reason) {
  h.error = "glmReadOBJ() failed: " + messageName(h.path) + ":" + std::to_string(h.windows.lineOf(at)) + ": " +
            reason + ".";
  h.failed = true;
  return false;
}

// Records that the fill pass met something else than the counting pass did (a count,
// a group line): a fault of the reader, not of the file, named as such with the line
// where it showed.
inline bool failInternal(Stretch& h, const char* at, const std::string& what) {
  h.error = "glmReadOBJ() failed: " + messageName(h.path) + ": internal error: " + what + " (line " +
            std::to_string(h.windows.lineOf(at)) + ").";
  h.failed = true;
  return false;
}

// A group met while reading, and the size of its index array from the counting pass.
struct GroupSlot {
  ObjGroup* group;
  uint32_t capacity;
};


// The face form, decided by the face's first vertex word (faceFormAt) and nowhere else.
enum FaceForm { FORM_UNKNOWN, POSITION_NORMAL, POSITION_TEXTURE_NORMAL, POSITION_TEXTURE, POSITION_ONLY };

// The form of the face whose first vertex word begins at p, told by its slashes alone:
// "//" after the first number, a second '/' within the word, one '/', or none. The
// numbers are not read; a word that matches no form fails when the face is read in the
// form given here, which reports it.
inline FaceForm faceFormAt(const char* p, const char* end) {
  if (p < end && (*p == '+' || *p == '-')) ++p;
  while (p < end && static_cast<unsigned char>(*p - '0') < 10) ++p;
  if (p >= end || *p != '/') return POSITION_ONLY;
  if (p + 1 < end && p[1] == '/') return POSITION_NORMAL;
  const char* q = p + 1;
  while (q < end && *q != '/' && !endsVertexWord(*q)) ++q;
  return q < end && *q == '/' ? POSITION_TEXTURE_NORMAL : POSITION_TEXTURE;
}

// The 1-based indices of one face corner; 0 for what its form does not carry.
struct Corner {
  uint32_t position, texCoord, normal;
};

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


}  // namespace obj
}  // namespace zelbar_model
