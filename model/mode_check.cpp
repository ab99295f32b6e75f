// The mode rules as one table: the flag a rule drops, what it needs, and its warning.
#include "model/mode_check.h"

#include "model/model_strings.h"

namespace zelbar_model {

unsigned checkedMode(const ObjModel* model, unsigned mode, const ModeWarnings& warnings) {
  struct Rule {
    unsigned drops;    // the flag the rule clears
    unsigned unless;   // kept when this other flag is absent (0: no such condition)
    bool hasData;      // kept when the model has the data (ignored when `unless` is set)
    const char* warning;
  };
  const Rule rules[] = {
      {MODEL_FLAT, 0, model->facetNormalArray != nullptr, warnings.flatWithoutFacetNormals},
      {MODEL_SMOOTH, 0, model->normalArray != nullptr, warnings.smoothWithoutNormals},
      {MODEL_TEXTURE, 0, model->texCoordArray != nullptr, warnings.textureWithoutCoordinates},
      {MODEL_FLAT, MODEL_SMOOTH, false, warnings.flatAndSmooth},
      {MODEL_COLOR, 0, model->materialArray != nullptr, warnings.colorWithoutMaterials},
      {MODEL_MATERIAL, 0, model->materialArray != nullptr, warnings.materialWithoutMaterials},
      {MODEL_COLOR, MODEL_MATERIAL, false, warnings.colorAndMaterial},
  };
  for (const Rule& rule : rules) {
    if (!(mode & rule.drops)) continue;
    bool drop = rule.unless ? (mode & rule.unless) != 0 : !rule.hasData;
    if (!drop) continue;
    printLine(rule.warning);
    mode &= ~rule.drops;
  }
  return mode;
}

}  // namespace zelbar_model
