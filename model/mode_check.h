// The seven rules that drawing and writing apply to a requested mode before they use
// it: a flag whose data the model lacks is dropped, and so is the weaker of two flags
// that conflict. Each caller brings its own wording of the warnings.
#pragma once

#include "model/model.h"

namespace zelbar_model {

// The warning printed for each rule, in the order the rules apply.
struct ModeWarnings {
  const char* flatWithoutFacetNormals;
  const char* smoothWithoutNormals;
  const char* textureWithoutCoordinates;
  const char* flatAndSmooth;  // flat is dropped
  const char* colorWithoutMaterials;
  const char* materialWithoutMaterials;
  const char* colorAndMaterial;  // color is dropped
};

// The mode with the rules applied in order, printing the warning of each rule that
// drops a flag (one line on the standard output).
unsigned checkedMode(const ObjModel* model, unsigned mode, const ModeWarnings& warnings);

}  // namespace zelbar_model
