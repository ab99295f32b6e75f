// Reading OBJ files: counts, fan triangulation, groups, face forms, material lookup,
// and the clear errors for input the format does not allow.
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

// Names of the groups, head of the list first.
std::vector<std::string> groupNames(ObjModel* model) {
  // New groups go in at the head, so the names come out in reverse order of creation, with
  // "default" at the end when it was made first.
  std::vector<std::string> names;
  for (ObjGroup* g = model->groupList; g; g = g->next) names.push_back(g->name);
  return names;
}

// Copies the group's run into a vector, so that a comparison checks length and order together and
// prints both sides on failure.
std::vector<uint32_t> indicesOf(ObjGroup* group) {
  return std::vector<uint32_t>(group->triangleIndices, group->triangleIndices + group->triangleCount);
}

std::vector<uint32_t> corners(const uint32_t* three) { return {three[0], three[1], three[2]}; }

// Reads OBJ text from a scratch file; fails the test when reading fails.
class ReadText : public ::testing::Test {
 protected:
  // The model is kept in model_ for TearDown to free. A second call overwrites that pointer, so a
  // test that reads again must first free the model and set model_ to null. A failed read is a
  // non-fatal failure that returns null, hence the ASSERT_NE in the callers.
  ObjModel* read(const std::string& text) {
    std::string error;
    path_ = dir_.write("m.obj", text);
    model_ = glmTryReadOBJ(path_.c_str(), &error);
    EXPECT_NE(model_, nullptr) << error;
    return model_;
  }
  // Expects the read to fail and returns its message. The model stays out of model_, so it is
  // freed here in case the read succeeds after all. path_ is set first, since expected messages
  // are built from it.
  std::string failure(const std::string& text) {
    std::string error;
    path_ = dir_.write("m.obj", text);
    ObjModel* model = glmTryReadOBJ(path_.c_str(), &error);
    EXPECT_EQ(model, nullptr);
    glmFreeModel(model);
    return error;
  }
  void TearDown() override { glmFreeModel(model_); }

  TempDir dir_;
  std::string path_;
  // Starts as null so that TearDown does not see a stray pointer in tests that use failure()
  // alone.
  ObjModel* model_ = nullptr;
};

TEST_F(ReadText, PositionsOnlyGiveNoTrianglesAndOnlyTheDefaultGroup) {
  ObjModel* m = read("v 1 2 3\nv 4 5 6\n");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->vertexCount, 2u);
  EXPECT_EQ(m->triangleCount, 0u);
  EXPECT_EQ(groupNames(m), std::vector<std::string>{"default"});
  EXPECT_EQ(m->normalArray, nullptr);
  EXPECT_EQ(m->texCoordArray, nullptr);
  EXPECT_EQ(m->facetNormalArray, nullptr);
  EXPECT_EQ(m->materialArray, nullptr);
  // Elements are numbered from 1 as in the file, and entry 0 of each array is not an element. The
  // z of vertex 2 is therefore at 3 * 2 + 2 = 8.
  EXPECT_EQ(m->vertexArray[3 * 2 + 2], 6.0f);
  EXPECT_EQ(std::string(m->filePath), path_);
}

TEST_F(ReadText, FiveVertexFaceBecomesAFanSharingTheFirstVertex) {
  ObjModel* m = read("v 0 0 0\nv 1 0 0\nv 2 1 0\nv 1 2 0\nv 0 1 0\nf 1 2 3 4 5\n");
  ASSERT_NE(m, nullptr);
  // A face of n vertices gives n - 2 triangles, here 5 - 2 = 3, each made of the first vertex and
  // two neighbouring later ones.
  ASSERT_EQ(m->triangleCount, 3u);
  EXPECT_EQ(corners(m->triangleArray[0].vertexIndex), (std::vector<uint32_t>{1, 2, 3}));
  EXPECT_EQ(corners(m->triangleArray[1].vertexIndex), (std::vector<uint32_t>{1, 3, 4}));
  EXPECT_EQ(corners(m->triangleArray[2].vertexIndex), (std::vector<uint32_t>{1, 4, 5}));
  // Triangle numbers in a group count from 0, unlike the vertex numbers in the triangles, which
  // count from 1.
  EXPECT_EQ(indicesOf(m->groupList), (std::vector<uint32_t>{0, 1, 2}));
}

TEST(ReadObj, GroupsFollowFileOrderAcrossStretchesAndTakeTheCurrentMaterial) {
  std::string error;
  ObjModel* m = glmTryReadOBJ(fixture("two_groups.obj").c_str(), &error);
  ASSERT_NE(m, nullptr) << error;
  EXPECT_EQ(m->vertexCount, 5u);
  EXPECT_EQ(m->texCoordCount, 4u);
  EXPECT_EQ(m->normalCount, 1u);
  // One term for each stretch of faces in file order: default, top, side, then top again. The
  // index lists below follow from it: the last stretch has triangles 4 to 6, which join 1 and 2 in
  // " top".
  EXPECT_EQ(m->triangleCount, 1u + 2u + 1u + 3u);
  EXPECT_EQ(m->groupCount, 3u);
  EXPECT_EQ(groupNames(m), (std::vector<std::string>{" side", " top", "default"}));
  ObjGroup* side = glmLookupGroup(m, " side");
  ObjGroup* top = glmLookupGroup(m, " top");
  ObjGroup* def = glmLookupGroup(m, "default");
  ASSERT_TRUE(side && top && def);
  EXPECT_EQ(glmLookupGroup(m, "top"), nullptr);  // the leading blank belongs to the name
  EXPECT_EQ(indicesOf(def), (std::vector<uint32_t>{0}));
  EXPECT_EQ(indicesOf(top), (std::vector<uint32_t>{1, 2, 4, 5, 6}));
  EXPECT_EQ(indicesOf(side), (std::vector<uint32_t>{3}));
  // "usemtl red" before any group line sets default's material; "g top" hands red on;
  // green is used in " side" and handed to " top" by its second group line.
  EXPECT_EQ(def->materialIndex, 1u);
  EXPECT_EQ(side->materialIndex, 2u);
  // A group holds one material for all its triangles, so the second group line replaces the red
  // from the first, for triangles 1 and 2 as well.
  EXPECT_EQ(top->materialIndex, 2u);
  EXPECT_EQ(std::string(m->materialLibrary), "two_groups.mtl");
  glmFreeModel(m);
}

TEST(ReadObj, EachFaceFormFillsTheIndicesItCarries) {
  std::string error;
  ObjModel* m = glmTryReadOBJ(fixture("two_groups.obj").c_str(), &error);
  ASSERT_NE(m, nullptr) << error;
  struct Case {
    uint32_t triangle;
    std::vector<uint32_t> position, texCoord, normal;
  };
  // Zero marks an index the face does not carry, which cannot be mistaken for a real one because
  // those start at 1. The triangle numbers pick one face of each form from the fixture.
  const Case cases[] = {
      {0, {1, 2, 3}, {0, 0, 0}, {0, 0, 0}},  // "%d"
      {2, {1, 3, 4}, {1, 3, 4}, {0, 0, 0}},  // "%d/%d", second triangle of the fan
      {3, {1, 2, 3}, {0, 0, 0}, {1, 1, 1}},  // "%d//%d"
      {6, {1, 4, 5}, {1, 4, 1}, {1, 1, 1}},  // "%d/%d/%d", last triangle of the fan
  };
  for (const Case& c : cases) {
    const ObjTriangle& t = m->triangleArray[c.triangle];
    EXPECT_EQ(corners(t.vertexIndex), c.position) << c.triangle;
    EXPECT_EQ(corners(t.texCoordIndex), c.texCoord) << c.triangle;
    EXPECT_EQ(corners(t.normalIndex), c.normal) << c.triangle;
  }
  glmFreeModel(m);
}

TEST_F(ReadText, NegativeIndicesCountBackFromTheLastElementRead) {
  // A negative index becomes count + 1 + index, with the count taken at the face. With three
  // positions -3 is 3 + 1 - 3 = 1; after the fourth vertex -4 is 1 and -1 is 4. The positive 3 in
  // the same face keeps its meaning.
  ObjModel* m = read("v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvn 0 0 1\nf -3/-1/-1 -2/1/1 -1/-1/-1\nv 5 5 5\nf -4 -1 3\n");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(corners(m->triangleArray[0].vertexIndex), (std::vector<uint32_t>{1, 2, 3}));
  EXPECT_EQ(corners(m->triangleArray[0].texCoordIndex), (std::vector<uint32_t>{1, 1, 1}));
  EXPECT_EQ(corners(m->triangleArray[1].vertexIndex), (std::vector<uint32_t>{1, 4, 3}));
}

TEST_F(ReadText, MaterialNotInTheTableIsReportedAndGivesTheDefault) {
  // Capturing has to begin before the read, because the message is printed while the usemtl line
  // is handled.
  testing::internal::CaptureStdout();
  ObjModel* m = read("usemtl shiny\nv 0 0 0\n");
  std::string out = testing::internal::GetCapturedStdout();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(out, "glmFindMaterial():  can't find material \"shiny\".\n");
  EXPECT_EQ(m->groupList->materialIndex, 0u);
  // Without a library the table stays empty, yet the group still gets index 0. Code that looks a
  // material up must check materialCount before using that index.
  EXPECT_EQ(m->materialCount, 0u);
}

TEST_F(ReadText, LibraryLineWithTwoWordsReadsTheSecondAndAnyMWordIsALibraryLine) {
  dir_.write("b.mtl", "newmtl from_b\n");
  // a.mtl is not written to the folder, so a read that tried to open it would fail; success shows
  // that the second word alone was used.
  ObjModel* m = read("mtllib a.mtl b.mtl\nv 0 0 0\n");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(std::string(m->materialLibrary), "b.mtl");
  // Entry 0 is the default material, so a library with one material gives a count of 2 and its
  // material has index 1.
  ASSERT_EQ(m->materialCount, 2u);
  EXPECT_EQ(std::string(m->materialArray[1].name), "from_b");
  // read() is about to overwrite model_, so the first model is freed here. Clearing the pointer
  // keeps TearDown from freeing it a second time if the next read fails before storing another.
  glmFreeModel(m);
  model_ = nullptr;
  dir_.write("c.mtl", "newmtl c1\nnewmtl c2\n");
  m = read("mumble c.mtl\n");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(std::string(m->materialLibrary), "c.mtl");
  EXPECT_EQ(m->materialCount, 3u);
}

TEST_F(ReadText, ExtraNumbersOnAVertexLineAreSkipped) {
  ObjModel* m = read("v 1 2 3 4\nvt 0.5 0.25 0.125\nv 5 6 7\n");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->vertexCount, 2u);
  // Had the fourth number been taken as the start of another vertex, the x of vertex 2 would not
  // be 5. The texture line likewise must leave v at 0.25 and not pick up 0.125.
  EXPECT_EQ(m->vertexArray[3 * 2 + 0], 5.0f);
  EXPECT_EQ(m->texCoordArray[2 * 1 + 1], 0.25f);
}

// Each legal texture coordinate line and the (u, v) it stores.
struct TexCoordForm {
  const char* line;
  float u, v;
};

TEST_F(ReadText, TextureCoordinatesTakeOneToThreeNumbers) {
  const TexCoordForm forms[] = {
      {"vt 0.5\n", 0.5f, 0.0f},                // v defaults to 0
      {"vt 0.5 0.25\n", 0.5f, 0.25f},
      {"vt 0.5 0.25 0.125\n", 0.5f, 0.25f},    // w is read and dropped
      {"vt 0.5 0.25 0.125 9\n", 0.5f, 0.25f},  // numbers past three are skipped
      {"vt -1e-2\t2\r\n", -0.01f, 2.0f},
      {"vt 0.75 # u only\n", 0.75f, 0.0f},
      {"vt 0.5", 0.5f, 0.0f},                   // the file ends after u
  };
  for (const TexCoordForm& form : forms) {
    // The line under test comes second, after "vt 9 9". A v that is not set to its default but
    // left over from the line before would show as 9 instead of 0.
    ObjModel* m = read(std::string("v 0 0 0\nvt 9 9\n") + form.line);
    ASSERT_NE(m, nullptr) << form.line;
    ASSERT_EQ(m->texCoordCount, 2u) << form.line;
    EXPECT_EQ(m->texCoordArray[2 * 2 + 0], form.u) << form.line;
    EXPECT_EQ(m->texCoordArray[2 * 2 + 1], form.v) << form.line;
    // The entry before must still hold its 9, which shows that the tested line wrote to its own
    // entry.
    EXPECT_EQ(m->texCoordArray[2 * 1 + 1], 9.0f) << form.line;
    glmFreeModel(m);
    model_ = nullptr;
  }
}

TEST_F(ReadText, CarriageReturnInsideANameStaysInIt) {
  dir_.write("cr.mtl", "newmtl plain\nnewmtl a\rb\r\nKd 1 0 0\n");
  testing::internal::CaptureStdout();
  // The two group lines name the same group, once ending in CR LF and once in LF, so the trailing
  // carriage return must go for them to match. The last name is followed by a carriage return and
  // the end of the file.
  ObjModel* m = read("mtllib cr.mtl\r\nv 0 0 0\ng a\rb\r\nusemtl a\rb\r\nf 1 1 1\ng a\rb\nf 1 1 1\ng last\r");
  std::string out = testing::internal::GetCapturedStdout();
  ASSERT_NE(m, nullptr);
  // A material that is not found would be reported on standard output, so silence shows that the
  // usemtl name matched the library's name, inner carriage return included.
  EXPECT_EQ(out, "");
  ASSERT_EQ(m->materialCount, 3u);
  EXPECT_STREQ(m->materialArray[2].name, "a\rb");
  // Only the carriage return right before the line end (or the file's end) goes.
  EXPECT_EQ(groupNames(m), (std::vector<std::string>{" last", " a\rb", "default"}));
  ObjGroup* ab = glmLookupGroup(m, " a\rb");
  ASSERT_NE(ab, nullptr);
  // Index 2 comes after the default at 0 and "plain" at 1.
  EXPECT_EQ(ab->materialIndex, 2u);
  EXPECT_EQ(indicesOf(ab), (std::vector<uint32_t>{0, 1}));
}

TEST_F(ReadText, ManyGroupsKeepListOrderAndFirstSeenRuns) {
  // Group names that come back again and again, and some that share a prefix.
  std::string text = "v 0 0 0\n";
  const int kGroups = 300;
  std::vector<std::vector<uint32_t>> expected(kGroups);
  uint32_t triangle = 0;
  for (int round = 0; round < 3; ++round) {
    for (int g = 0; g < kGroups; ++g) {
      // 7 and 300 share no factor, so each round visits every name once but in a scattered order:
      // g = 0, 1, 2 give part0, part7, part14, and g = 43 wraps to part1. The round number shifts
      // the order, so names return at different distances.
      int name = (g * 7 + round) % kGroups;
      text += "g part" + std::to_string(name) + "\nf 1 1 1\n";
      // One face per group line means the running number is the triangle's index, and each group
      // ends up with three of them in rising order.
      expected[name].push_back(triangle++);
    }
  }
  ObjModel* m = read(text);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->groupCount, uint32_t(kGroups + 1));
  std::vector<std::string> names = groupNames(m);
  ASSERT_EQ(names.size(), size_t(kGroups + 1));
  // The default group is there before the file's own groups, so it stays at the tail of the list.
  EXPECT_EQ(names.back(), "default");
  // Newest first: the first round created them in the order g * 7 % kGroups.
  for (int g = 0; g < kGroups; ++g) EXPECT_EQ(names[kGroups - 1 - g], " part" + std::to_string(g * 7 % kGroups));
  for (int g = 0; g < kGroups; ++g) {
    // Names such as part1, part10 and part100 are prefixes of one another, so a lookup that
    // compared less than the whole name could return the wrong group.
    ObjGroup* group = glmLookupGroup(m, (" part" + std::to_string(g)).c_str());
    ASSERT_NE(group, nullptr) << g;
    EXPECT_EQ(indicesOf(group), expected[g]) << g;
  }
}

TEST_F(ReadText, MaterialUsesFindTheEarliestOfManyMaterials) {
  std::string library;
  // The names wrap after 400, so m0 to m99 appear twice, the second time 400 entries later.
  for (int i = 0; i < 500; ++i) library += "newmtl m" + std::to_string(i % 400) + "\n";
  dir_.write("many.mtl", library);
  std::string text = "mtllib many.mtl\nv 0 0 0\n";
  // Steps of 37 pick eleven names. Of these m0, m37 and m74 have a duplicate and must resolve to
  // the earlier entry; the others are unique.
  for (int i = 0; i < 400; i += 37) text += "g g" + std::to_string(i) + "\nusemtl m" + std::to_string(i) + "\n";
  ObjModel* m = read(text);
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->materialCount, 501u);
  for (int i = 0; i < 400; i += 37) {
    ObjGroup* group = glmLookupGroup(m, (" g" + std::to_string(i)).c_str());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->materialIndex, uint32_t(i + 1)) << i;  // not the duplicate at i + 401
  }
}

TEST(ReadObj, FacesNamingNormalsOfAFileWithoutAnyLoadWithoutThemAndWarnOnce) {
  struct Case {
    const char* fixture;
    uint32_t triangles;
    uint32_t texCoords;
    const char* warningLine;
  };
  // The last member is the number of the first line that refers to a missing normal, kept as text
  // because it is pasted into the expected message.
  const Case cases[] = {{"torus_without_normals.obj", 24, 12, "28"}, {"squares_commented_normals.obj", 4, 0, "12"}};
  for (const Case& c : cases) {
    std::string path = fixture(c.fixture), error;
    testing::internal::CaptureStdout();
    ObjModel* m = glmTryReadOBJ(path.c_str(), &error);
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_NE(m, nullptr) << error;
    // The whole output is compared, so a second warning from a later face of the same file would
    // fail the test.
    EXPECT_EQ(out, "glmReadOBJ(): " + path + ":" + c.warningLine +
                       ": faces refer to normals but the file has none; they are read without them.\n");
    EXPECT_EQ(m->triangleCount, c.triangles);
    EXPECT_EQ(m->normalCount, 0u);
    EXPECT_EQ(m->normalArray, nullptr);
    EXPECT_EQ(m->texCoordCount, c.texCoords);
    for (uint32_t t = 0; t < m->triangleCount; ++t) {
      EXPECT_EQ(corners(m->triangleArray[t].normalIndex), (std::vector<uint32_t>{0, 0, 0})) << t;
      if (c.texCoords) {
        // These faces use the same number for position and texture coordinate, so equal corners
        // show that dropping the normal did not shift the other two indices.
        EXPECT_EQ(corners(m->triangleArray[t].texCoordIndex), corners(m->triangleArray[t].vertexIndex));
      }
    }
    glmFreeModel(m);
  }
}

TEST_F(ReadText, FacesNamingTextureCoordinatesAndNormalsOfAFileWithoutAnyWarnForEachKind) {
  testing::internal::CaptureStdout();
  ObjModel* m = read("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nf 1/1/1 2/2/2 3/3/3\nf 1/-1/-5 2/2/2 3/3/3\n");
  std::string out = testing::internal::GetCapturedStdout();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(out, "glmReadOBJ(): " + path_ + ":5: faces refer to normals but the file has none; they are read without them.\n"
                 "glmReadOBJ(): " + path_ + ":5: faces refer to texture coordinates but the file has none; they are read without them.\n");
  ASSERT_EQ(m->triangleCount, 3u);
  EXPECT_EQ(corners(m->triangleArray[2].vertexIndex), (std::vector<uint32_t>{1, 2, 3}));
  EXPECT_EQ(corners(m->triangleArray[2].texCoordIndex), (std::vector<uint32_t>{0, 0, 0}));
}

// Lines of numbers read one way where enough of the file follows them and another
// near its end; both must give the same values and the same errors. Each line is read
// once followed by a long comment and once as the end of the file.
TEST_F(ReadText, NumberLinesReadTheSameWithMuchOrLittleOfTheFileBehindThem) {
  // The list mixes plain decimals with forms a quick number reader may have to pass on: exponents,
  // a plus sign, a missing digit before or after the point, many digits, tabs, line ends between
  // numbers, and trailing letters that make the number invalid.
  const char* lines[] = {"v -41.440000 -41.440000 -1.239198\n",
                         "vn 0.278062 -0.189596 0.941666\n",
                         "vt 0.004464 0.000000\n",
                         "vt 0.004464 0.000000\r\n",
                         "vt 0.5 0.25\r0.125\n",
                         "vt 0.5 0.25 0.125\n",
                         "vt 0.5 0.25 \n",
                         "vt 0.75 # u only\n",
                         "vt 0.5\n",
                         "v 1 2 3 4\n",
                         "v 12345678 -0.0 .5\n",
                         "v 1. -.25 99999999\n",
                         "v 123456789 1.5e3 +2\n",
                         "v 0.1234567 1234.5678 -0.00000001\n",
                         "v -130.980000 -130.980000 0.518645\n",
                         "v 0.5 123.456789 1234567.1234567\n",
                         "v 1.234567890 -12.345678901 123.456789012\n",
                         "vn 1.234567890123456 16777217.0 -0.00000000000001\n",
                         "v 1 2\n3\n",
                         "v 1  2\t3\n",
                         "vn 0 0 1\r\n",
                         "v 1.5 2.5 3.5x\n",
                         "v 1.5 2.5x 3.5\n",
                         "vn 1.5 -.x 0\n",
                         "vt 0.5 half\n",
                         "vt 0.5 0.25 0.125x\n"};
  // The comment adds bytes after the line without adding any element, so the two models can be
  // compared as they are.
  const std::string comment = "# " + std::string(60, '-') + "\n";
  for (const char* line : lines) {
    std::vector<std::vector<uint32_t>> results;
    std::vector<std::string> errors;
    for (const std::string& text : {std::string("v 9 9 9\n") + line + comment, std::string("v 9 9 9\n") + line}) {
      std::string error;
      path_ = dir_.write("m.obj", text);
      ObjModel* m = glmTryReadOBJ(path_.c_str(), &error);
      // Keeps what follows the path and its colon, which is the line number and the message. For a
      // successful read the error is empty: the search finds nothing, adding 1 to npos wraps to 0,
      // and the result is the empty string.
      errors.push_back(error.substr(error.find(':', error.find(path_) + path_.size()) + 1));
      std::vector<uint32_t> bits;
      if (m) {
        // Collects the count and then the bit pattern of each number, so that -0.0 and 0.0, or
        // floats one step apart, count as different. It starts at i = size to pass over entry 0,
        // which is not an element.
        auto add = [&bits](const float* values, uint32_t count, size_t size) {
          bits.push_back(count);
          if (count == 0) return;  // no array at all
          for (size_t i = size; i < size * (count + 1); ++i) {
            uint32_t b;
            std::memcpy(&b, &values[i], sizeof b);
            bits.push_back(b);
          }
        };
        add(m->vertexArray, m->vertexCount, 3);
        add(m->normalArray, m->normalCount, 3);
        add(m->texCoordArray, m->texCoordCount, 2);
      }
      // A failed read leaves an empty list, whereas a successful one holds at least its three
      // counts. If just one of the two texts is accepted, the comparison below therefore fails.
      results.push_back(bits);
      glmFreeModel(m);
    }
    EXPECT_EQ(results[0], results[1]) << line;
    EXPECT_EQ(errors[0], errors[1]) << line;
  }
}

// Decimals of nine to fifteen digits, with the rest of the file behind them, give the
// floats strtof gives for their text.
TEST_F(ReadText, LongDecimalsGiveStrtofsFloats) {
  // Some values sit at or near a rounding limit of float. 16777217 is 2^24 + 1, halfway between
  // two floats, and 1.00000005960464 lies just under halfway between 1 and the next float, so
  // sloppy digit handling changes the last bit.
  const std::vector<std::vector<std::string>> lines = {{"1.234567890", "-12.345678901", "123.456789012"},
                                                       {"-130.980000", "0.518645", "1234567.1234567"},
                                                       {"0.00000000000001", "9999999.99999999", "16777217.0"},
                                                       {"-0.123456789012", "12345.678901234", "1.00000005960464"}};
  for (const char* keyword : {"v", "vn"}) {
    // This line takes entry 1, so the first line of the table lands in entry 2; hence the line + 2
    // in the index below.
    std::string text = std::string(keyword) + " 0 0 0\n";
    for (const auto& numbers : lines) {
      text += std::string(keyword) + " " + numbers[0] + " " + numbers[1] + " " + numbers[2] + "\n";
    }
    // The comment at the end leaves enough text behind the last number line that it is not read as
    // one near the end of the file.
    ObjModel* m = read(text + "# " + std::string(60, '-') + "\n");
    ASSERT_NE(m, nullptr) << text;
    const float* values = std::string(keyword) == "v" ? m->vertexArray : m->normalArray;
    for (size_t line = 0; line < lines.size(); ++line) {
      for (size_t i = 0; i < 3; ++i) {
        float expected = std::strtof(lines[line][i].c_str(), nullptr);
        uint32_t want, got;
        std::memcpy(&want, &expected, sizeof want);
        std::memcpy(&got, &values[3 * (line + 2) + i], sizeof got);
        EXPECT_EQ(got, want) << keyword << " " << lines[line][i];
      }
    }
    glmFreeModel(m);
    model_ = nullptr;
  }
}

TEST_F(ReadText, NumbersOfAVertexMayRunOntoTheNextLine) {
  // The second vertex line shows that reading resumes properly after the 3 that was taken from the
  // next line.
  ObjModel* m = read("v 1 2\n3\nv 4 5 6\n");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->vertexCount, 2u);
  EXPECT_EQ(m->vertexArray[3 * 1 + 2], 3.0f);
  EXPECT_EQ(m->vertexArray[3 * 2 + 0], 4.0f);
}

// Long runs of simple lines are counted by the quick count of plain lines; every line
// it does not take must hand over to the statement-by-statement count at its start.
TEST_F(ReadText, LinesOfEveryShapeAmongLongRunsCountAsStatements) {
  // The faces use absolute indices, so the block is valid wherever it is repeated; each copy adds
  // three positions, a normal, a texture coordinate and a triangle.
  const std::string run = "v 0 0 0\nv 1 0 0\nv 1 1 0\nvn 0 0 1\nvt 0 0\nf 1/1/1 2/1/1 3/1/1\n";
  // 36 corners on one line, which make a fan of 36 - 2 = 34 triangles.
  const std::string longFace = "f 1 2 3 1 2 3 1 2 3 1 2 3 1 2 3 1 2 3 1 2 3 1 2 3 1 2 3 1 2 3 1 2 3 1 2 3\n";
  ObjModel* m = read(run + run + "f 1 2\n 3 1\n" + run + "vn\t0 0 1\r\nf 4 5 6 4\r\n" + run + longFace + run +
                     "f -1 -2 -3\n" + run + "f 1/1/1 2/1/1\n3/1/1\n" + run + run);
  ASSERT_NE(m, nullptr);
  // Eight copies of the run give 8 * 3 = 24 positions, 8 texture coordinates and 8 normals; the
  // separate line with a tab and CR LF adds the ninth normal.
  EXPECT_EQ(m->vertexCount, 24u);
  EXPECT_EQ(m->normalCount, 9u);
  EXPECT_EQ(m->texCoordCount, 8u);
  // 8 run faces, 2 + 2 from the faces that go on over a line end or end in CR LF,
  // 34 from the long face, 1 from the signed one, 1 from the face that ends on "3/1/1".
  ASSERT_EQ(m->triangleCount, 8u + 2 + 2 + 34 + 1 + 1);
  // Triangles 0 and 1 belong to the two leading runs, so 2 and 3 are the fan of "1 2 3 1", the
  // face split over two lines. The next run has triangle 4, and 5 and 6 come from "4 5 6 4".
  EXPECT_EQ(corners(m->triangleArray[2].vertexIndex), (std::vector<uint32_t>{1, 2, 3}));
  EXPECT_EQ(corners(m->triangleArray[3].vertexIndex), (std::vector<uint32_t>{1, 3, 1}));
  EXPECT_EQ(corners(m->triangleArray[6].vertexIndex), (std::vector<uint32_t>{4, 6, 4}));
  EXPECT_EQ(corners(m->triangleArray[6].normalIndex), (std::vector<uint32_t>{0, 0, 0}));
}

// Statements whose keyword sits at a line start after a line feed are told apart by
// their first bytes; every other way to write them goes through the token search and
// must read the same.
TEST_F(ReadText, StatementsReadAlikeHoweverBlanksAndLineEndsSurroundTheirKeywords) {
  // Each variant below must spell these same elements, three positions, a normal, a texture
  // coordinate and a face, so that counts and indices match once it stands among the copies.
  const std::string plain = "v 1 2 3\nv 4 5 6\nv 7 8 9\nvn 0 0 1\nvt 0.5 0.25\nf 1/1/1 2/1/1 3/1/1\n";
  struct Variant {
    // Added to the failure messages to tell which spelling went wrong.
    const char* what;
    std::string text;
  };
  const Variant variants[] = {
      {"blank lines and indents", "\n\nv 1 2 3\n  v 4 5 6\n\tv 7 8 9\n\n vn 0 0 1\n\n\nvt 0.5 0.25\n   f 1/1/1 2/1/1 3/1/1\n"},
      {"carriage returns", "v 1 2 3\r\nv 4 5 6\r\nv 7 8 9\r\nvn 0 0 1\r\nvt 0.5 0.25\r\nf 1/1/1 2/1/1 3/1/1\r\n"},
      {"tabs after keywords", "v\t1 2 3\nv\t4 5 6\nv 7 8 9\nvn\t0 0 1\nvt\t0.5 0.25\nf\t1/1/1 2/1/1 3/1/1\n"},
      {"longer keywords of the same kind", "v 1 2 3\nv 4 5 6\nv 7 8 9\nvnx 0 0 1\nvtx 0.5 0.25\nfa 1/1/1 2/1/1 3/1/1\n"},
      {"two spaces before the first number", "v  1 2 3\nv 4 5 6\nv 7 8 9\nvn  0 0 1\nvt  0.5 0.25\nf  1/1/1 2/1/1 3/1/1\n"},
      {"numbers running on over line ends", "v 1 2 3\nv 4 5 6\nv 7 8\n9\nvn 0 0\n1\nvt 0.5 0.25\nf 1/1/1 2/1/1\n3/1/1\n"},
      {"no line feed at the end", "v 1 2 3\nv 4 5 6\nv 7 8 9\nvn 0 0 1\nvt 0.5 0.25\nf 1/1/1 2/1/1 3/1/1"},
  };
  // Gathers all floats and the indices of every triangle so that two models compare with one ==.
  // The end is count + 1 entries because the elements are numbered from 1.
  auto snapshot = [](ObjModel* m) {
    std::vector<float> values(m->vertexArray, m->vertexArray + 3 * (m->vertexCount + 1));
    values.insert(values.end(), m->normalArray, m->normalArray + 3 * (m->normalCount + 1));
    values.insert(values.end(), m->texCoordArray, m->texCoordArray + 2 * (m->texCoordCount + 1));
    std::vector<uint32_t> indices;
    for (uint32_t i = 0; i < m->triangleCount; ++i) {
      const ObjTriangle& t = m->triangleArray[i];
      for (int k = 0; k < 3; ++k) indices.insert(indices.end(), {t.vertexIndex[k], t.texCoordIndex[k], t.normalIndex[k]});
    }
    return std::make_pair(values, indices);
  };
  // Long enough before and after for every quick path to take part; a variant that
  // does not end in a line feed ends the file.
  const std::string around = plain + plain + plain;
  // Seven copies in total. A variant replaces the middle one, or the last one if it must end the
  // file, so each compared text also holds seven blocks.
  ObjModel* expected = read(around + plain + around);
  ASSERT_NE(expected, nullptr);
  const auto want = snapshot(expected);
  for (const Variant& v : variants) {
    std::string error;
    std::string path =
        dir_.write("variant.obj", v.text.back() == '\n' ? around + v.text + around : around + around + v.text);
    // Reads without the fixture's read(), because model_ still owns the expected model and
    // TearDown has to free it. Each variant's model is freed in the loop.
    ObjModel* m = glmTryReadOBJ(path.c_str(), &error);
    ASSERT_NE(m, nullptr) << v.what << ": " << error;
    EXPECT_EQ(snapshot(m), want) << v.what;
    glmFreeModel(m);
  }
}

// Every triangle as "position/texture/normal" corners, triangles apart by ", ".
std::string triangleText(const ObjModel* m) {
  std::string text;
  for (uint32_t t = 0; t < m->triangleCount; ++t) {
    const ObjTriangle& triangle = m->triangleArray[t];
    text += t ? ", " : "";
    for (int k = 0; k < 3; ++k) {
      text += (k ? " " : "") + std::to_string(triangle.vertexIndex[k]) + "/" +
              std::to_string(triangle.texCoordIndex[k]) + "/" + std::to_string(triangle.normalIndex[k]);
    }
  }
  return text;
}

// Face vertices with room after them are read in one step each, those near the end
// of the text with a check per number; both read every face alike, whether the face
// stands alone, follows another one or has something unusual about it.
TEST_F(ReadText, FacesReadAlikeNearAndFarFromTheEndOfTheFile) {
  // Five positions, three texture coordinates and two normals. The face "-5/-3/-2 2/+2/1
  // 003/00000003/2" therefore starts at 5 + 1 - 5 = 1, 3 + 1 - 3 = 1 and 2 + 1 - 2 = 1, and signs
  // and leading zeros do not change the other corners.
  const std::string elements =
      "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 2 2 0\nvt 0 0\nvt 1 0\nvt 1 1\nvn 0 0 1\nvn 0 1 0\n";
  // Over a hundred characters of comment keep the last face well away from the end of the text
  // without adding a statement.
  const std::string room = "# " + std::string(100, '-') + "\n";
  struct Case {
    const char* faces;
    const char* triangles;
  };
  const Case cases[] = {
      {"f 1/1/1 2/2/1 3/3/2\nf 1/1/1 3/3/2 4/1/1\n", "1/1/1 2/2/1 3/3/2, 1/1/1 3/3/2 4/1/1"},
      {"f 1/1/1 2/2/1 3/3/2 4/1/1 5/2/2\n", "1/1/1 2/2/1 3/3/2, 1/1/1 3/3/2 4/1/1, 1/1/1 4/1/1 5/2/2"},
      {"f 1 2 3\nf 1/1 2/2 3/3\nf 1//1 2//2 3//1\nf 4/1/1 5/2/2 3/3/2\n",
       "1/0/0 2/0/0 3/0/0, 1/1/0 2/2/0 3/3/0, 1/0/1 2/0/2 3/0/1, 4/1/1 5/2/2 3/3/2"},
      {"f 1/1/1 2/2/1\n3/3/2 4/1/1\n", "1/1/1 2/2/1 3/3/2, 1/1/1 3/3/2 4/1/1"},
      {"f 1/1/1 2/2/1 3/3/2 # a note\nf 2/2/2 3/3/2 4/1/1\n", "1/1/1 2/2/1 3/3/2, 2/2/2 3/3/2 4/1/1"},
      {"f 1/1/1 2/2/1 3/3/2  \nf 2/2/2 3/3/2 4/1/1 \n# a note\n", "1/1/1 2/2/1 3/3/2, 2/2/2 3/3/2 4/1/1"},
      {"f 1/1/1 2/2/1 3/3/2 \n 4/1/1\n", "1/1/1 2/2/1 3/3/2, 1/1/1 3/3/2 4/1/1"},
      {"f -5/-3/-2 2/+2/1 003/00000003/2\n", "1/1/1 2/2/1 3/3/2"},
      {"f 000000001/1/1 2/000000002/1 3/3/00000000002\n", "1/1/1 2/2/1 3/3/2"},
      {"f\t1/1/1  2/2/1 3/3/2 \r\nf 1/1/1 3/3/2 4/1/1\r\n", "1/1/1 2/2/1 3/3/2, 1/1/1 3/3/2 4/1/1"},
      {"f 1/1/1 2/2/1 3/3/2\ng side\nf 1/1/1 3/3/2 4/1/1\n\nf 5/1/1 4/2/2 3/3/2\n",
       "1/1/1 2/2/1 3/3/2, 1/1/1 3/3/2 4/1/1, 5/1/1 4/2/2 3/3/2"},
      {"f 1//2 2//1 3//2\nf 1/1/1 3/3/2 4/1/1\nf 4 3 2 1\n",
       "1/0/2 2/0/1 3/0/2, 1/1/1 3/3/2 4/1/1, 4/0/0 3/0/0 2/0/0, 4/0/0 2/0/0 1/0/0"},
  };
  for (const Case& c : cases) {
    // With nothing added, the last corners lie at the very end of the text; with the comment,
    // there is room behind them. Both must give the same triangles.
    for (const std::string& after : {std::string(), room}) {
      ObjModel* m = read(elements + c.faces + after);
      ASSERT_NE(m, nullptr) << c.faces;
      EXPECT_EQ(triangleText(m), c.triangles) << c.faces << (after.empty() ? "near the end" : "far from the end");
      glmFreeModel(m);
      model_ = nullptr;
    }
  }
}

// The first fault of a face is reported alike wherever the face stands, also when it
// is found after corners of the face were read in one step each.
TEST_F(ReadText, FaultyFacesFailAlikeNearAndFarFromTheEndOfTheFile) {
  const std::string v = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n", vt = "vt 0 0\nvt 1 0\n", vn = "vn 0 0 1\n";
  const std::string elements = v + vt + vn;
  const std::string room = "# " + std::string(100, '-') + "\n";
  // Names all three kinds from its first corner. The position is checked first, so with nothing
  // read yet the error is about position 1.
  const std::string face = "f 1/1/1 2/2/1 3/1/1 4/2/1\n";
  struct Case {
    std::string text;
    const char* expected;  // after "<path>:"
  };
  // A kind that appears later in the file is an error here, unlike one absent from the whole file,
  // which gives a warning. The reader must therefore know the totals of the file as well as the
  // counts so far.
  const Case cases[] = {
      {elements + "f 1/1/1 2/2/1 3/1/1 5/1/1\n", "8: face refers to position 5 but 4 positions are read so far."},
      {elements + "f 1/1/1 2/2/1 3/3/1\n",
       "8: face refers to texture coordinate 3 but 2 texture coordinates are read so far."},
      {elements + "f 1/1/1 2/2/1 3/1/1\nf 1/1/1 2/2/0 3/1/1\n", "9: face refers to normal 0 but 1 normal is read so far."},
      {elements + "f 1/1/1 2/2/1 3/1/1\nf 1/1/1 2/2 3/1/1\n",
       "9: face vertex \"2/2\" does not match the form of the face's first vertex."},
      {elements + "f 1/1/1 2/2/1 3/1/1x\n",
       "8: face vertex \"3/1/1x\" does not match the form of the face's first vertex."},
      {elements + "f 1/1/1 2/2/1 3/1/1 4/1/1 99999999/1/1\n",
       "8: face refers to position 99999999 but 4 positions are read so far."},
      // Faces before any element of a kind they refer to, though some come later.
      {face + elements, "1: face refers to position 1 but 0 positions are read so far."},
      {v + vn + face + vt, "6: face refers to texture coordinate 1 but 0 texture coordinates are read so far."},
      {v + vt + face + vn, "7: face refers to normal 1 but 0 normals are read so far."},
  };
  for (const Case& c : cases) {
    for (const std::string& after : {std::string(), room}) {
      std::string error = failure(c.text + after);
      // The complete message is compared, so the first bad corner, the count so far and the choice
      // of singular or plural must agree in both places.
      EXPECT_EQ(error, "glmReadOBJ() failed: " + path_ + ":" + c.expected)
          << c.text << (after.empty() ? "near the end" : "far from the end");
    }
  }
}

TEST(ReadObj, CarriageReturnsNeverEndUpInNames) {
  std::string error;
  ObjModel* m = glmTryReadOBJ(fixture("crlf.obj").c_str(), &error);
  ASSERT_NE(m, nullptr) << error;
  // The library had to be opened under this name for the read to succeed, and a carriage return
  // left on it would name another file.
  EXPECT_EQ(std::string(m->materialLibrary), "two_groups.mtl");
  EXPECT_EQ(groupNames(m), (std::vector<std::string>{" top", "default"}));
  EXPECT_EQ(m->groupList->materialIndex, 1u);
  EXPECT_EQ(m->triangleCount, 1u);
  glmFreeModel(m);
}

TEST(ReadObj, LastLineWithoutALineEndKeepsItsLastCharacter) {
  std::string error;
  ObjModel* m = glmTryReadOBJ(fixture("no_final_newline.obj").c_str(), &error);
  ASSERT_NE(m, nullptr) << error;
  // Dropping the last byte as if it were a line end would turn the name into " las".
  EXPECT_EQ(groupNames(m), (std::vector<std::string>{" last", "default"}));
  glmFreeModel(m);
}

TEST(ReadObj, EmptyFileGivesAnEmptyModel) {
  std::string error;
  ObjModel* m = glmTryReadOBJ(fixture("empty.obj").c_str(), &error);
  ASSERT_NE(m, nullptr) << error;
  EXPECT_EQ(m->vertexCount, 0u);
  EXPECT_EQ(m->triangleCount, 0u);
  EXPECT_EQ(m->groupCount, 1u);
  // Even with no vertices the array exists, as it does when vertices follow; the normal and
  // texture arrays, by contrast, are null when empty.
  ASSERT_NE(m->vertexArray, nullptr);
  glmFreeModel(m);
}

TEST_F(ReadText, LongTokensAndNamesAreReadWhole) {
  std::string longName(300, 'n');
  // The digits stand for 10^-201 and the exponent multiplies by 10^200, so the value is 0.1.
  // Cutting the token short would lose the exponent and give 0.
  std::string longNumber = "0." + std::string(200, '0') + "1e200";
  // The words after the thousand x's look like a face; they would be read as one if a long comment
  // were taken in pieces and its rest treated as a fresh line.
  ObjModel* m = read("# " + std::string(1000, 'x') + " f 1 2 3\ng " + longName + "\nv " + longNumber + " 0 0\n");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(std::string(m->groupList->name), " " + longName);
  EXPECT_EQ(m->triangleCount, 0u);  // the face words were part of the comment
  EXPECT_FLOAT_EQ(m->vertexArray[3], 1e-1f);
}

// Each bad file, and what its one-line error must say.
struct BadInput {
  const char* text;
  const char* expected;  // after "glmReadOBJ() failed: <path>:"
};

// Shown in test names: the expected message, without the file name.
void PrintTo(const BadInput& input, std::ostream* out) { *out << "\"line " << input.expected << "\""; }

// Joins the scratch-file helpers with GoogleTest's parameters, so that each bad text runs through
// both tests below.
class RejectText : public ReadText, public ::testing::WithParamInterface<BadInput> {};

TEST_P(RejectText, WithAClearErrorNamingFileAndLine) {
  std::string error = failure(GetParam().text);
  EXPECT_EQ(error, "glmReadOBJ() failed: " + path_ + ":" + GetParam().expected);
}

// Text from memory (a pipe, standard input) fails as the same text in a file, under
// the name it is given.
TEST_P(RejectText, FromMemoryWithTheSameErrorUnderItsName) {
  std::string text = GetParam().text;
  std::string error;
  // The text comes with its size and under a name that is no file, so the name in the error has to
  // come from the first argument.
  ObjModel* model = glmTryReadOBJText("(standard input)", text.data(), text.size(), &error);
  EXPECT_EQ(model, nullptr);
  glmFreeModel(model);
  EXPECT_EQ(error, std::string("glmReadOBJ() failed: (standard input):") + GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    BadFiles, RejectText,
    ::testing::Values(
        BadInput{"v 0 0 0\nv 1 0 0\nf 0 1 2\n", "3: face refers to position 0 but 2 positions are read so far."},
        BadInput{"v 0 0 0\nv 1 0 0\nv 1 1 0\n\nf 1 2 4\nv 2 2 2\n",
                 "5: face refers to position 4 but 3 positions are read so far."},
        BadInput{"v 0 0 0\nf -2 1 1\n", "2: face refers to position -2 but 1 position is read so far."},
        BadInput{"v 0 0 0\nv 0 0 0\nv 0 0 0\nf 1/1 2/1 3/1\nvt 0 0\n",
                 "4: face refers to texture coordinate 1 but 0 texture coordinates are read so far."},
        BadInput{"v 0 0 0\nv 0 0 0\nv 0 0 0\nvt 0 0\nf 1/1 2/1 3/2\n",
                 "5: face refers to texture coordinate 2 but 1 texture coordinate is read so far."},
        BadInput{"v 0 0 0\nvt\nf 1 1 1\n", "2: \"vt\" without a number."},
        BadInput{"v 0 0 0\nvt # none\n", "2: \"vt\" without a number."},
        BadInput{"v 0 0 0\nvt 0.5 half\n", "2: \"half\" is not a number."},
        BadInput{"v 0 0 0\nv 0 0 0\nv 0 0 0\nvn 0 0 1\nf 1//1 2//2 3//1\n",
                 "5: face refers to normal 2 but 1 normal is read so far."},
        BadInput{"v 0 0 0\nv 0 0 0\nv 0 0 0\nvt 0 0\nvn 0 0 1\nf 1/1/1 2 3\n",
                 "6: face vertex \"2\" does not match the form of the face's first vertex."},
        BadInput{"v 0 0 0\nv 0 0 0\nv 0 0 0\nvt 0 0\nvn 0 0 1\nf 1/1/1 2/1/1 3/1/1\nf 1/1 2/1/1 3/1\n",
                 "7: face vertex \"2/1/1\" does not match the form of the face's first vertex."},
        BadInput{"v 0 0 0\nv 0 0 0\nf 1 2\ng x\n", "3: face with fewer than three vertices."},
        BadInput{"f\n", "1: face with fewer than three vertices."},
        BadInput{"v 0 0 0\nv 0 0 0\nv 0 0 0\nf 1 2 99999999999999999999\n",
                 "4: face vertex \"99999999999999999999\" does not match the form of the face's first vertex."},
        BadInput{"v 1 2 x\n", "1: \"x\" is not a number."},
        BadInput{"v 0 0 0\nvn 1 nan 0\n", "2: \"nan\" is not a number."},
        BadInput{"v 0 0 0\nv 1e40 0 0\n", "2: \"1e40\" is not a number."},
        BadInput{"v 1 2", "1: the file ends where a number was expected."},
        BadInput{"mtllib\n", "1: material library line without a file name."}));

TEST(ReadObj, TextFromMemoryIsTheFilesModelAndFindsItsLibraryBesideItsName) {
  std::string text = zelbar_test::readFile(fixture("two_groups.obj"));
  std::string error;
  ObjModel* fromFile = glmTryReadOBJ(fixture("two_groups.obj").c_str(), &error);
  ASSERT_NE(fromFile, nullptr) << error;
  // The name is the fixture's path, so the library is looked up in the fixture's folder although
  // the text itself comes from memory.
  ObjModel* fromMemory = glmTryReadOBJText(fixture("two_groups.obj").c_str(), text.data(), text.size(), &error);
  ASSERT_NE(fromMemory, nullptr) << error;
  EXPECT_STREQ(fromMemory->filePath, fixture("two_groups.obj").c_str());
  ASSERT_EQ(fromMemory->materialCount, fromFile->materialCount);
  // More than the default material must be present; otherwise equal counts could also mean that
  // neither read loaded the library, and entry 1 below would not exist.
  ASSERT_GT(fromMemory->materialCount, 1u);
  EXPECT_STREQ(fromMemory->materialArray[1].name, fromFile->materialArray[1].name);
  ASSERT_EQ(fromMemory->vertexCount, fromFile->vertexCount);
  EXPECT_EQ(std::vector<float>(fromMemory->vertexArray, fromMemory->vertexArray + 3 * (fromMemory->vertexCount + 1)),
            std::vector<float>(fromFile->vertexArray, fromFile->vertexArray + 3 * (fromFile->vertexCount + 1)));
  EXPECT_EQ(groupNames(fromMemory), groupNames(fromFile));
  glmFreeModel(fromMemory);
  glmFreeModel(fromFile);
}

TEST_F(ReadText, MissingMaterialLibraryIsReportedWithItsPath) {
  std::string error = failure("mtllib nowhere.mtl\n");
  // The library name is joined to the folder of the OBJ file, not to the working directory. A
  // library that cannot be opened makes the whole read fail, unlike an unknown material name,
  // which is just reported.
  EXPECT_EQ(error, "glmReadMTL() failed: can't open material file \"" + dir_.path() + "/nowhere.mtl\".");
}

TEST(ReadObjDeath, UnopenableFileEndsTheProcessWithItsMessage) {
  // The death test runs the call in a child process and matches its standard error against a
  // regular expression, so the parentheses and the final point are escaped.
  EXPECT_EXIT(glmReadOBJ("no/such/file.obj"), ::testing::ExitedWithCode(1),
              "glmReadOBJ\\(\\) failed: can't open data file \"no/such/file.obj\"\\.");
}

TEST(ReadObjDeath, UnknownVertexKeywordEndsTheProcessOnStandardOutput) {
  TempDir dir;
  std::string path = dir.write("p.obj", "v 0 0 0\nvp 1 2\n");
  EXPECT_EXIT(
      {
        // Route standard output into the error stream the death test looks at.
        dup2(2, 1);
        glmReadOBJ(path.c_str());
      },
      ::testing::ExitedWithCode(1), "glmFirstPass\\(\\): Unknown token \"vp\"\\.");
  // The same file read through the Try function must return null with the message in the string,
  // and the test process lives on.
  std::string error;
  EXPECT_EQ(glmTryReadOBJ(path.c_str(), &error), nullptr);
  EXPECT_EQ(error, "glmFirstPass(): Unknown token \"vp\".");
}

TEST(ReadObjDeath, BadFaceEndsTheProcessWithFileAndLine) {
  TempDir dir;
  std::string path = dir.write("f.obj", "v 0 0 0\nf 1 1 2\n");
  // The scratch folder has a different name on each run, so ".*" stands for it and the match fixes
  // just the file name, the line and the fault.
  EXPECT_EXIT(glmReadOBJ(path.c_str()), ::testing::ExitedWithCode(1),
              "glmReadOBJ\\(\\) failed: .*f.obj:2: face refers to position 2");
}

TEST(GroupLookup, EnsureCreatesAtTheHeadOnceAndLookupComparesWholeNames) {
  // Zeroed memory is a model with a null group list and a count of 0, which is all the group
  // functions need; no file has to be read.
  ObjModel* m = static_cast<ObjModel*>(calloc(1, sizeof(ObjModel)));
  ObjGroup* a = glmEnsureGroup(m, "default");
  ObjGroup* b = glmEnsureGroup(m, " top");
  // A second call with a known name returns the existing group, so the count stays at 2 and the
  // list order does not change.
  EXPECT_EQ(glmEnsureGroup(m, " top"), b);
  EXPECT_EQ(m->groupCount, 2u);
  EXPECT_EQ(m->groupList, b);
  EXPECT_EQ(b->next, a);
  // " to" is a prefix of " top" and must not match it.
  EXPECT_EQ(glmLookupGroup(m, " to"), nullptr);
  EXPECT_EQ(glmLookupGroup(m, "default"), a);
  glmFreeModel(m);
}

TEST(PathDirectory, CutsAfterTheLastSlashOnly) {
  // A backslash is an ordinary character here, so "a\b.obj" has no directory part. A path without
  // a slash gives an empty string and not null, and one that ends in a slash comes back whole.
  const std::pair<const char*, const char*> cases[] = {
      {"data/pooltable.obj", "data/"}, {"pooltable.obj", ""}, {"/a/b/c.obj", "/a/b/"}, {"a\\b.obj", ""}, {"dir/", "dir/"}};
  for (const auto& c : cases) {
    char* dir = glmPathDirectory(c.first);
    EXPECT_STREQ(dir, c.second) << c.first;
    // The returned string belongs to the caller and is released with free, not delete.
    free(dir);
  }
}

}  // namespace
