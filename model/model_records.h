// The group record operation the reader shares with glmEnsureGroup.
#pragma once

#include <string_view>

#include "model/model.h"

namespace zelbar_model {

// Creates a group of that name at the head of the model's list, as glmEnsureGroup
// does for a new name, with no triangles and material 0; the model owns it. Null when
// memory runs out (the model is unchanged then).
ObjGroup* addGroup(ObjModel* model, std::string_view name);

}  // namespace zelbar_model
