// Drawing a model in immediate mode, one begin/end pair per group, and recording that
// drawing in a display list.
#include <GL/gl.h>

#include "model/model.h"
#include "model/mode_check.h"

namespace {

const zelbar_model::ModeWarnings kDrawWarnings = {
    "glmDraw() warning: flat render mode requested with no facet normals defined.",
    "glmDraw() warning: smooth render mode requested with no normals defined.",
    "glmDraw() warning: texture render mode requested with no texture coordinates defined.",
    "glmDraw() warning: flat render mode requested and smooth render mode requested (using smooth).",
    "glmDraw() warning: color render mode requested with no materials defined.",
    "glmDraw() warning: material render mode requested with no materials defined.",
    "glmDraw() warning: color and material render mode requested using only material mode.",
};

}  // namespace

void glmDraw(ObjModel* model, unsigned mode) {
  mode = zelbar_model::checkedMode(model, mode, kDrawWarnings);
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
