// Drawing a model in immediate mode, one begin/end pair per group, and recording that
// drawing in a display list.
#include <GL/gl.h>

#include "model/model.h"
#include "model/model_strings.h"

namespace {

// Clears the flags whose data the model lacks, and the weaker of two conflicting ones,
// printing a warning for each.
unsigned checkedDrawMode(const ObjModel* model, unsigned mode) {
  using zelbar_model::printLine;
  if ((mode & MODEL_FLAT) && !model->facetNormalArray) {
    printLine("glmDraw() warning: flat render mode requested with no facet normals defined.");
    mode &= ~MODEL_FLAT;
  }
  if ((mode & MODEL_SMOOTH) && !model->normalArray) {
    printLine("glmDraw() warning: smooth render mode requested with no normals defined.");
    mode &= ~MODEL_SMOOTH;
  }
  if ((mode & MODEL_TEXTURE) && !model->texCoordArray) {
    printLine("glmDraw() warning: texture render mode requested with no texture coordinates defined.");
    mode &= ~MODEL_TEXTURE;
  }
  if ((mode & MODEL_FLAT) && (mode & MODEL_SMOOTH)) {
    printLine("glmDraw() warning: flat render mode requested and smooth render mode requested (using smooth).");
    mode &= ~MODEL_FLAT;
  }
  if ((mode & MODEL_COLOR) && !model->materialArray) {
    printLine("glmDraw() warning: color render mode requested with no materials defined.");
    mode &= ~MODEL_COLOR;
  }
  if ((mode & MODEL_MATERIAL) && !model->materialArray) {
    printLine("glmDraw() warning: material render mode requested with no materials defined.");
    mode &= ~MODEL_MATERIAL;
  }
  if ((mode & MODEL_COLOR) && (mode & MODEL_MATERIAL)) {
    printLine("glmDraw() warning: color and material render mode requested using only material mode.");
    mode &= ~MODEL_COLOR;
  }
  return mode;
}

}  // namespace

void glmDraw(ObjModel* model, unsigned mode) {
  mode = checkedDrawMode(model, mode);
  if (mode & MODEL_COLOR) {
    glEnable(GL_COLOR_MATERIAL);
  } else if (mode & MODEL_MATERIAL) {
    glDisable(GL_COLOR_MATERIAL);
  }
  for (const ObjGroup* group = model->groupList; group; group = group->next) {
    if (mode & (MODEL_MATERIAL | MODEL_COLOR)) {
      // A material index can only come from the table it indexes; guard anyway
      // against a table replaced after reading.
      uint32_t index = group->materialIndex < model->materialCount ? group->materialIndex : 0;
      const ObjMaterial& material = model->materialArray[index];
      if (mode & MODEL_MATERIAL) {
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, material.ambientColor);
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, material.diffuseColor);
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, material.specularColor);
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, material.shininess);
      }
      if (mode & MODEL_COLOR) glColor3fv(material.diffuseColor);
    }
    glBegin(GL_TRIANGLES);
    for (uint32_t i = 0; i < group->triangleCount; ++i) {
      const ObjTriangle& t = model->triangleArray[group->triangleIndices[i]];
      if (mode & MODEL_FLAT) glNormal3fv(&model->facetNormalArray[3 * t.facetNormalIndex]);
      for (int k = 0; k < 3; ++k) {
        if (mode & MODEL_SMOOTH) glNormal3fv(&model->normalArray[3 * t.normalIndex[k]]);
        if (mode & MODEL_TEXTURE) glTexCoord2fv(&model->texCoordArray[2 * t.texCoordIndex[k]]);
        glVertex3fv(&model->vertexArray[3 * t.vertexIndex[k]]);
      }
    }
    glEnd();
  }
}

unsigned glmCompileList(ObjModel* model, unsigned mode) {
  GLuint list = glGenLists(1);
  // Without a name glNewList would fail and glmDraw would draw at once instead.
  if (list == 0) return 0;
  glNewList(list, GL_COMPILE);
  glmDraw(model, mode);
  glEndList();
  return list;
}
