// Reading MTL libraries: defaults, colours, the shininess conversion, lookups.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "model/model.h"
#include "tests/support/temp_dir.h"

using zelbar_test::fixture;
using zelbar_test::TempDir;

namespace {

// Copies out all four components, alpha included, so that one EXPECT_EQ compares a whole colour
// and a mismatch prints every value.
std::vector<float> rgba(const float* c) { return {c[0], c[1], c[2], c[3]}; }

// A bare model whose file lies in the fixture directory, to read libraries into.
class MtlTable : public ::testing::Test {
 protected:
  void SetUp() override {
    // Zeroed memory gives a model without geometry or materials, so each test starts from an empty
    // table. Only the path has to be filled in, because a library's name is resolved against the
    // folder part of filePath.
    model_ = static_cast<ObjModel*>(calloc(1, sizeof(ObjModel)));
    model_->filePath = strdup(fixture("any.obj").c_str());
  }
  void TearDown() override { glmFreeModel(model_); }
  ObjModel* model_;
};

TEST_F(MtlTable, MaterialsFollowTheDefaultWithTheirValuesAndNsConversion) {
  std::string error;
  ASSERT_EQ(glmTryReadMTL(model_, "two_groups.mtl", &error), 1) << error;
  // The count includes the built-in "default" at index 0, so the library's own materials start at
  // 1. It is an ASSERT because the lines below index the array up to 2.
  ASSERT_EQ(model_->materialCount, 3u);
  const ObjMaterial* m = model_->materialArray;
  EXPECT_STREQ(m[0].name, "default");
  EXPECT_EQ(rgba(m[0].diffuseColor), (std::vector<float>{0.8f, 0.8f, 0.8f, 1.0f}));
  EXPECT_EQ(rgba(m[0].ambientColor), (std::vector<float>{0.2f, 0.2f, 0.2f, 1.0f}));
  EXPECT_EQ(rgba(m[0].specularColor), (std::vector<float>{0.0f, 0.0f, 0.0f, 1.0f}));
  EXPECT_EQ(m[0].shininess, 65.0f);
  EXPECT_STREQ(m[1].name, "red");
  EXPECT_EQ(rgba(m[1].diffuseColor), (std::vector<float>{1.0f, 0.0f, 0.0f, 1.0f}));
  EXPECT_EQ(rgba(m[1].ambientColor), (std::vector<float>{0.1f, 0.0f, 0.0f, 1.0f}));
  EXPECT_EQ(rgba(m[1].specularColor), (std::vector<float>{0.5f, 0.5f, 0.5f, 1.0f}));
  EXPECT_EQ(m[1].shininess, 128.0f);
  EXPECT_STREQ(m[2].name, "green");
  EXPECT_EQ(m[2].shininess, 0.0f);
  EXPECT_EQ(rgba(m[2].ambientColor), (std::vector<float>{0.2f, 0.2f, 0.2f, 1.0f}));  // Ke is skipped
}

TEST_F(MtlTable, ValuesBeforeAnyNewMaterialApplyToTheDefaultAndNiSetsShininess) {
  std::string error;
  ASSERT_EQ(glmTryReadMTL(model_, "no_materials.mtl", &error), 1) << error;
  // No entry was added: the values were written into the built-in default at index 0.
  ASSERT_EQ(model_->materialCount, 1u);
  EXPECT_EQ(rgba(model_->materialArray[0].diffuseColor), (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
  EXPECT_EQ(model_->materialArray[0].shininess, 64.0f);
}

TEST_F(MtlTable, DuplicateNamesAllExistAndLookupsFindTheEarliest) {
  std::string error;
  ASSERT_EQ(glmTryReadMTL(model_, "three.mtl", &error), 1) << error;
  ASSERT_EQ(model_->materialCount, 4u);
  // A library may define its own "default". It gets a separate entry, here at 2, yet the lookup
  // below still returns 0, the built-in one.
  EXPECT_STREQ(model_->materialArray[2].name, "default");
  EXPECT_EQ(glmFindMaterial(model_, "default"), 0u);
  EXPECT_EQ(glmFindMaterial(model_, "a"), 1u);
  EXPECT_EQ(model_->materialArray[3].diffuseColor[2], 1.0f);
}

TEST_F(MtlTable, ASecondLibraryReplacesTheFirstTable) {
  std::string error;
  ASSERT_EQ(glmTryReadMTL(model_, "three.mtl", &error), 1) << error;
  ASSERT_EQ(glmTryReadMTL(model_, "two_groups.mtl", &error), 1) << error;
  // three.mtl alone leaves four entries, so appending to them could not give three; the old table
  // is gone.
  EXPECT_EQ(model_->materialCount, 3u);
  EXPECT_STREQ(model_->materialArray[1].name, "red");
}

TEST(MtlFile, NewMaterialWithoutANameGetsAnEmptyOneAndBadNumbersAreErrors) {
  TempDir dir;
  dir.write("m.mtl", "newmtl\nKd 1 0 0\n");
  dir.write("bad.mtl", "newmtl a\nKs 1 zero 0\n");
  ObjModel* m = static_cast<ObjModel*>(calloc(1, sizeof(ObjModel)));
  m->filePath = strdup(dir.file("m.obj").c_str());
  std::string error;
  ASSERT_EQ(glmTryReadMTL(m, "m.mtl", &error), 1) << error;
  ASSERT_EQ(m->materialCount, 2u);
  EXPECT_STREQ(m->materialArray[1].name, "");
  EXPECT_EQ(glmTryReadMTL(m, "bad.mtl", &error), 0);
  // The message carries the library's full path, the line counted from 1 and the word that failed,
  // here the second of the three numbers.
  EXPECT_EQ(error, "glmReadMTL() failed: " + dir.file("bad.mtl") + ":2: \"zero\" is not a number.");
  EXPECT_EQ(m->materialCount, 2u);  // a failed read leaves the table as it was
  glmFreeModel(m);
}

// Each legal colour line, the colour it leaves (red, green, blue) and what it prints.
struct ColourForm {
  // Starts with a two-letter keyword and one space, since the test cuts the words out at fixed
  // offsets. It carries its own line end, or none to cover a file that stops right after the
  // number.
  const char* line;
  int field;  // 0 ambient, 1 diffuse, 2 specular
  std::vector<float> rgb;
  bool warns;
};

TEST(MtlFile, ColoursTakeOneOrThreeNumbersAndSkipSpectralAndXyzForms) {
  const ColourForm forms[] = {
      {"Kd 0.5\n", 1, {0.5f, 0.5f, 0.5f}, false},  // one number fills all three
      {"Kd 0.1 0.2 0.3\n", 1, {0.1f, 0.2f, 0.3f}, false},
      {"Ka 0.25\r\n", 0, {0.25f, 0.25f, 0.25f}, false},
      {"Ks 1 # shiny\n", 2, {1.0f, 1.0f, 1.0f}, false},
      {"Ks 1 0.5 0.25 0.125\n", 2, {1.0f, 0.5f, 0.25f}, false},
      {"Kd 0.5", 1, {0.5f, 0.5f, 0.5f}, false},
      {"Ka spectral file.rfl 2.0\n", 0, {0.2f, 0.2f, 0.2f}, true},  // the defaults stay
      {"Ka spectral file.rfl\n", 0, {0.2f, 0.2f, 0.2f}, true},
      {"Kd xyz 0.1 0.2 0.3\n", 1, {0.8f, 0.8f, 0.8f}, true},
      {"Ks xyz 0.5\n", 2, {0.0f, 0.0f, 0.0f}, true},
  };
  TempDir dir;
  for (const ColourForm& form : forms) {
    std::string path = dir.write("c.mtl", std::string("newmtl c\n") + form.line);
    // A fresh model for each form, so that a colour "left as it was" is the default and not the
    // previous form's result.
    ObjModel* m = static_cast<ObjModel*>(calloc(1, sizeof(ObjModel)));
    m->filePath = strdup(dir.file("m.obj").c_str());
    std::string error;
    // The warning goes to stdout. The capture ends before the first ASSERT, since leaving the test
    // with it still active would break the next capture.
    testing::internal::CaptureStdout();
    int read = glmTryReadMTL(m, "c.mtl", &error);
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(read, 1) << form.line << error;
    ASSERT_EQ(m->materialCount, 2u);
    const ObjMaterial& c = m->materialArray[1];
    // The order must match the numbering of ColourForm::field.
    const float* colours[3] = {c.ambientColor, c.diffuseColor, c.specularColor};
    std::vector<float> expected = form.rgb;
    // The table lists only red, green and blue; alpha is expected to be 1 in every form.
    expected.push_back(1.0f);
    EXPECT_EQ(rgba(colours[form.field]), expected) << form.line;
    if (form.warns) {
      // "Ka spectral file.rfl" has 's' at offset 3, so eight characters from there give
      // "spectral"; "Kd xyz 0.1" has 'x' there, so three give "xyz". The expected line is 2
      // because "newmtl c" comes first.
      std::string keyword(form.line, 2), word = std::string(form.line).substr(3, form.line[3] == 's' ? 8 : 3);
      EXPECT_EQ(out, "glmReadMTL(): " + path + ":2: \"" + keyword + " " + word +
                         "\" colours are not supported; the colour is left as it was.\n")
          << form.line;
    } else {
      // Silence is also required for a fourth number, which is dropped, and for a trailing
      // comment.
      EXPECT_EQ(out, "") << form.line;
    }
    glmFreeModel(m);
  }
}

TEST(MtlFile, ColourLinesWithoutANumberOrWithTwoAreErrorsNamingTheirLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"newmtl a\nKd\nKs 1 1 1\n", ":2: \"Kd\" without a number."},
      {"newmtl a\nKa # nothing\n", ":2: \"Ka\" without a number."},
      {"newmtl a\n\nKs 0.5 0.5\n", ":3: \"Ks\" with two numbers; it takes one or three."},
      {"newmtl a\nKd 0.5 red\n", ":2: \"red\" is not a number."},
  };
  TempDir dir;
  for (const auto& c : cases) {
    std::string path = dir.write("bad.mtl", c.first);
    ObjModel* m = static_cast<ObjModel*>(calloc(1, sizeof(ObjModel)));
    m->filePath = strdup(dir.file("m.obj").c_str());
    std::string error;
    EXPECT_EQ(glmTryReadMTL(m, "bad.mtl", &error), 0) << c.first;
    EXPECT_EQ(error, "glmReadMTL() failed: " + path + c.second);
    glmFreeModel(m);
  }
}

TEST(MtlFileDeath, UnopenableLibraryEndsTheProcessWithTheBuiltPath) {
  // In an empty folder: run from the project root, "data/pooltable.mtl" would be the
  // game's own library and open.
  TempDir dir;
  // With a null buffer, glibc allocates the string itself, hence the free() at the end.
  char* previous = getcwd(nullptr, 0);
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  ObjModel* m = static_cast<ObjModel*>(calloc(1, sizeof(ObjModel)));
  m->filePath = strdup("data/pooltable.obj");
  // The statement runs in a child process, so the exit leaves this one alive and its model still
  // has to be freed below. The pattern is a regular expression matched against stderr, which is
  // why parentheses and dots are escaped.
  EXPECT_EXIT(glmReadMTL(m, "pooltable.mtl"), ::testing::ExitedWithCode(1),
              "glmReadMTL\\(\\) failed: can't open material file \"data/pooltable.mtl\"\\.");
  glmFreeModel(m);
  // The working directory belongs to the whole process, so tests that run later would inherit the
  // temporary one.
  ASSERT_EQ(chdir(previous), 0);
  free(previous);
}

TEST(MtlFile, ModelPathWithoutASlashLooksInTheCurrentDirectory) {
  TempDir dir;
  dir.write("here.mtl", "newmtl here\n");
  char* previous = getcwd(nullptr, 0);
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  ObjModel* m = static_cast<ObjModel*>(calloc(1, sizeof(ObjModel)));
  m->filePath = strdup("model.obj");
  std::string error;
  EXPECT_EQ(glmTryReadMTL(m, "here.mtl", &error), 1) << error;
  // The default plus "here": the file was found through the bare name, with no folder in filePath
  // to put before it.
  EXPECT_EQ(m->materialCount, 2u);
  glmFreeModel(m);
  ASSERT_EQ(chdir(previous), 0);
  free(previous);
}

}  // namespace
