// Reading a Wavefront OBJ file into an ObjModel. The file is loaded once; a counting
// pass sizes every array and a fill pass stores the values, both over the same buffer.
// The counting pass never parses a number: it only classifies tokens by their first
// characters, which keeps it close to memory speed.
#include <sys/mman.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "model/model.h"
#include "model/model_strings.h"
#include "model/name_index.h"
#include "model/number_parser.h"
#include "model/text_file.h"
#include "model/text_scanner.h"

using zelbar_model::copyString;
using zelbar_model::TextScanner;

namespace {

// Highest count of any element kind; keeps every derived size (three corners per
// triangle, one normal slot per corner) inside 32 bits.
constexpr uint64_t kMaxCount = 0x3FFFFFFF;

const char kUnknownTokenPrefix[] = "glmFirstPass(): Unknown token";

// A group met while reading, and the size of its index array from the counting pass.
struct GroupSlot {
  ObjGroup* group;
  uint32_t capacity;
};

struct Reading {
  const char* path;
  TextScanner* scanner;
  std::string* error;
  // The groups in the order they were created, found by name through groupIndex.
  std::vector<GroupSlot> groups;
  zelbar_model::NameIndex groupIndex;
  // The slot of every group line's group, in file order: the fill pass follows it
  // instead of looking each name up again.
  std::vector<uint32_t> groupLines;
  // The final material table's names, earliest entry first.
  zelbar_model::NameIndex materialIndex;
  // The first face corner naming a normal or texture coordinate in a file that has
  // none of them, or null.
  const char* firstDanglingNormal = nullptr;
  const char* firstDanglingTexCoord = nullptr;
};

bool fail(const Reading& r, const char* at, const std::string& reason) {
  if (r.error) {
    *r.error = "glmReadOBJ() failed: " + zelbar_model::messageName(r.path) + ":" +
               std::to_string(r.scanner->lineOf(at)) + ": " + reason + ".";
  }
  return false;
}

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

// The slot of the group with this name (the whole rest of its group line, leading
// blank included; restOfLine leaves a carriage return inside it), created when new.
uint32_t ensureGroup(ObjModel* model, Reading* r, std::string_view name) {
  uint32_t slot = r->groupIndex.find(name);
  if (slot != zelbar_model::NameIndex::kMissing) return slot;
  ObjGroup* group = addGroup(model, name);
  if (!group) return zelbar_model::NameIndex::kMissing;
  slot = static_cast<uint32_t>(r->groups.size());
  r->groups.push_back(GroupSlot{group, 0});
  r->groupIndex.addFirst(group->name, slot);
  return slot;
}

// The face form, decided by the face's first vertex.
enum FaceForm { FORM_UNKNOWN, POSITION_NORMAL, POSITION_TEXTURE_NORMAL, POSITION_TEXTURE, POSITION_ONLY };

// Parses one face vertex at p in the given form (or decides the form from it when
// FORM_UNKNOWN, by its slashes) into numbers (position, texture, normal); *stop is set
// after it. False when it does not match.
inline bool parseVertexAt(const char* p, const char* end, FaceForm* form, int64_t numbers[3], const char** stop) {
  if (!zelbar_model::parseInteger(p, end, &numbers[0], &p)) return false;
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
      if (!zelbar_model::parseInteger(p + 2, end, &numbers[2], &p)) return false;
      break;
    case POSITION_TEXTURE_NORMAL:
      if (p >= end || *p != '/' || !zelbar_model::parseInteger(p + 1, end, &numbers[1], &p)) return false;
      if (p >= end || *p != '/' || !zelbar_model::parseInteger(p + 1, end, &numbers[2], &p)) return false;
      break;
    case POSITION_TEXTURE:
      if (p >= end || *p != '/' || !zelbar_model::parseInteger(p + 1, end, &numbers[1], &p)) return false;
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

// Turns an OBJ reference into a 1-based index: positive ones must not pass the
// elements read so far, negative ones count back from the last of them.
bool resolveOrFail(const Reading& r, const char* at, int64_t value, uint32_t readSoFar,
                   const char* kind, uint32_t* out) {
  int64_t index = value < 0 ? int64_t(readSoFar) + 1 + value : value;
  if (value == 0 || index < 1 || index > int64_t(readSoFar)) {
    return fail(r, at, std::string("face refers to ") + kind + " " + std::to_string(value) +
                           " but " + std::to_string(readSoFar) + " " + kind +
                           (readSoFar == 1 ? " is" : "s are") + " read so far");
  }
  *out = static_cast<uint32_t>(index);
  return true;
}

// Reads the face vertex at the scanner's cursor (which is at its first character).
inline bool resolve(const Reading& r, const char* at, int64_t value, uint32_t readSoFar, const char* kind,
                    uint32_t* out) {
  if (value > 0 && value <= int64_t(readSoFar)) {
    *out = static_cast<uint32_t>(value);
    return true;
  }
  return resolveOrFail(r, at, value, readSoFar, kind, out);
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

// The numbers of a face corner: a reference to an attribute that the file has none of
// at all is dropped (the corner loads without it, and the first such corner is kept
// for the warning); any other reference must name an element read so far.
bool parseCorner(Reading& r, const ObjModel* model, FaceForm* form, const uint32_t soFar[3], Corner* corner) {
  TextScanner& s = *r.scanner;
  const char* begin = s.position();
  int64_t numbers[3] = {0, 0, 0};
  const char* stop = begin;
  if (!parseVertexAt(begin, s.end(), form, numbers, &stop)) {
    return fail(r, begin, "face vertex \"" + zelbar_model::messageName(std::string(begin, s.tokenEndFrom(begin))) +
                              "\" does not match the form of the face's first vertex");
  }
  s.setPosition(stop);
  FaceForm f = *form;
  corner->texCoord = 0;
  corner->normal = 0;
  if (!resolve(r, begin, numbers[0], soFar[0], "position", &corner->position)) return false;
  if (f == POSITION_TEXTURE_NORMAL || f == POSITION_TEXTURE) {
    if (model->texCoordCount == 0) {
      if (!r.firstDanglingTexCoord) r.firstDanglingTexCoord = begin;
    } else if (!resolve(r, begin, numbers[1], soFar[1], "texture coordinate", &corner->texCoord)) {
      return false;
    }
  }
  if (f == POSITION_TEXTURE_NORMAL || f == POSITION_NORMAL) {
    if (model->normalCount == 0) {
      if (!r.firstDanglingNormal) r.firstDanglingNormal = begin;
    } else if (!resolve(r, begin, numbers[2], soFar[2], "normal", &corner->normal)) {
      return false;
    }
  }
  return true;
}

// Reads one number at the cursor, which is at a token.
bool readFloatHere(const Reading& r, float* out) {
  TextScanner& s = *r.scanner;
  const char* begin = s.position();
  const char* stop = begin;
  if (!zelbar_model::parseFloatAt(begin, s.end(), out, &stop) || (stop < s.end() && !zelbar_model::isBlank(*stop))) {
    return fail(r, begin,
                "\"" + zelbar_model::messageName(std::string(begin, s.tokenEndFrom(begin))) + "\" is not a number");
  }
  s.setPosition(stop);
  return true;
}

bool readFloats(const Reading& r, int n, float* out) {
  TextScanner& s = *r.scanner;
  for (int i = 0; i < n; ++i) {
    if (!s.skipBlanks()) return fail(r, s.position(), "the file ends where a number was expected");
    if (!readFloatHere(r, &out[i])) return false;
  }
  return true;
}

// A texture coordinate line: u, then optionally v and w on the same line (v is 0 when
// absent, w is read and dropped). A comment may follow the numbers.
bool readTexCoord(const Reading& r, const char* keyword, float* out) {
  TextScanner& s = *r.scanner;
  const char* token;
  const char* tokenEnd;
  float numbers[3] = {0.0f, 0.0f, 0.0f};
  int read = 0;
  while (read < 3 && s.nextTokenOnLine(&token, &tokenEnd) && token[0] != '#') {
    s.setPosition(token);
    if (!readFloatHere(r, &numbers[read])) return false;
    ++read;
  }
  if (read == 0) return fail(r, keyword, "\"vt\" without a number");
  out[0] = numbers[0];
  out[1] = numbers[1];
  return true;
}

// Counts positions, normals, texture coordinates, triangles and each group's
// triangles, and reads the material library where it is named.
bool glmFirstPass(ObjModel* model, Reading& r) {
  TextScanner& s = *r.scanner;
  uint32_t slot = ensureGroup(model, &r, "default");
  if (slot == zelbar_model::NameIndex::kMissing) return fail(r, s.position(), "out of memory");
  ObjGroup* group = r.groups[slot].group;
  uint64_t vertices = 0, normals = 0, texCoords = 0, triangles = 0;
  const char* token;
  const char* tokenEnd;
  while (s.nextToken(&token, &tokenEnd)) {
    switch (token[0]) {
      case 'v':
        if (tokenEnd - token == 1) {
          ++vertices;
        } else if (token[1] == 'n') {
          ++normals;
        } else if (token[1] == 't') {
          ++texCoords;
        } else {
          if (r.error) *r.error = std::string(kUnknownTokenPrefix) + " \"" +
                                  zelbar_model::messageName(std::string(token, tokenEnd)) + "\".";
          return false;
        }
        s.skipLine();
        break;
      case 'm': {
        const char* begin;
        const char* end;
        s.restOfLine(&begin, &end);
        std::string name = zelbar_model::lastOfTwoWords(begin, end);
        if (name.empty()) return fail(r, token, "material library line without a file name");
        std::free(model->materialLibrary);
        model->materialLibrary = copyString(name.c_str());
        if (!glmTryReadMTL(model, name.c_str(), r.error)) return false;
        break;
      }
      case 'g': {
        const char* begin;
        const char* end;
        s.restOfLine(&begin, &end);
        slot = ensureGroup(model, &r, zelbar_model::asCName(begin, end));
        if (slot == zelbar_model::NameIndex::kMissing) return fail(r, token, "out of memory");
        r.groupLines.push_back(slot);
        group = r.groups[slot].group;
        break;
      }
      case 'f': {
        // Count the vertex words without reading their numbers.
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
        if (corners < 3) return fail(r, token, "face with fewer than three vertices");
        triangles += corners - 2;
        if (triangles > kMaxCount) return fail(r, token, "too many triangles");
        group->triangleCount += static_cast<uint32_t>(corners - 2);
        break;
      }
      default:  // comments, material uses and everything else
        s.skipLine();
        break;
    }
  }
  if (vertices > kMaxCount || normals > kMaxCount || texCoords > kMaxCount) {
    return fail(r, s.position(), "too many vertices");
  }
  model->vertexCount = static_cast<uint32_t>(vertices);
  model->normalCount = static_cast<uint32_t>(normals);
  model->texCoordCount = static_cast<uint32_t>(texCoords);
  model->triangleCount = static_cast<uint32_t>(triangles);
  for (GroupSlot& slotOfGroup : r.groups) {
    ObjGroup* g = slotOfGroup.group;
    if (g->triangleCount > 0) {
      g->triangleIndices = static_cast<uint32_t*>(std::malloc(sizeof(uint32_t) * g->triangleCount));
      if (!g->triangleIndices) return fail(r, s.position(), "out of memory");
    }
    slotOfGroup.capacity = g->triangleCount;
    g->triangleCount = 0;
  }
  return true;
}

// Stores the values counted by the first pass, resolving groups and materials.
bool glmFillPass(ObjModel* model, Reading& r) {
  TextScanner& s = *r.scanner;
  r.materialIndex.clear();
  for (uint32_t i = 0; i < model->materialCount; ++i) {
    if (model->materialArray[i].name) r.materialIndex.addFirst(model->materialArray[i].name, i);
  }
  // The counting pass created "default" first.
  ObjGroup* group = r.groups[0].group;
  uint32_t room = r.groups[0].capacity;
  size_t groupLine = 0;
  uint32_t soFar[3] = {0, 0, 0};  // positions, texture coordinates, normals read
  uint32_t triangles = 0;
  uint32_t material = 0;
  const char* token;
  const char* tokenEnd;
  while (s.nextToken(&token, &tokenEnd)) {
    switch (token[0]) {
      case 'v':
        if (tokenEnd - token == 1) {
          if (soFar[0] >= model->vertexCount) return fail(r, token, "more positions than counted");
          ++soFar[0];
          if (!readFloats(r, 3, &model->vertexArray[3 * soFar[0]])) return false;
        } else if (token[1] == 'n') {
          if (soFar[2] >= model->normalCount) return fail(r, token, "more normals than counted");
          ++soFar[2];
          if (!readFloats(r, 3, &model->normalArray[3 * soFar[2]])) return false;
        } else if (token[1] == 't') {
          if (soFar[1] >= model->texCoordCount) return fail(r, token, "more texture coordinates than counted");
          ++soFar[1];
          if (!readTexCoord(r, token, &model->texCoordArray[2 * soFar[1]])) return false;
        }
        // Extra numbers on the line are not read as tokens of their own.
        s.skipLine();
        break;
      case 'u': {
        const char* begin;
        const char* end;
        s.restOfLine(&begin, &end);
        std::string name = zelbar_model::lastOfTwoWords(begin, end);
        uint32_t found = r.materialIndex.find(zelbar_model::asCName(name.data(), name.data() + name.size()));
        if (found == zelbar_model::NameIndex::kMissing) {
          zelbar_model::printLine("glmFindMaterial():  can't find material \"" + zelbar_model::messageName(name.c_str()) + "\".");
          found = 0;
        }
        material = found;
        group->materialIndex = material;
        break;
      }
      case 'g': {
        s.skipLine();
        if (groupLine >= r.groupLines.size()) return fail(r, token, "group not seen by the counting pass");
        uint32_t found = r.groupLines[groupLine++];
        group = r.groups[found].group;
        room = r.groups[found].capacity;
        group->materialIndex = material;
        break;
      }
      case 'f': {
        FaceForm form = FORM_UNKNOWN;
        Corner c[3];
        for (int i = 0; i < 3; ++i) {
          if (!s.integerNext()) return fail(r, token, "face with fewer than three vertices");
          if (!parseCorner(r, model, &form, soFar, &c[i])) return false;
        }
        for (bool first = true; first || s.integerNext(); first = false) {
          if (!first) {
            c[1] = c[2];
            if (!parseCorner(r, model, &form, soFar, &c[2])) return false;
          }
          if (triangles >= model->triangleCount || group->triangleCount >= room) {
            return fail(r, token, "more triangles than counted");
          }
          ObjTriangle& t = model->triangleArray[triangles];
          for (int k = 0; k < 3; ++k) {
            t.vertexIndex[k] = c[k].position;
            t.texCoordIndex[k] = c[k].texCoord;
            t.normalIndex[k] = c[k].normal;
          }
          t.facetNormalIndex = 0;
          group->triangleIndices[group->triangleCount++] = triangles;
          ++triangles;
        }
        break;
      }
      default:  // comments, the material library line and everything else
        s.skipLine();
        break;
    }
  }
  if (soFar[0] != model->vertexCount || soFar[1] != model->texCoordCount || soFar[2] != model->normalCount ||
      triangles != model->triangleCount) {
    return fail(r, s.position(), "fewer elements than counted");
  }
  // Files whose faces name normals or texture coordinates they never define load
  // without them: the geometry is sound, and one warning for each kind says so.
  const char* dangling[2] = {r.firstDanglingNormal, r.firstDanglingTexCoord};
  const char* kinds[2] = {"normals", "texture coordinates"};
  for (int k = 0; k < 2; ++k) {
    if (!dangling[k]) continue;
    zelbar_model::printLine("glmReadOBJ(): " + zelbar_model::messageName(r.path) + ":" + std::to_string(s.lineOf(dangling[k])) +
                            ": faces refer to " + kinds[k] + " but the file has none; they are read without them.");
  }
  return true;
}

}  // namespace

ObjModel* glmTryReadOBJ(const char* path, std::string* error) {
  zelbar_model::TextFile file;
  if (!file.open(path)) {
    if (error) *error = "glmReadOBJ() failed: can't open data file \"" + zelbar_model::messageName(path) + "\".";
    return nullptr;
  }
  ObjModel* model = static_cast<ObjModel*>(std::calloc(1, sizeof(ObjModel)));
  TextScanner scanner(file.begin(), file.end());
  Reading r{path, &scanner, error, {}, {}, {}, {}};
  bool ok = model != nullptr;
  if (!ok && error) *error = "glmReadOBJ() failed: " + zelbar_model::messageName(path) + ": out of memory.";
  if (ok) {
    model->filePath = copyString(path);
    ok = glmFirstPass(model, r);
  }
  if (ok) {
    const size_t vector = 3 * sizeof(float), pair = 2 * sizeof(float);
    model->vertexArray = static_cast<float*>(allocateArray((size_t(model->vertexCount) + 1) * vector, vector));
    model->triangleArray = static_cast<ObjTriangle*>(
        allocateArray((model->triangleCount ? model->triangleCount : 1) * sizeof(ObjTriangle), 0));
    if (model->normalCount > 0) {
      model->normalArray = static_cast<float*>(allocateArray((size_t(model->normalCount) + 1) * vector, vector));
    }
    if (model->texCoordCount > 0) {
      model->texCoordArray = static_cast<float*>(allocateArray((size_t(model->texCoordCount) + 1) * pair, pair));
    }
    if (!model->vertexArray || !model->triangleArray || (model->normalCount && !model->normalArray) ||
        (model->texCoordCount && !model->texCoordArray)) {
      ok = fail(r, file.begin(), "out of memory");
    }
  }
  if (ok) {
    scanner.rewind();
    ok = glmFillPass(model, r);
  }
  if (!ok) {
    glmFreeModel(model);
    return nullptr;
  }
  return model;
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
