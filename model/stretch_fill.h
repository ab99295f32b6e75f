// The fill pass over one stretch.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/model.h"
#include "model/name_index.h"
#include "model/stretch.h"

namespace zelbar_model {
namespace obj {

// Stores the stretch's values into its slices of the model's arrays and lists, from
// the starting places the serial step gave it (h.start*, h.fill, h.limit); groups are
// the model's groups by slot, materials the material table by name. False at the first
// fault, with the error in h; warnings wait in h.warnings.
bool fillStretch(const ObjModel* model, Stretch& h, const std::vector<GroupSlot>& groups, const NameIndex& materials);

// The material named by the rest of a material use line (after its keyword), without
// a message (0 when the table has none of that name): the fill pass reports names that
// are not in the table.
uint32_t materialAt(const std::string& restOfLine, const NameIndex& materials);

}  // namespace obj
}  // namespace zelbar_model
