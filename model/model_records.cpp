// The plain operations on the model records: releasing, and finding materials and
// groups by name.
#include "model/model_records.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "model/model_strings.h"

namespace zelbar_model {

ObjGroup* addGroup(ObjModel* model, std::string_view name) {
  // calloc leaves the triangle count, index array and material index at zero, so only the name and
  // link need setting.
  ObjGroup* group = static_cast<ObjGroup*>(std::calloc(1, sizeof(ObjGroup)));
  if (!group) return nullptr;
  group->name = copyString(name.data(), name.data() + name.size());
  if (!group->name) {
    std::free(group);
    return nullptr;
  }
  // Linking waits until both allocations have succeeded, so a failure above leaves the list and
  // its count untouched.
  group->next = model->groupList;
  model->groupList = group;
  ++model->groupCount;
  return group;
}

}  // namespace zelbar_model

using zelbar_model::copyString;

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
    // The names go first, because they are reached through the table freed next.
    for (uint32_t i = 0; i < model->materialCount; ++i) std::free(model->materialArray[i].name);
    std::free(model->materialArray);
  }
  while (model->groupList) {
    ObjGroup* group = model->groupList;
    // The head moves on before its group is freed, since next can't be read afterwards.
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
    // A name can be null when its copy ran out of memory in fillTable, and strcmp needs a real
    // string.
    if (candidate && std::strcmp(candidate, name) == 0) return i;
  }
  zelbar_model::printLine("glmFindMaterial():  can't find material \"" + zelbar_model::messageName(name) + "\".");
  return 0;
}

ObjGroup* glmLookupGroup(ObjModel* model, const char* name) {
  // addGroup doesn't look for duplicates; if two groups share a name, the newer one is found.
  for (ObjGroup* group = model->groupList; group; group = group->next) {
    if (std::strcmp(group->name, name) == 0) return group;
  }
  return nullptr;
}

ObjGroup* glmEnsureGroup(ObjModel* model, const char* name) {
  ObjGroup* group = glmLookupGroup(model, name);
  return group ? group : zelbar_model::addGroup(model, name);
}

char* glmPathDirectory(const char* path) {
  const char* slash = std::strrchr(path, '/');
  // Keeping the slash lets a file name be appended directly: "art/table.obj" gives "art/", and
  // "table.obj" gives "".
  return slash ? copyString(path, slash + 1) : copyString("");
}
