// Where objtool lets the model library write a converted model's MTL library.
#pragma once

#include <string>

struct ObjModel;

namespace objtool {

class ReadFiles;

// The name the writer gives the model's library file: the last path component of its
// library name, "" when there is none or nothing usable is left ("." or "..").
std::string writtenLibraryName(const ObjModel* model);

// Makes sure that writing `model` to `out` with its material library writes over no
// file that objtool read (`read`: the input OBJ and the MTL library it named). When
// the library the writer would put beside `out` is such a file (the same file by
// device and inode, so links count too), the model's library is renamed after OUT
// ("chair2.obj" gives "chair2.mtl"), and the written mtllib line follows. Returns
// false with a one-line message in *error when even that name is a file that was read
// (converting a model onto itself); nothing has been written then.
bool keepReadFilesSafe(ObjModel* model, const ReadFiles& read, const std::string& out, std::string* error);

// "dir/" for "dir/x.obj", "" for "x.obj": where the library goes beside a file.
std::string directoryOf(const std::string& path);

}  // namespace objtool
