// Writing OBJ and MTL files: the exact text of every mode, the warnings, the round
// trip through the readers, and a library name that can't leave the output directory.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "model/model.h"
#include "tests/model/model_builder.h"
#include "tests/support/temp_dir.h"

using zelbar_test::fixture;
using zelbar_test::readFile;
using zelbar_test::TempDir;

namespace {

struct WrittenMode {
  unsigned mode;
  const char* expected;  // fixture holding the whole expected OBJ text
};

// GoogleTest finds this overload by argument-dependent lookup and names a failing case by its mode
// and fixture instead of dumping the struct's bytes.
void PrintTo(const WrittenMode& m, std::ostream* out) { *out << "mode " << m.mode << " " << m.expected; }

class WriteEachMode : public ::testing::TestWithParam<WrittenMode> {};

TEST_P(WriteEachMode, WritesExactlyTheExpectedText) {
  std::string error;
  ObjModel* m = glmTryReadOBJ(fixture("small.obj").c_str(), &error);
  ASSERT_NE(m, nullptr) << error;
  // Without facet normals the flat modes would be cleared with a warning, and the text would not
  // match their fixtures.
  glmMakeFacetNormals(m);
  TempDir dir;
  // Modes that ask for both flat and smooth print a warning; capturing it keeps it out of the test
  // log. The warning texts are checked by WriteWarnings.
  testing::internal::CaptureStdout();
  ASSERT_EQ(glmTryWriteOBJ(m, dir.file("out.obj").c_str(), GetParam().mode, &error), 1) << error;
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(readFile(dir.file("out.obj")), readFile(fixture(GetParam().expected)));
  bool withLibrary = (GetParam().mode & MODEL_MATERIAL) != 0;
  // The library is written beside the OBJ file under the name small.mtl, and only when the mode
  // has MODEL_MATERIAL. Otherwise no such file may appear, which readFile reports as "<missing>".
  EXPECT_EQ(readFile(dir.file("small.mtl")), withLibrary ? readFile(fixture("written/small.mtl")) : "<missing>");
  glmFreeModel(m);
}

// Takes over the stream: it rewinds, because writing left the position at the end and C requires a
// reposition between writing and reading, then reads to the end and closes. Call it once per
// stream; closing a tmpfile also deletes it.
std::string streamText(std::FILE* stream) {
  std::rewind(stream);
  std::string text;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, stream)) > 0) text.append(buffer, n);
  std::fclose(stream);
  return text;
}

// The stream forms write the same text to a stream the caller owns, the library
// only when the caller asks for it, and return what the mode kept.
TEST_P(WriteEachMode, StreamsTakeTheSameText) {
  std::string error;
  ObjModel* m = glmTryReadOBJ(fixture("small.obj").c_str(), &error);
  ASSERT_NE(m, nullptr) << error;
  glmMakeFacetNormals(m);
  std::FILE* obj = std::tmpfile();
  std::FILE* mtl = std::tmpfile();
  ASSERT_TRUE(obj && mtl);
  testing::internal::CaptureStdout();
  unsigned written = glmWriteOBJText(m, obj, GetParam().mode);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(streamText(obj), readFile(fixture(GetParam().expected)));
  EXPECT_EQ(written & MODEL_MATERIAL, GetParam().mode & MODEL_MATERIAL);
  // Flat survives only when smooth was not asked for as well: with both flags set the masked value
  // is not MODEL_FLAT, and the returned mode must have flat cleared.
  EXPECT_EQ((written & MODEL_FLAT) != 0, (GetParam().mode & (MODEL_FLAT | MODEL_SMOOTH)) == MODEL_FLAT);
  // The library goes out through its own call, so its text is the same whatever mode the OBJ text
  // was written in.
  glmWriteMTLText(m, mtl);
  EXPECT_EQ(streamText(mtl), readFile(fixture("written/small.mtl")));
  glmFreeModel(m);
}

// MODEL_COLOR shares its fixture with MODEL_NONE, as colour alone adds nothing to the text. The
// last case sets every flag, so smooth must win over flat and materials over colour.
INSTANTIATE_TEST_SUITE_P(
    Modes, WriteEachMode,
    ::testing::Values(WrittenMode{MODEL_NONE, "written/none.obj"}, WrittenMode{MODEL_COLOR, "written/none.obj"},
                      WrittenMode{MODEL_FLAT, "written/flat.obj"}, WrittenMode{MODEL_SMOOTH, "written/smooth.obj"},
                      WrittenMode{MODEL_TEXTURE, "written/texture.obj"},
                      WrittenMode{MODEL_SMOOTH | MODEL_TEXTURE, "written/smooth_texture.obj"},
                      WrittenMode{MODEL_FLAT | MODEL_TEXTURE, "written/flat_texture.obj"},
                      WrittenMode{MODEL_MATERIAL, "written/material.obj"},
                      WrittenMode{MODEL_FLAT | MODEL_SMOOTH | MODEL_TEXTURE | MODEL_COLOR | MODEL_MATERIAL,
                                  "written/all.obj"}));

struct Warned {
  // The low eight bits are the mode passed to the writer. Bit 0x100 belongs to this test alone and
  // asks for normals to be built first, so it has to be masked off before the call.
  unsigned mode;
  const char* output;
};

void PrintTo(const Warned& w, std::ostream* out) { *out << "mode " << (w.mode & 0xFF) << ((w.mode & 0x100) ? " with normals" : ""); }

class WriteWarnings : public ::testing::TestWithParam<Warned> {};

TEST_P(WriteWarnings, ClearTheFlagsThatCantBeWrittenInOrder) {
  ObjModel* m = zelbar_test::buildModel({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{1, 2, 3}});
  if (GetParam().mode & 0x100) {
    // Facet normals come first, since vertex normals are computed from them.
    glmMakeFacetNormals(m);
    glmVertexNormals(m, 90);
  }
  TempDir dir;
  std::string error;
  testing::internal::CaptureStdout();
  ASSERT_EQ(glmTryWriteOBJ(m, dir.file("w.obj").c_str(), GetParam().mode & 0xFF, &error), 1) << error;
  EXPECT_EQ(testing::internal::GetCapturedStdout(), GetParam().output);
  glmFreeModel(m);
}

// The bare triangle has no normals, texture coordinates or materials, so each flag draws its own
// warning, in this order. No conflict warning follows, because the flags in conflict are already
// cleared by then. With normals present, flat and smooth both pass that check and only their
// conflict is reported.
INSTANTIATE_TEST_SUITE_P(
    Modes, WriteWarnings,
    ::testing::Values(
        Warned{MODEL_NONE, ""},
        Warned{MODEL_FLAT | MODEL_SMOOTH | MODEL_TEXTURE | MODEL_COLOR | MODEL_MATERIAL,
               "glmWriteOBJ() warning: flat normal output requested with no facet normals defined.\n"
               "glmWriteOBJ() warning: smooth normal output requested with no normals defined.\n"
               "glmWriteOBJ() warning: texture coordinate output requested with no texture coordinates defined.\n"
               "glmWriteOBJ() warning: color output requested with no colors (materials) defined.\n"
               "glmWriteOBJ() warning: material output requested with no materials defined.\n"},
        Warned{0x100 | MODEL_FLAT | MODEL_SMOOTH,
               "glmWriteOBJ() warning: flat normal output requested and smooth normal output requested (using "
               "smooth).\n"}));

TEST(WriteMaterials, ColourAndMaterialTogetherWriteOnlyMaterialsWithTheDrawWarning) {
  std::string error;
  ObjModel* m = glmTryReadOBJ(fixture("small.obj").c_str(), &error);
  ASSERT_NE(m, nullptr) << error;
  TempDir dir;
  testing::internal::CaptureStdout();
  ASSERT_EQ(glmTryWriteOBJ(m, dir.file("o.obj").c_str(), MODEL_COLOR | MODEL_MATERIAL, &error), 1);
  // The message names glmDraw() although the writer prints it; the comparison is exact, so
  // changing that prefix breaks this test.
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "glmDraw() warning: color and material output requested outputting only materials.\n");
  EXPECT_EQ(readFile(dir.file("o.obj")), readFile(fixture("written/material.obj")));
  glmFreeModel(m);
}

TEST(WriteMaterials, WithoutALibraryNameUsesAreWrittenButNoLibrary) {
  std::string error;
  ObjModel* m = glmTryReadOBJ(fixture("square.obj").c_str(), &error);
  ASSERT_NE(m, nullptr) << error;
  // The model's strings are released with free, so a replacement has to come from strdup, not from
  // new or a literal.
  free(m->filePath);
  m->filePath = strdup(fixture("square.obj").c_str());
  // Loading the library directly gives the model materials but no library name, so the writer has
  // a "usemtl" to write and nothing to put after "mtllib".
  ASSERT_EQ(glmTryReadMTL(m, "small.mtl", &error), 1) << error;
  TempDir dir;
  ASSERT_EQ(glmTryWriteOBJ(m, dir.file("o.obj").c_str(), MODEL_MATERIAL, &error), 1);
  std::string text = readFile(dir.file("o.obj"));
  EXPECT_EQ(text.find("mtllib"), std::string::npos);
  EXPECT_NE(text.find("g default\nusemtl default\nf 1 2 3\n"), std::string::npos) << text;
  glmFreeModel(m);
}

TEST(WriteRoundTrip, ReadWriteReadKeepsValuesGroupsAndMaterials) {
  std::string error;
  ObjModel* a = glmTryReadOBJ(fixture("round_trip.obj").c_str(), &error);
  ASSERT_NE(a, nullptr) << error;
  TempDir dir;
  std::string path = dir.file("again.obj");
  testing::internal::CaptureStdout();
  ASSERT_EQ(glmTryWriteOBJ(a, path.c_str(), MODEL_SMOOTH | MODEL_TEXTURE | MODEL_MATERIAL, &error), 1) << error;
  testing::internal::GetCapturedStdout();
  ObjModel* b = glmTryReadOBJ(path.c_str(), &error);
  ASSERT_NE(b, nullptr) << error;
  ASSERT_EQ(b->vertexCount, a->vertexCount);
  ASSERT_EQ(b->normalCount, a->normalCount);
  ASSERT_EQ(b->texCoordCount, a->texCoordCount);
  ASSERT_EQ(b->triangleCount, a->triangleCount);
  // memcmp compares bits, so the printed numbers must read back to the very same floats. The + 1
  // takes in the spare entry at index 0.
  EXPECT_EQ(0, memcmp(a->vertexArray, b->vertexArray, sizeof(float) * 3 * (a->vertexCount + 1)));
  EXPECT_EQ(0, memcmp(a->normalArray, b->normalArray, sizeof(float) * 3 * (a->normalCount + 1)));
  EXPECT_EQ(0, memcmp(a->texCoordArray, b->texCoordArray, sizeof(float) * 2 * (a->texCoordCount + 1)));
  // Every group gains a leading blank; the new built-in default stays empty.
  EXPECT_EQ(b->groupCount, a->groupCount + 1);
  // The second read adds its own default material at index 0, and the "default" written into the
  // library follows at index 1, so the count grows by one.
  ASSERT_EQ(b->materialCount, a->materialCount + 1);
  EXPECT_STREQ(b->materialArray[1].name, "default");
  EXPECT_EQ(glmLookupGroup(b, "default")->triangleCount, 0u);
  for (ObjGroup* g = a->groupList; g; g = g->next) {
    ObjGroup* h = glmLookupGroup(b, (" " + std::string(g->name)).c_str());
    ASSERT_NE(h, nullptr) << g->name;
    ASSERT_EQ(h->triangleCount, g->triangleCount) << g->name;
    // The extra material shifts the indices, so the groups' materials are compared by name.
    EXPECT_STREQ(b->materialArray[h->materialIndex].name, a->materialArray[g->materialIndex].name) << g->name;
    for (uint32_t i = 0; i < g->triangleCount; ++i) {
      // Writing by group renumbers the triangles, so they are paired by their place within the
      // group. Their vertex, texture and normal indices must still match, as those arrays keep
      // their order.
      const ObjTriangle& s = a->triangleArray[g->triangleIndices[i]];
      const ObjTriangle& t = b->triangleArray[h->triangleIndices[i]];
      EXPECT_EQ(0, memcmp(s.vertexIndex, t.vertexIndex, sizeof s.vertexIndex));
      EXPECT_EQ(0, memcmp(s.texCoordIndex, t.texCoordIndex, sizeof s.texCoordIndex));
      EXPECT_EQ(0, memcmp(s.normalIndex, t.normalIndex, sizeof s.normalIndex));
    }
  }
  // Written group by group, newest first: " side"'s one triangle comes first now.
  EXPECT_EQ(glmLookupGroup(b, "  side")->triangleIndices[0], 0u);
  glmFreeModel(a);
  glmFreeModel(b);
}

TEST(WriteLibraryName, IsReducedToItsBaseNameInsideTheOutputDirectory) {
  TempDir dir;
  dir.write("x.mtl", "newmtl outside\n");
  // The reader resolves "../../x.mtl" from a/b, where the OBJ file lies, and so reaches x.mtl at
  // the top of the scratch directory. The two materials are the built-in default and "outside".
  dir.write("a/b/m.obj", "mtllib ../../x.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl outside\nf 1 2 3\n");
  std::string error;
  ObjModel* m = glmTryReadOBJ(dir.file("a/b/m.obj").c_str(), &error);
  ASSERT_NE(m, nullptr) << error;
  ASSERT_EQ(m->materialCount, 2u);
  ASSERT_EQ(glmTryWriteOBJ(m, dir.file("out/o.obj").c_str(), MODEL_MATERIAL, &error), 0);  // no out/ yet
  // The writer does not create directories, so the attempt before this returned 0. Writing any
  // file under out/ makes the directory, and the same call then succeeds.
  dir.write("out/keep", "");
  ASSERT_EQ(glmTryWriteOBJ(m, dir.file("out/o.obj").c_str(), MODEL_MATERIAL, &error), 1) << error;
  EXPECT_NE(readFile(dir.file("out/o.obj")).find("\nmtllib x.mtl\n"), std::string::npos);
  EXPECT_NE(readFile(dir.file("out/x.mtl")).find("newmtl outside\n"), std::string::npos);
  // Had the name been used as it was read, the library would have been written to a path outside
  // out/. The unchanged text shows that the source file was not overwritten.
  EXPECT_EQ(readFile(dir.file("x.mtl")), "newmtl outside\n");
  // "/tmp/abs.mtl" is reduced to abs.mtl and lands in out/. The names ".." and "dir/." end in no
  // usable file name, so the write still succeeds but leaves out the library line.
  for (const char* name : {"/tmp/abs.mtl", "..", "dir/."}) {
    free(m->materialLibrary);
    m->materialLibrary = strdup(name);
    ASSERT_EQ(glmTryWriteOBJ(m, dir.file("out/p.obj").c_str(), MODEL_MATERIAL, &error), 1) << error;
    std::string text = readFile(dir.file("out/p.obj"));
    if (std::string(name) == "/tmp/abs.mtl") {
      EXPECT_NE(text.find("\nmtllib abs.mtl\n"), std::string::npos);
      EXPECT_NE(readFile(dir.file("out/abs.mtl")), "<missing>");
    } else {
      EXPECT_EQ(text.find("mtllib"), std::string::npos) << name;
    }
  }
  glmFreeModel(m);
}

TEST(WriteFailure, UnwritablePathIsReportedOrEndsTheProcess) {
  ObjModel* m = zelbar_test::buildModel({{0, 0, 0}}, {});
  std::string error;
  EXPECT_EQ(glmTryWriteOBJ(m, "/no/such/dir/o.obj", MODEL_NONE, &error), 0);
  EXPECT_EQ(error, "glmWriteOBJ() failed: can't open file \"/no/such/dir/o.obj\" to write.");
  // EXPECT_EXIT runs the call in a child process, so the exit with code 1 leaves this process and
  // its model intact for the next check. The pattern is a regular expression matched against
  // stderr, hence the escaped brackets and dots.
  EXPECT_EXIT(glmWriteOBJ(m, "/no/such/dir/o.obj", MODEL_NONE), ::testing::ExitedWithCode(1),
              "glmWriteOBJ\\(\\) failed: can't open file \"/no/such/dir/o.obj\" to write\\.");
  // The second argument is the OBJ path, of which only the directory is used: the message names
  // x.mtl in /no/such/dir.
  EXPECT_EXIT(glmWriteMTL(m, "/no/such/dir/o.obj", "x.mtl"), ::testing::ExitedWithCode(1),
              "glmWriteMTL\\(\\) failed: can't open file \"/no/such/dir/x.mtl\"\\.");
  glmFreeModel(m);
}

}  // namespace
