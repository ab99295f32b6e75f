// Reading a Wavefront OBJ file into an ObjModel: the stages and the threads. The file
// is loaded once; a counting pass (stretch_count.cpp) sizes every array and a fill pass
// (stretch_fill.cpp) stores the values, both over the same buffer. A large file is cut
// in two at a line end and both passes run on the halves side by side; a short serial
// step in between reads the material libraries, creates the groups in first-seen order
// and gives each half its starting place in every array, so the halves fill their own
// slices in place and the model is the same, bit for bit, as one thread makes.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "model/machine.h"
#include "model/model.h"
#include "model/model_records.h"
#include "model/model_strings.h"
#include "model/name_index.h"
#include "model/size_arithmetic.h"
#include "model/stretch.h"
#include "model/stretch_count.h"
#include "model/stretch_fill.h"
#include "model/text_file.h"

using zelbar_model::copyString;
using zelbar_model::sizePlus;
using zelbar_model::sizeTimes;
using zelbar_model::obj::countStretch;
using zelbar_model::obj::fail;
using zelbar_model::obj::fillStretch;
using zelbar_model::obj::GroupSlot;
using zelbar_model::obj::kMaxCount;
using zelbar_model::obj::kUnknownTokenPrefix;
using zelbar_model::obj::materialAt;
using zelbar_model::obj::Stretch;

namespace {

// Storage for one of the large arrays. Every entry but slot 0 is written by the fill
// pass (which checks that it filled every counted entry), so only slot 0 is cleared
// here; large arrays ask for huge pages, which saves a page fault per 4 KiB.
void* allocateArray(size_t bytes, size_t slotZeroBytes) {
  void* array = std::malloc(bytes);
  if (!array) return nullptr;
  if (bytes >= (size_t(4) << 20)) zelbar_model::adviseHugePages(array, bytes);
  std::memset(array, 0, slotZeroBytes);
  return array;
}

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
        ObjGroup* group = zelbar_model::addGroup(model, h.groupNames[id]);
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
