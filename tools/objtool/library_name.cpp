// objtool's guard for the input's files: the library writer keeps only colours and
// shininess, so letting it write over the user's own MTL file would lose every texture
// map, transparency and illumination line in it without a word.
#include "tools/objtool/library_name.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "model/model.h"
#include "tools/objtool/read_files.h"

namespace objtool {

namespace {

std::string lastComponent(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "dir/chair2.obj" gives "chair2.mtl"; a name without an extension gains one.
std::string nameAfter(const std::string& out) {
  std::string base = lastComponent(out);
  size_t dot = base.rfind('.');
  if (dot != std::string::npos && dot > 0) base.erase(dot);
  return base + ".mtl";
}

}  // namespace

std::string directoryOf(const std::string& path) {
  char* directory = glmPathDirectory(path.c_str());
  std::string result = directory;
  std::free(directory);
  return result;
}

// Mirrors the writer, so that the path checked is the path written.
std::string writtenLibraryName(const ObjModel* model) {
  if (!model->materialLibrary) return std::string();
  std::string base = lastComponent(model->materialLibrary);
  return base == "." || base == ".." ? std::string() : base;
}

bool keepReadFilesSafe(ObjModel* model, const ReadFiles& read, const std::string& out, std::string* error) {
  if (!model->materialArray) return true;
  std::string name = writtenLibraryName(model);
  if (name.empty()) return true;
  if (!read.contains(directoryOf(out) + name)) return true;
  std::string renamed = nameAfter(out);
  std::string renamedTarget = directoryOf(out) + renamed;
  if (read.contains(renamedTarget)) {
    *error = "objtool: won't write the material library \"" + glmMessageName(renamedTarget) +
             "\" over a file it read; give OUT another name";
    return false;
  }
  char* copy = static_cast<char*>(std::malloc(renamed.size() + 1));
  if (!copy) {
    *error = "objtool: out of memory";
    return false;
  }
  std::memcpy(copy, renamed.c_str(), renamed.size() + 1);
  std::free(model->materialLibrary);
  model->materialLibrary = copy;
  return true;
}

}  // namespace objtool
