// Reading a Wavefront OBJ file into an ObjModel: the stages and the threads. A counting
// pass (stretch_count.cpp) sizes every array and a fill pass (stretch_fill.cpp) stores
// the values; each reads the file a window at a time (text_windows.cpp), so a large
// file is never held whole beside the model. A large file is cut in two at a line end
// and both passes run on the halves side by side; a short serial step in between reads
// the material libraries, creates the groups in first-seen order and gives each half
// its starting place in every array, so the halves fill their own slices in place and
// the model is the same, bit for bit, as one thread makes.
#include <fcntl.h>
#include <unistd.h>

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
#include "model/text_windows.h"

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
using zelbar_model::TextWindows;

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

// The bytes to read: a regular file open as fd, read a window at a time, or text held
// in memory (text not null).
struct Source {
  const char* text;
  int fd;
  size_t size;
  size_t windowBytes;  // a file's windows

  TextWindows windows(size_t from, size_t to) const {
    return text ? TextWindows(text, size, from, to) : TextWindows(fd, size, from, to, windowBytes);
  }
  size_t statementStartAfter(size_t from) const {
    return text ? TextWindows::statementStartAfter(text, size, from)
                : TextWindows::statementStartAfter(fd, size, from);
  }
};

std::string cantOpen(const char* path) {
  return "glmReadOBJ() failed: can't open data file \"" + zelbar_model::messageName(path) + "\".";
}

ObjModel* readSource(const char* path, const Source& source, int threadSetting, std::string* error);

// The window size; ZELBAR_READ_WINDOW (bytes) sets another, so that tests can make
// small files cross many window ends.
size_t windowBytes() {
  const char* forced = std::getenv("ZELBAR_READ_WINDOW");
  if (!forced) return TextWindows::kWindowBytes;
  char* end = nullptr;
  unsigned long long bytes = std::strtoull(forced, &end, 10);
  return end != forced && *end == '\0' && bytes > 0 && bytes <= (size_t(1) << 30) ? size_t(bytes)
                                                                                  : TextWindows::kWindowBytes;
}

ObjModel* readModel(const char* path, int threadSetting, std::string* error) {
  size_t size = 0;
  int fd = zelbar_model::TextFile::openRegular(path, &size);
  if (fd >= 0 && size > 0) {
#if defined(POSIX_FADV_SEQUENTIAL)
    posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
    ObjModel* model = readSource(path, Source{nullptr, fd, size, windowBytes()}, threadSetting, error);
    close(fd);
    return model;
  }
  if (fd >= 0) close(fd);
  // An empty file, or one the system makes up as it is read, has no size to go by:
  // it is read whole, until it ends.
  zelbar_model::TextFile file;
  if (!file.open(path)) {
    if (error) *error = cantOpen(path);
    return nullptr;
  }
  return readSource(path, Source{file.begin(), -1, size_t(file.end() - file.begin()), 0}, threadSetting, error);
}

ObjModel* readSource(const char* path, const Source& source, int threadSetting, std::string* error) {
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
  stretches.reserve(2);
  const size_t split =
      threadsFor(threadSetting, source.size) == 2 ? source.statementStartAfter(source.size / 2) : source.size;
  stretches.emplace_back(path, source.windows(0, split));
  if (split < source.size) stretches.emplace_back(path, source.windows(split, source.size));
  onEveryStretch(stretches, [&stretches](Stretch& h) { countStretch(h, &h == &stretches[0]); });
  // A file that changed while it was read gives the error it gives when it can't be
  // read at all, never a model of parts of two versions.
  auto changed = [&stretches] {
    for (Stretch& h : stretches) {
      if (h.windows.failed()) return true;
    }
    return false;
  };
  if (changed()) return failWith(cantOpen(path));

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
  if (triangles > kMaxCount) return failWith((fail(last, last.windows.end(), "too many triangles"), last.error));
  if (vertices > kMaxCount || normals > kMaxCount || texCoords > kMaxCount) {
    return failWith((fail(last, last.windows.end(), "too many vertices"), last.error));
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
    if (h.usesMaterial) material = materialAt(h.lastMaterialUse, materials);
  }

  onEveryStretch(stretches, [&](Stretch& h) { fillStretch(model, h, groups, materials); });
  if (changed()) return failWith(cantOpen(path));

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
      unsigned line = k == 0 ? h.firstDanglingNormalLine : h.firstDanglingTexCoordLine;
      if (line == 0) continue;
      zelbar_model::printLine("glmReadOBJ(): " + zelbar_model::messageName(path) + ":" +
                              std::to_string(line) + ": faces refer to " + kinds[k] +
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
  return readSource(name, Source{text, -1, size, 0}, 0, error);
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
