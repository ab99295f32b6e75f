// The counting pass over one stretch.
#pragma once

#include "model/stretch.h"

namespace zelbar_model {
namespace obj {

// Counts positions, normals, texture coordinates, triangles and each group's
// triangles of the stretch, and notes its material libraries, group lines and last
// material use. Stops at the first error, as reading the whole file would; false
// then, with the error in h. startsFile: the stretch is the file's first, where the
// group "default" is current.
bool countStretch(Stretch& h, bool startsFile);

}  // namespace obj
}  // namespace zelbar_model
