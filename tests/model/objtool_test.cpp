// objtool as a program: its output, its exit statuses and its conversions.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "tests/model/temp_dir.h"

using zelbar_test::fixture;
using zelbar_test::readFile;
using zelbar_test::TempDir;

namespace {

// What one run of the program left behind: its exit status, or -1 when it did not exit normally,
// and everything it wrote to each stream.
struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

// Runs the program through the shell, so `arguments` is split at blanks and a path containing one
// would arrive as two words. Both streams go to files in a directory of this call's own, read back
// before `dir` goes out of scope.
ToolRun objtool(const std::string& arguments) {
  TempDir dir;
  std::string command = std::string(OBJTOOL_PATH) + " " + arguments + " >" + dir.file("out") + " 2>" + dir.file("err");
  int raw = std::system(command.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readFile(dir.file("out")), readFile(dir.file("err"))};
}

TEST(Objtool, InfoPrintsCountsAndExtents) {
  ToolRun r = objtool("info " + fixture("two_groups.obj"));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "vertices: 5\nnormals: 1\ntexcoords: 4\ntriangles: 7\ngroups: 3\nmaterials: 3\nextents: 1 1.5 0\n");
}

// One group is expected even with no triangles, and the extents must come out as zeros, with no
// positions to measure.
TEST(Objtool, InfoOnAFileWithoutPositionsReportsZeros) {
  ToolRun r = objtool("info " + fixture("empty.obj"));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "vertices: 0\nnormals: 0\ntexcoords: 0\ntriangles: 0\ngroups: 1\nmaterials: 0\nextents: 0 0 0\n");
}

TEST(Objtool, ConvertAppliesOptionsInOrderAndWritesTheModes) {
  TempDir dir;
  std::string out = dir.file("o.obj");
  ToolRun r = objtool("convert " + fixture("cube.obj") + " " + out +
                  " --scale 2 --weld 0.5 --fit --smooth 180 --map-sphere --mode smooth,texture");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "removed: 0\n");
  std::string text = readFile(out);
  // --fit comes after --scale 2, so the corner is expected at -1 whatever the scaling did. The
  // leading line feed ties the match to the start of a line.
  EXPECT_NE(text.find("\nv -1.000000 -1.000000 -1.000000\n"), std::string::npos) << text;
  EXPECT_NE(text.find("# 8 normals\n"), std::string::npos);
  EXPECT_NE(text.find("# 8 texcoords\n"), std::string::npos);
  EXPECT_NE(text.find("f 1/1/1 4/4/4 3/3/3\n"), std::string::npos) << text;
}

TEST(Objtool, WeldReportsRemovedPositions) {
  TempDir dir;
  std::string in = dir.write("i.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0.01 0 0\nf 1 2 3\nf 4 2 3\n");
  ToolRun r = objtool("convert " + in + " " + dir.file("o.obj") + " --weld 0.1 --flip --facet-normals --mode flat");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "removed: 1\n");
  // Position 4 lies 0.01 from position 1, within the tolerance of 0.1, so the second face turns
  // from 4 2 3 into 1 2 3, and --flip reverses it to 3 2 1. It now matches the first face but must
  // stay, with facet normal 2 of its own.
  EXPECT_NE(readFile(dir.file("o.obj")).find("f 3//2 2//2 1//2\n"), std::string::npos);
}

struct Misuse {
  const char* arguments;
  int status;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Misuse; failures then show the command line.
void PrintTo(const Misuse& m, std::ostream* out) { *out << "\"objtool " << m.arguments << "\" exits " << m.status; }

class ObjtoolMisuse : public ::testing::TestWithParam<Misuse> {};

TEST_P(ObjtoolMisuse, PrintsAUsageLineOrTheLibrarysMessage) {
  ToolRun r = objtool(GetParam().arguments);
  EXPECT_EQ(r.status, GetParam().status) << r.err;
  EXPECT_EQ(r.out, "");
  if (GetParam().status == 2) {
    EXPECT_NE(r.err.find("usage: objtool"), std::string::npos) << r.err;
  } else {
    // rfind with position 0 matches only at the very start, so this checks a prefix.
    EXPECT_EQ(r.err.rfind("glm", 0), 0u) << r.err;
  }
}

// Status 2 is for a bad command line, 1 for a file that cannot be read or written. The last case
// reads a real fixture, so that only the output path can fail.
INSTANTIATE_TEST_SUITE_P(Arguments, ObjtoolMisuse,
                         ::testing::Values(Misuse{"", 2}, Misuse{"frobnicate x", 2}, Misuse{"info", 2},
                                           Misuse{"info a b", 2}, Misuse{"convert in.obj", 2},
                                           Misuse{"convert a b --scale", 2}, Misuse{"convert a b --scale big", 2},
                                           Misuse{"convert a b --mode flat,shiny", 2},
                                           Misuse{"convert a b --wobble", 2}, Misuse{"info /no/such.obj", 1},
                                           Misuse{"convert /no/such.obj /tmp/x.obj", 1},
                                           Misuse{"convert " ZELBAR_MODEL_FIXTURES "/cube.obj /no/dir/x.obj", 1}));

TEST(Objtool, HelpDocumentsEveryOption) {
  // Help that was asked for goes to standard output with status 0, whereas the misuse cases expect
  // usage on standard error.
  ToolRun r = objtool("--help");
  EXPECT_EQ(r.status, 0);
  for (const char* word : {"info FILE", "convert IN OUT", "--fit", "--scale F", "--flip", "--facet-normals",
                           "--smooth ANGLE", "--map-linear", "--map-sphere", "--weld TOLERANCE", "--mode LIST",
                           "none,flat,smooth,texture,color,material"}) {
    EXPECT_NE(r.out.find(word), std::string::npos) << word;
  }
}

}  // namespace
