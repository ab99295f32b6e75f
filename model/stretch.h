// What the stages of reading an OBJ file share: the record of one stretch of the file,
// the face forms, a face's corners and the sink its triangles go to. A whole file is
// one stretch; a large one is cut at a line end into two that are counted and filled
// side by side (obj_reader.cpp runs the stages: stretch_count.cpp counts, then
// stretch_fill.cpp fills, reading faces with quick_face.h and careful_face.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/model.h"
#include "model/model_strings.h"
#include "model/name_index.h"
#include "model/text_scanner.h"

namespace zelbar_model {
namespace obj {

// Highest count of any element kind; keeps every derived size (three corners per
// triangle, one normal slot per corner) inside 32 bits.
constexpr uint64_t kMaxCount = 0x3FFFFFFF;

// The start of the message for a "v" keyword of no kind, which glmReadOBJ prints on
// the standard output where every other failure goes to the error stream.
inline constexpr char kUnknownTokenPrefix[] = "glmFirstPass(): Unknown token";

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
  NameIndex groupIndex;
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

// Records a fault of the file at `at` as the stretch's error; false, for returning.
inline bool fail(Stretch& h, const char* at, const std::string& reason) {
  h.error = "glmReadOBJ() failed: " + messageName(h.path) + ":" + std::to_string(h.scanner.lineOf(at)) + ": " +
            reason + ".";
  h.failed = true;
  return false;
}

// Records that the fill pass met something else than the counting pass did (a count,
// a group line): a fault of the reader, not of the file, named as such with the line
// where it showed.
inline bool failInternal(Stretch& h, const char* at, const std::string& what) {
  h.error = "glmReadOBJ() failed: " + messageName(h.path) + ": internal error: " + what + " (line " +
            std::to_string(h.scanner.lineOf(at)) + ").";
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
