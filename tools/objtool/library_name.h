// Where objtool lets the model library write a converted model's MTL library.
#pragma once

#include <string>

struct ObjModel;

namespace objtool {

// Makes sure that writing `model` to `out` with its material library writes over no
// file that objtool read: the input OBJ `in` or the MTL library it named. When the
// library the writer would put beside `out` is such a file (the same file by device
// and inode, so links count too), the model's library is renamed after OUT ("chair2.obj"
// gives "chair2.mtl"), and the written mtllib line follows. Returns false with a
// one-line message in *error when even that name is a file that was read (converting
// a model onto itself); nothing has been written then.
bool keepReadFilesSafe(ObjModel* model, const std::string& in, const std::string& out, std::string* error);

}  // namespace objtool
