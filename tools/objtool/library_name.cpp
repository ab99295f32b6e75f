// objtool's guard for the input's files: the library writer keeps only colours and
// shininess, so letting it write over the user's own MTL file would lose every texture
// map, transparency and illumination line in it without a word.
#include "tools/objtool/library_name.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "model/model.h"

namespace objtool {

namespace {

std::string directoryOf(const std::string& path) {
  char* directory = glmPathDirectory(path.c_str());
  std::string result = directory;
  std::free(directory);
  return result;
}

std::string lastComponent(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The name the writer gives the library file: only its last path component, nothing
// for "." or "..". Mirrors the writer so that the path checked is the path written.
std::string writtenLibraryName(const char* name) {
  std::string base = lastComponent(name);
  return base == "." || base == ".." ? std::string() : base;
}

bool sameFile(const std::string& a, const std::string& b) {
  struct stat sa;
  struct stat sb;
  if (stat(a.c_str(), &sa) != 0 || stat(b.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// The input OBJ as given, and its library where the reader found it: the name as
// written in the file, relative to the OBJ's folder.
bool wasRead(const std::string& path, const ObjModel* model, const std::string& in) {
  if (sameFile(path, in)) return true;
  return model->materialLibrary && sameFile(path, directoryOf(in) + model->materialLibrary);
}

// "dir/chair2.obj" gives "chair2.mtl"; a name without an extension gains one.
std::string nameAfter(const std::string& out) {
  std::string base = lastComponent(out);
  size_t dot = base.rfind('.');
  if (dot != std::string::npos && dot > 0) base.erase(dot);
  return base + ".mtl";
}

}  // namespace

bool keepReadFilesSafe(ObjModel* model, const std::string& in, const std::string& out, std::string* error) {
  if (!model->materialLibrary || !model->materialArray) return true;
  std::string name = writtenLibraryName(model->materialLibrary);
  if (name.empty()) return true;
  std::string target = directoryOf(out) + name;
  if (!wasRead(target, model, in)) return true;
  std::string renamed = nameAfter(out);
  std::string renamedTarget = directoryOf(out) + renamed;
  if (wasRead(renamedTarget, model, in)) {
    *error = "objtool: won't write the material library \"" + renamedTarget +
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
