// Drawing models into display lists on a real window: the mode warnings, the
// colour-material state and the pixels that come out.
#include <gtest/gtest.h>

#include <string>

#include "model/model.h"
#include "tests/model/model_builder.h"
#include "tests/support/temp_dir.h"
#include "tests/support/gl_test.h"

using zelbar_test::readPixel;

namespace {

constexpr int kSize = 32;

class ModelDrawing : public ::testing::Test {
 protected:
  // The tests check pixels and enable flags, so each starts from a known state. Identity matrices
  // make model coordinates the clip coordinates, and with lighting off a pixel shows the plain
  // vertex colour.
  void SetUp() override {
    zelbar_test::makeWindow(kSize, kSize);
    glViewport(0, 0, kSize, kSize);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_COLOR_MATERIAL);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }

  // One triangle over the whole viewport, with a red material from small.mtl.
  static ObjModel* coveringTriangle(bool withMaterials) {
    // The long edge runs along x + y = 2 and so passes through (1, 1), the far corner of the
    // visible square from -1 to 1. Every pixel is therefore covered, the centre one included.
    ObjModel* m = zelbar_test::buildModel({{-1, -1, 0}, {3, -1, 0}, {-1, 3, 0}}, {{1, 2, 3}});
    if (withMaterials) {
      free(m->filePath);
      // The model was built in memory, so it is given the path of a fixture before the library is
      // read by its bare name. The string comes from strdup because the field holds memory that is
      // released with free, as on the line before.
      m->filePath = strdup(zelbar_test::fixture("small.obj").c_str());
      std::string error;
      EXPECT_EQ(glmTryReadMTL(m, "small.mtl", &error), 1) << error;
      // Material 1 goes to the first group of the list, the group that holds the triangle.
      m->groupList->materialIndex = 1;
    }
    return m;
  }

  // Compiles the model with the mode and returns what it printed.
  static std::string compileOutput(ObjModel* m, unsigned mode, unsigned* list = nullptr) {
    // Only the compilation runs under the capture, so the returned text holds nothing printed by
    // setup or by a later glCallList.
    testing::internal::CaptureStdout();
    unsigned name = glmCompileList(m, mode);
    if (list) *list = name;
    return testing::internal::GetCapturedStdout();
  }
};

TEST_F(ModelDrawing, ColourModeDrawsTheMaterialsDiffuseColourFromTheList) {
  ObjModel* m = coveringTriangle(true);
  unsigned list = 0;
  EXPECT_EQ(compileOutput(m, MODEL_COLOR, &list), "");
  EXPECT_NE(list, 0u);
  // Blue is set after compiling and before the call, so a red pixel can only come from a colour
  // stored in the list.
  glColor3f(0, 0, 1);
  glCallList(list);
  glFinish();
  auto p = readPixel(kSize / 2, kSize / 2);
  EXPECT_NEAR(p.r, 1.0f, 0.01f);
  EXPECT_NEAR(p.g, 0.0f, 0.01f);
  EXPECT_NEAR(p.b, 0.0f, 0.01f);
  EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));
  glmFreeModel(m);
}

TEST_F(ModelDrawing, NoneModeDrawsPositionsInTheCurrentColourAndLeavesColourMaterialAlone) {
  ObjModel* m = coveringTriangle(true);
  // Both settings are tried because a list that forced the flag on, or off, would still pass one
  // of them. The model has its red material here, so a green pixel also shows that the mode
  // ignores materials.
  for (bool enabled : {false, true}) {
    if (enabled) glEnable(GL_COLOR_MATERIAL); else glDisable(GL_COLOR_MATERIAL);
    unsigned list = 0;
    EXPECT_EQ(compileOutput(m, MODEL_NONE, &list), "");
    glColor3f(0, 1, 0);
    glCallList(list);
    glFinish();
    EXPECT_EQ(glIsEnabled(GL_COLOR_MATERIAL) == GL_TRUE, enabled);
    auto p = readPixel(kSize / 2, kSize / 2);
    EXPECT_NEAR(p.g, 1.0f, 0.01f);
    EXPECT_NEAR(p.r, 0.0f, 0.01f);
  }
  glmFreeModel(m);
}

TEST_F(ModelDrawing, MaterialModeSetsTheGroupsMaterialAndDisablesColourMaterial) {
  ObjModel* m = coveringTriangle(true);
  glmMakeFacetNormals(m);
  glmVertexNormals(m, 90);
  // Switched on first, so that finding it off after the call shows the list's effect and not the
  // state left by SetUp.
  glEnable(GL_COLOR_MATERIAL);
  unsigned list = 0;
  EXPECT_EQ(compileOutput(m, MODEL_SMOOTH | MODEL_MATERIAL, &list), "");  // mode 18: silent
  glCallList(list);
  EXPECT_FALSE(glIsEnabled(GL_COLOR_MATERIAL));
  float diffuse[4], shininess = 0;
  glGetMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
  // Diffuse is read from the front face and shininess from the back, so between them the checks
  // cover both sides.
  glGetMaterialfv(GL_BACK, GL_SHININESS, &shininess);
  EXPECT_EQ(diffuse[0], 1.0f);
  EXPECT_EQ(diffuse[1], 0.0f);
  EXPECT_EQ(shininess, 128.0f);
  glmFreeModel(m);
}

// Which warnings a mode prints, on a model that has what the case gives it.
struct DrawWarning {
  const char* name;
  // What the model has when it is compiled; the test body adds or removes data to match.
  bool facets, normals, texture, materials;
  unsigned mode;
  // The exact standard output of one compilation, empty where the mode must be silent.
  const char* output;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// DrawWarning.
void PrintTo(const DrawWarning& w, std::ostream* out) { *out << w.name; }

class DrawWarnings : public ModelDrawing, public ::testing::WithParamInterface<DrawWarning> {};

TEST_P(DrawWarnings, PrintOncePerCompilationInOrder) {
  const DrawWarning& c = GetParam();
  ObjModel* m = coveringTriangle(c.materials);
  // Vertex normals come first because computing them builds missing facet normals. Taking the
  // facets away afterwards is what makes a case with normals but no facets possible.
  if (c.normals) glmVertexNormals(m, 90);
  if (!c.facets) {
    free(m->facetNormalArray);
    m->facetNormalArray = nullptr;
  } else if (!m->facetNormalArray) {
    glmMakeFacetNormals(m);
  }
  if (c.texture) glmMapLinear(m);
  unsigned first = 0, second = 0;
  EXPECT_EQ(compileOutput(m, c.mode, &first), c.output);
  // The second compilation must repeat the warnings, so they can't be limited to the first use of
  // a model or mode.
  EXPECT_EQ(compileOutput(m, c.mode, &second), c.output);
  EXPECT_NE(first, second);
  testing::internal::CaptureStdout();
  // Calling a finished list must print nothing, since the checks belong to compiling.
  glCallList(first);
  glFinish();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  glmFreeModel(m);
}

// A mode that lacks its data gets its own warning and no longer counts as part of a clash. Mode 31
// on the bare model thus gives five missing-data warnings and neither of the two about combined
// modes, and flat with smooth gives the clash warning only when both kinds of normals exist.
INSTANTIATE_TEST_SUITE_P(
    Modes, DrawWarnings,
    ::testing::Values(
        DrawWarning{"Everything missing", false, false, false, false, 31,
                    "glmDraw() warning: flat render mode requested with no facet normals defined.\n"
                    "glmDraw() warning: smooth render mode requested with no normals defined.\n"
                    "glmDraw() warning: texture render mode requested with no texture coordinates defined.\n"
                    "glmDraw() warning: color render mode requested with no materials defined.\n"
                    "glmDraw() warning: material render mode requested with no materials defined.\n"},
        DrawWarning{"Mode 18 without a library", true, true, false, false, 18,
                    "glmDraw() warning: material render mode requested with no materials defined.\n"},
        DrawWarning{"Flat and smooth with both", true, true, false, true, MODEL_FLAT | MODEL_SMOOTH,
                    "glmDraw() warning: flat render mode requested and smooth render mode requested (using "
                    "smooth).\n"},
        DrawWarning{"Flat and smooth without facets", false, true, false, true, MODEL_FLAT | MODEL_SMOOTH,
                    "glmDraw() warning: flat render mode requested with no facet normals defined.\n"},
        DrawWarning{"Colour and material", true, true, true, true, MODEL_COLOR | MODEL_MATERIAL | MODEL_TEXTURE,
                    "glmDraw() warning: color and material render mode requested using only material mode.\n"},
        DrawWarning{"Everything present", true, true, true, true, MODEL_FLAT | MODEL_TEXTURE | MODEL_MATERIAL, ""}),
    [](const ::testing::TestParamInfo<DrawWarning>& info) {
      std::string name;
      // Test names may hold only letters, digits and underscores, so "Mode 18 without a library"
      // becomes Mode_18_without_a_library. The cast is needed because isalnum is undefined for
      // negative char values.
      for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

}  // namespace
