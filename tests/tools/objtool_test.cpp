// objtool as a program: its output, its exit statuses and its conversions, and what
// it leaves behind when a write fails.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

using zelbar_test::fixture;
using zelbar_test::readFile;
using zelbar_test::TempDir;

namespace {

struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

// Runs objtool with a time limit, in `workDir` when one is given. A run that hangs ends
// with timeout's status 124, one that dies of a signal with 128 plus its number.
ToolRun objtool(const std::string& arguments, const std::string& workDir = "") {
  TempDir dir;
  std::string command = (workDir.empty() ? "" : "cd '" + workDir + "' && ") + "timeout -k 5 60 " +
                        OBJTOOL_PATH + " " + arguments + " >" + dir.file("out") + " 2>" + dir.file("err");
  int raw = std::system(command.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readFile(dir.file("out")), readFile(dir.file("err"))};
}

// Runs a bash script that names objtool as $OBJTOOL, with a time limit on objtool.
ToolRun script(const std::string& text) {
  TempDir dir;
  std::string body = dir.write("script", "OBJTOOL='timeout -k 5 60 " + std::string(OBJTOOL_PATH) + "'\n" + text);
  int raw = std::system(("bash " + body + " >" + dir.file("out") + " 2>" + dir.file("err")).c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readFile(dir.file("out")), readFile(dir.file("err"))};
}

// Every file in a folder (not below) by name, with its content.
std::map<std::string, std::string> folderContents(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    files[entry.path().filename().string()] = readFile(entry.path().string());
  }
  return files;
}

TEST(Objtool, InfoPrintsCountsAndExtents) {
  ToolRun r = objtool("info " + fixture("two_groups.obj"));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "vertices: 5\nnormals: 1\ntexcoords: 4\ntriangles: 7\ngroups: 3\nmaterials: 3\nextents: 1 1.5 0\n");
}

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
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "removed: 0\n");
  std::string text = readFile(out);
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
  EXPECT_EQ(r.err, "removed: 1\n");
  EXPECT_NE(readFile(dir.file("o.obj")).find("f 3//2 2//2 1//2\n"), std::string::npos);
}

struct WeldTolerance {
  const char* text;
  const char* out;
};

void PrintTo(const WeldTolerance& w, std::ostream* out) { *out << "--weld " << w.text; }

class ObjtoolWeldTolerance : public ::testing::TestWithParam<WeldTolerance> {};

// Two positions coincide exactly, so any tolerance above zero merges them and zero,
// by the strict comparison, does not: the output shows which number the weld got.
TEST_P(ObjtoolWeldTolerance, TakesAnyFiniteNonNegativeNumber) {
  TempDir dir;
  std::string in = dir.write("i.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 0\nf 1 2 3\nf 4 2 3\n");
  ToolRun r = objtool("convert " + in + " " + dir.file("o.obj") + " --weld " + GetParam().text);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(Tolerances, ObjtoolWeldTolerance,
                         ::testing::Values(WeldTolerance{"1e-40", "removed: 1\n"}, WeldTolerance{"0", "removed: 0\n"},
                                           WeldTolerance{"-0", "removed: 0\n"},
                                           WeldTolerance{"1e-50", "removed: 0\n"},
                                           WeldTolerance{"0x1p-140", "removed: 1\n"}));

struct Misuse {
  const char* arguments;
  int status;
  const char* message = nullptr;  // status 1: objtool's whole line
};

void PrintTo(const Misuse& m, std::ostream* out) { *out << "\"objtool " << m.arguments << "\" exits " << m.status; }

class ObjtoolMisuse : public ::testing::TestWithParam<Misuse> {};

TEST_P(ObjtoolMisuse, PrintsAUsageLineOrTheSystemsReason) {
  ToolRun r = objtool(GetParam().arguments);
  EXPECT_EQ(r.status, GetParam().status) << r.err;
  EXPECT_EQ(r.out, "");
  if (GetParam().status == 2) {
    EXPECT_EQ(r.err.rfind("objtool: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("usage: objtool"), std::string::npos) << r.err;
  } else {
    EXPECT_EQ(r.err, std::string(GetParam().message) + "\n");
  }
}

INSTANTIATE_TEST_SUITE_P(Arguments, ObjtoolMisuse,
                         ::testing::Values(Misuse{"", 2}, Misuse{"frobnicate x", 2}, Misuse{"info", 2},
                                           Misuse{"info a b", 2}, Misuse{"convert in.obj", 2},
                                           Misuse{"convert a b --scale", 2}, Misuse{"convert a b --scale big", 2},
                                           Misuse{"convert a b --mode flat,shiny", 2},
                                           Misuse{"convert a b --wobble", 2}, Misuse{"convert a b --weld -1", 2},
                                           Misuse{"convert a b --weld -1e-40", 2}, Misuse{"convert a b --weld nan", 2},
                                           Misuse{"convert a b --weld inf", 2}, Misuse{"convert a b --weld 1e40", 2},
                                           Misuse{"convert a b --weld 0.1x", 2},
                                           Misuse{"convert a - --mode smooth,material", 2},
                                           Misuse{"info /no/such.obj", 1,
                                                  "objtool: can't read \"/no/such.obj\": No such file or directory"},
                                           Misuse{"info /", 1, "objtool: can't read \"/\": Is a directory"},
                                           Misuse{"info /dev/null", 1,
                                                  "objtool: can't read \"/dev/null\": not a regular file"},
                                           Misuse{"convert /no/such.obj /tmp/x.obj", 1,
                                                  "objtool: can't read \"/no/such.obj\": No such file or directory"},
                                           Misuse{"convert " ZELBAR_MODEL_FIXTURES "/cube.obj /no/dir/x.obj", 1,
                                                  "objtool: can't write \"/no/dir/x.obj\": No such file or directory"}));

// What a failed write leaves: objtool's one line with the system's reason, and the
// destination folder exactly as it was (old files whole, new ones absent, no temporary
// file). A small tmpfs, full after the first page of output, stands for a full disk
// where the test may mount one (a mount namespace of its own); a file size limit
// (ulimit -f, with SIGXFSZ ignored so that the write fails with EFBIG) fails the
// write the same way anywhere.
enum Failure { FULL_TMPFS, FILE_SIZE_LIMIT };

struct FullDisk {
  const char* name;
  Failure failure;
  const char* in;       // big.obj (300 positions) or chair.obj (3 positions, 300 materials)
  const char* options;
  std::map<std::string, std::string> before;  // the destination folder's files
  const char* failedFile;                       // the output named in the message
};

void PrintTo(const FullDisk& d, std::ostream* out) { *out << d.name; }

class ObjtoolFullDisk : public ::testing::TestWithParam<FullDisk> {};

TEST_P(ObjtoolFullDisk, LeavesTheDestinationAsItWas) {
  const FullDisk& d = GetParam();
  TempDir dir;
  std::string big, chair = "mtllib lib.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl m0\nf 1 2 3\n", library;
  for (int i = 0; i < 300; ++i) big += "v " + std::to_string(i) + " 0 0\n";
  for (int i = 0; i < 300; ++i) library += "newmtl m" + std::to_string(i) + "\nKd 1 0 0\n";
  dir.write("src/big.obj", big);
  dir.write("src/chair.obj", chair);
  dir.write("src/lib.mtl", library);
  std::string dest = dir.file("dest"), kept = dir.file("kept");
  std::filesystem::create_directories(dest);
  std::filesystem::create_directories(kept);

  std::string setup, run = "$OBJTOOL convert " + dir.file(std::string("src/") + d.in) + " " + dest + "/out.obj " +
                           d.options + " 2>&1";
  for (const auto& file : d.before) setup += "printf '" + file.second + "' > " + dest + "/" + file.first + "\n";
  std::string body;
  if (d.failure == FULL_TMPFS) {
    // One page for each old file and one for the new output.
    std::string size = std::to_string(4 * (d.before.size() + 1)) + "k";
    body = "export OBJTOOL\nunshare -rm bash -c \"mount -t tmpfs -o size=" + size + " tmpfs " + dest +
           " || exit 77\n" + setup + run + "\necho status \\$?\ncp -a " + dest + "/. " + kept + "/\"\n";
  } else {
    body = setup + "(trap '' XFSZ; ulimit -f 2; " + run + ")\necho status $?\ncp -a " + dest + "/. " + kept + "/\n";
  }
  ToolRun r = script(body);
  if (d.failure == FULL_TMPFS && r.status == 77) GTEST_SKIP() << "no tmpfs can be mounted here: " << r.err;
  std::string reason = d.failure == FULL_TMPFS ? "No space left on device" : "File too large";
  EXPECT_EQ(r.out, "objtool: can't write \"" + dest + "/" + d.failedFile + "\": " + reason + "\nstatus 1\n")
      << r.err;
  EXPECT_EQ(folderContents(kept), d.before);
}

const std::map<std::string, std::string> kOldModel = {{"out.obj", "old model\n"}};
const std::map<std::string, std::string> kOldModelAndLibrary = {{"out.obj", "old model\n"},
                                                                {"lib.mtl", "old library\n"}};

INSTANTIATE_TEST_SUITE_P(
    Writes, ObjtoolFullDisk,
    ::testing::Values(FullDisk{"NewModelOnAFullDisk", FULL_TMPFS, "big.obj", "", {}, "out.obj"},
                      FullDisk{"OldModelOnAFullDisk", FULL_TMPFS, "big.obj", "--scale 2", kOldModel, "out.obj"},
                      FullDisk{"LibraryOnAFullDisk", FULL_TMPFS, "chair.obj", "--mode material",
                               kOldModelAndLibrary, "lib.mtl"},
                      FullDisk{"NewModelOverTheSizeLimit", FILE_SIZE_LIMIT, "big.obj", "", {}, "out.obj"},
                      FullDisk{"OldModelOverTheSizeLimit", FILE_SIZE_LIMIT, "big.obj", "--scale 2", kOldModel,
                               "out.obj"},
                      FullDisk{"LibraryOverTheSizeLimit", FILE_SIZE_LIMIT, "chair.obj", "--mode material",
                               kOldModelAndLibrary, "lib.mtl"}),
    [](const ::testing::TestParamInfo<FullDisk>& info) { return std::string(info.param.name); });

// The input's MTL library, with lines the library writer does not keep. Written and
// read back, its table holds the built-in default, the written "default" and wood.
const char kChairObj[] = "mtllib chair.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\ng seat\nusemtl wood\nf 1 2 3\n";
const char kChairMtl[] = "newmtl wood\nKd 0.6 0.4 0.2\nmap_Kd wood.png\nd 0.5\nillum 2\n";
// With a material use, a name no table holds (a warning), and two positions to weld.
const char kChairObjForStreams[] =
    "mtllib chair.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 0.1\ng seat\nusemtl wood\nf 1 2 3\nusemtl oak\nf 4 2 3\n";

struct LibraryTarget {
  const char* name;
  const char* out;      // OUT, relative to the scratch folder
  int status;
  const char* written;  // the library file written, relative to the scratch folder
  const char* mtllib;   // the library line in OUT
};

void PrintTo(const LibraryTarget& t, std::ostream* out) { *out << t.name; }

class ObjtoolMaterialLibrary : public ::testing::TestWithParam<LibraryTarget> {};

// in/chair.obj names chair.mtl; "linked" holds a hard link to it under the same name,
// and "alias" is a symbolic link to the folder "in" itself.
TEST_P(ObjtoolMaterialLibrary, NeverWritesOverTheInputsFiles) {
  const LibraryTarget& t = GetParam();
  TempDir dir;
  std::string in = dir.write("in/chair.obj", kChairObj);
  std::string mtl = dir.write("in/chair.mtl", kChairMtl);
  dir.write("elsewhere/keep", "");
  dir.write("linked/keep", "");
  ASSERT_EQ(link(mtl.c_str(), dir.file("linked/chair.mtl").c_str()), 0);
  ASSERT_EQ(symlink(dir.file("in").c_str(), dir.file("alias").c_str()), 0);

  ToolRun r = objtool("convert " + in + " " + dir.file(t.out) + " --mode material");
  EXPECT_EQ(r.status, t.status) << r.err;
  EXPECT_EQ(readFile(mtl), kChairMtl);
  EXPECT_EQ(readFile(in), kChairObj);
  if (t.status != 0) {
    EXPECT_NE(r.err.find("objtool: "), std::string::npos) << r.err;
    return;
  }
  std::string written = readFile(dir.file(t.written));
  EXPECT_EQ(written.rfind("#  \n#  Wavefront MTL generated", 0), 0u) << written;
  EXPECT_NE(written.find("newmtl wood\nKa "), std::string::npos) << written;
  std::string obj = readFile(dir.file(t.out));
  EXPECT_NE(obj.find(std::string("\nmtllib ") + t.mtllib + "\n"), std::string::npos) << obj;
  ToolRun back = objtool("info " + dir.file(t.out));
  EXPECT_EQ(back.status, 0) << back.err;
  EXPECT_NE(back.out.find("materials: 3\n"), std::string::npos) << back.out;
}

INSTANTIATE_TEST_SUITE_P(
    Places, ObjtoolMaterialLibrary,
    ::testing::Values(LibraryTarget{"SameFolder", "in/chair2.obj", 0, "in/chair2.mtl", "chair2.mtl"},
                      LibraryTarget{"OtherFolder", "elsewhere/chair2.obj", 0, "elsewhere/chair.mtl", "chair.mtl"},
                      LibraryTarget{"HardLink", "linked/chair2.obj", 0, "linked/chair2.mtl", "chair2.mtl"},
                      LibraryTarget{"FolderLink", "alias/chair2.obj", 0, "in/chair2.mtl", "chair2.mtl"},
                      LibraryTarget{"NoExtension", "in/chair2", 0, "in/chair2.mtl", "chair2.mtl"},
                      LibraryTarget{"OntoItself", "in/chair.obj", 1, "", ""}),
    [](const ::testing::TestParamInfo<LibraryTarget>& info) { return std::string(info.param.name); });

// Replacing by rename needs only the folder to be writable; a file its owner made
// read-only stays as it is, as it did when objtool opened it for writing. Root may
// write anything, so as root the test runs objtool as nobody: from a copy of the
// program and the model in the scratch folder, since nobody may not be able to reach the
// build (a clone in /root or in a private folder).
TEST(Objtool, LeavesAReadOnlyFileAlone) {
  TempDir dir;
  std::string out = dir.write("open/out.obj", "old model\n");
  ASSERT_EQ(chmod(dir.file("open").c_str(), 0777), 0);
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  ASSERT_EQ(chmod(out.c_str(), 0444), 0);
  std::string run = "$OBJTOOL";
  std::string model = fixture("cube.obj");
  if (getuid() == 0) {
    namespace fs = std::filesystem;
    const std::string tool = dir.file("objtool");
    fs::copy_file(OBJTOOL_PATH, tool);
    model = dir.write("cube.obj", readFile(model));
    run = "setpriv --reuid=65534 --regid=65534 --clear-groups timeout -k 5 60 " + tool;
    ToolRun probe = script(run + " --version");
    if (probe.status != 0) {
      GTEST_SKIP() << "nobody cannot run a copy of objtool in " << dir.path() << ": " << probe.err;
    }
  }
  ToolRun r = script(run + " convert " + model + " " + out);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "objtool: can't write \"" + out + "\": Permission denied\n");
  EXPECT_EQ(folderContents(dir.file("open")), (std::map<std::string, std::string>{{"out.obj", "old model\n"}}));
}

// OUT may never be a file objtool read, under any name: the refusal is one line, exit
// 1, before anything is written. in/small.obj names small.mtl; "links" holds a
// symbolic and a hard link to each of them.
struct ReadFileTarget {
  const char* name;
  const char* out;       // relative to the scratch folder, or "-", or absolute
  const char* redirect = "";  // of standard output, relative to the scratch folder
};

void PrintTo(const ReadFileTarget& t, std::ostream* out) { *out << t.name; }

class ObjtoolReadFile : public ::testing::TestWithParam<ReadFileTarget> {};

TEST_P(ObjtoolReadFile, IsNeverWrittenOver) {
  const ReadFileTarget& t = GetParam();
  TempDir dir;
  const std::string obj = "mtllib small.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl a\nf 1 2 3\n";
  const std::string mtl = "newmtl a\nKd 1 0 0\nmap_Kd a.png\n";
  std::string in = dir.write("in/small.obj", obj);
  dir.write("in/small.mtl", mtl);
  dir.write("links/keep", "");
  ASSERT_EQ(symlink(in.c_str(), dir.file("links/soft.obj").c_str()), 0);
  ASSERT_EQ(symlink("../in/small.mtl", dir.file("links/soft.mtl").c_str()), 0);
  ASSERT_EQ(link(in.c_str(), dir.file("links/hard.obj").c_str()), 0);
  ASSERT_EQ(link(dir.file("in/small.mtl").c_str(), dir.file("links/hard.mtl").c_str()), 0);
  auto before = folderContents(dir.file("in"));
  auto linksBefore = folderContents(dir.file("links"));

  std::string out = t.out[0] == '-' || t.out[0] == '/' ? t.out : dir.file(t.out);
  ToolRun r = script("cd " + dir.path() + " && $OBJTOOL convert in/small.obj " + out + " --scale 2 " +
                     (*t.redirect ? std::string(">>") + t.redirect : std::string(">/dev/null")));
  EXPECT_EQ(r.status, 1);
  std::string shown = out == "-" ? "standard output" : "\"" + out + "\"";
  EXPECT_EQ(r.err, "objtool: won't write " + shown + ": it is a file objtool read; give OUT another name\n");
  EXPECT_EQ(folderContents(dir.file("in")), before);
  EXPECT_EQ(folderContents(dir.file("links")), linksBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Names, ObjtoolReadFile,
    ::testing::Values(ReadFileTarget{"TheInput", "in/small.obj"},
                      ReadFileTarget{"ItsLibrary", "in/small.mtl"},
                      ReadFileTarget{"TheInputSpeltOtherwise", "in/../in/./small.obj"},
                      ReadFileTarget{"ASymbolicLinkToTheInput", "links/soft.obj"},
                      ReadFileTarget{"ASymbolicLinkToItsLibrary", "links/soft.mtl"},
                      ReadFileTarget{"AHardLinkToTheInput", "links/hard.obj"},
                      ReadFileTarget{"AHardLinkToItsLibrary", "links/hard.mtl"},
                      ReadFileTarget{"StandardOutputOnTheInput", "-", "in/small.obj"},
                      ReadFileTarget{"StandardOutputOnItsLibrary", "-", "links/hard.mtl"},
                      ReadFileTarget{"DevStdoutOnTheInput", "/dev/stdout", "in/small.obj"},
                      ReadFileTarget{"ProcSelfFd1OnItsLibrary", "/proc/self/fd/1", "links/hard.mtl"}),
    [](const ::testing::TestParamInfo<ReadFileTarget>& info) { return std::string(info.param.name); });

// "-" reads standard input and writes standard output: the same model and the same
// bytes as with files, and nothing but the model on standard output. An OBJ from
// standard input finds its library in the working directory.
struct StreamCase {
  const char* name;
  const char* command;   // run in the folder holding chair.obj and chair.mtl
  const char* expected;  // the same work with files only, writing ref.obj
  bool compareOutput;    // standard output against the expected command's: else ref.obj against out.obj
};

void PrintTo(const StreamCase& c, std::ostream* out) { *out << c.name; }

class ObjtoolStandardStreams : public ::testing::TestWithParam<StreamCase> {};

TEST_P(ObjtoolStandardStreams, GiveWhatFilesGive) {
  const StreamCase& c = GetParam();
  TempDir dir;
  dir.write("chair.obj", kChairObjForStreams);
  dir.write("chair.mtl", "newmtl wood\nKd 0.6 0.4 0.2\n");
  ToolRun r = script("cd " + dir.path() + " && " + c.command);
  ToolRun expected = script("cd " + dir.path() + " && " + c.expected);
  ASSERT_EQ(expected.status, 0) << expected.err;
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, expected.err);
  if (c.compareOutput) {
    EXPECT_EQ(r.out, expected.out);
  } else {
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(readFile(dir.file("out.obj")), readFile(dir.file("ref.obj")));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Dashes, ObjtoolStandardStreams,
    ::testing::Values(
        StreamCase{"InfoFromStandardInput", "$OBJTOOL info - < chair.obj", "$OBJTOOL info chair.obj", true},
        StreamCase{"ConvertFromStandardInput", "cat chair.obj | $OBJTOOL convert - out.obj --mode material",
                   "$OBJTOOL convert chair.obj ref.obj --mode material && sed -i s/ref.mtl/out.mtl/ ref.obj",
                   false},
        StreamCase{"ConvertToStandardOutput", "$OBJTOOL convert chair.obj - --weld 0.5 --mode flat",
                   "$OBJTOOL convert chair.obj ref.obj --weld 0.5 --mode flat && cat ref.obj", true},
        StreamCase{"BothWays", "$OBJTOOL convert - - --fit --facet-normals --mode flat < chair.obj | cat",
                   "$OBJTOOL convert chair.obj ref.obj --fit --facet-normals --mode flat && cat ref.obj", true},
        // Every other name of standard output is standard output too, a file or a pipe.
        StreamCase{"ConvertToDevStdout", "$OBJTOOL convert chair.obj /dev/stdout --weld 0.5 --mode flat",
                   "$OBJTOOL convert chair.obj ref.obj --weld 0.5 --mode flat && cat ref.obj", true},
        StreamCase{"ConvertToDevFd1", "$OBJTOOL convert chair.obj /dev/fd/1 --weld 0.5 --mode flat",
                   "$OBJTOOL convert chair.obj ref.obj --weld 0.5 --mode flat && cat ref.obj", true},
        StreamCase{"ConvertToProcSelfFd1", "$OBJTOOL convert chair.obj /proc/self/fd/1 --weld 0.5 --mode flat",
                   "$OBJTOOL convert chair.obj ref.obj --weld 0.5 --mode flat && cat ref.obj", true},
        StreamCase{"ConvertToDevStdoutThroughAPipe",
                   "$OBJTOOL convert chair.obj /dev/stdout --weld 0.5 --mode flat | cat",
                   "$OBJTOOL convert chair.obj ref.obj --weld 0.5 --mode flat && cat ref.obj", true}),
    [](const ::testing::TestParamInfo<StreamCase>& info) { return std::string(info.param.name); });

// With standard output closed, its names lead nowhere, as for any program; any other
// OUT gets the model and nothing else, though its descriptor may be the lowest free one.
TEST(Objtool, ConvertWithStandardOutputClosed) {
  struct Closed {
    const char* out;  // "OUT": a file in the scratch folder
    int status;
    const char* err;
  };
  const Closed cases[] = {
      {"/dev/stdout", 1, "removed: 0\nobjtool: can't write \"/dev/stdout\": No such file or directory\n"},
      {"/dev/fd/1", 1, "removed: 0\nobjtool: can't write \"/dev/fd/1\": No such file or directory\n"},
      {"/proc/self/fd/1", 1, "removed: 0\nobjtool: can't write \"/proc/self/fd/1\": No such file or directory\n"},
      {"OUT", 0, "removed: 0\n"},
  };
  for (const Closed& c : cases) {
    SCOPED_TRACE(c.out);
    TempDir dir;
    std::string out = std::string(c.out) == "OUT" ? dir.file("out.obj") : c.out;
    ToolRun r = script("$OBJTOOL convert " + fixture("cube.obj") + " " + out + " --weld 0.5 >&-");
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    if (c.status == 0) {
      ToolRun open = script("$OBJTOOL convert " + fixture("cube.obj") + " - --weld 0.5");
      EXPECT_EQ(readFile(out), open.out);
    }
  }
}

// Memory running out is one line and status 1, never an abort: standard input that
// never ends, read under a memory limit.
TEST(Objtool, RunningOutOfMemoryIsOneLine) {
  for (const char* command : {"info -", "convert - /dev/null"}) {
    SCOPED_TRACE(command);
    ToolRun r = script("ulimit -v 400000; $OBJTOOL " + std::string(command) + " < /dev/zero");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "objtool: out of memory\n");
  }
}

// A program whose result is its standard output fails when that output is lost.
struct FullOutput {
  const char* name;
  const char* arguments;
  const char* message;
};

void PrintTo(const FullOutput& f, std::ostream* out) { *out << f.name; }

class ObjtoolFullOutput : public ::testing::TestWithParam<FullOutput> {};

TEST_P(ObjtoolFullOutput, ExitsOneWithTheReason) {
  ToolRun r = script("$OBJTOOL " + std::string(GetParam().arguments) + " > /dev/full");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, std::string(GetParam().message) + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    DevFull, ObjtoolFullOutput,
    ::testing::Values(
        FullOutput{"Version", "--version", "objtool: can't write standard output: No space left on device"},
        FullOutput{"Help", "--help", "objtool: can't write standard output: No space left on device"},
        FullOutput{"Info", "info " ZELBAR_MODEL_FIXTURES "/cube.obj",
                   "objtool: can't write standard output: No space left on device"},
        FullOutput{"ConvertToStandardOutput", "convert " ZELBAR_MODEL_FIXTURES "/cube.obj -",
                   "objtool: can't write standard output: No space left on device"},
        FullOutput{"ConvertToTheDevice", "convert " ZELBAR_MODEL_FIXTURES "/cube.obj /dev/full",
                   "objtool: can't write \"/dev/full\": No space left on device"}),
    [](const ::testing::TestParamInfo<FullOutput>& info) { return std::string(info.param.name); });

TEST(Objtool, HelpDocumentsEveryOption) {
  ToolRun r = objtool("--help");
  EXPECT_EQ(r.status, 0);
  for (const char* word : {"info FILE", "convert IN OUT", "--fit", "--scale F", "--flip", "--facet-normals",
                           "--smooth ANGLE", "--map-linear", "--map-sphere", "--weld TOLERANCE", "--mode LIST",
                           "none,flat,smooth,texture,color,material"}) {
    EXPECT_NE(r.out.find(word), std::string::npos) << word;
  }
}

TEST(Objtool, VersionIsTheProjects) {
  ToolRun r = objtool("--version");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "objtool " ZELBAR_VERSION "\n" ZELBAR_LICENCE "\n");
  EXPECT_EQ(r.err, "");
}

TEST(Objtool, UsageAndHelpNameEveryCommand) {
  ToolRun usage = objtool("");
  ToolRun help = objtool("--help");
  for (const char* command : {"objtool info FILE", "objtool convert IN OUT [options]", "objtool --help",
                              "objtool --version"}) {
    EXPECT_NE(usage.err.find(command), std::string::npos) << command << " in\n" << usage.err;
    EXPECT_NE(help.out.find(command), std::string::npos) << command << " in\n" << help.out;
  }
}

// Every option the help text offers is one the parser takes: each is tried on its own,
// with a value where the help shows one.
TEST(Objtool, EveryOptionInTheHelpIsAccepted) {
  ToolRun help = objtool("--help");
  std::istringstream lines(help.out.substr(help.out.find("convert options")));
  std::string line;
  int tried = 0;
  TempDir dir;
  while (std::getline(lines, line)) {
    if (line.rfind("  --", 0) != 0) continue;
    // The option and its value's name fill the column before the description.
    std::istringstream words(line.substr(0, line.find("  ", 4)));
    std::string option, argument;
    words >> option >> argument;
    std::string value = argument.empty() ? "" : argument == "LIST" ? "none" : "1";
    ToolRun r = objtool("convert " + fixture("cube.obj") + " " + dir.file("o.obj") + " " + option + " " + value);
    EXPECT_EQ(r.status, 0) << line << "\n" << r.err;
    ++tried;
  }
  EXPECT_GT(tried, 0) << help.out;
}

// The README's objtool examples ("$ objtool ..." in a fenced block, its output below
// up to the fence) run from the project's root and print what the README shows.
TEST(Objtool, ReadmeExamplesPrintWhatTheReadmeShows) {
  std::istringstream readme(readFile(ZELBAR_SOURCE_DIR "/README.md"));
  std::vector<std::pair<std::string, std::string>> examples;  // arguments, shown output
  bool inFence = false;
  bool inExample = false;
  std::string line;
  while (std::getline(readme, line)) {
    if (line.rfind("```", 0) == 0) {
      inFence = !inFence;
      inExample = false;
    } else if (inFence && line.rfind("$ objtool ", 0) == 0) {
      examples.push_back({line.substr(std::strlen("$ objtool ")), ""});
      inExample = true;
    } else if (inExample) {
      examples.back().second += line + "\n";
    }
  }
  ASSERT_FALSE(examples.empty()) << "no \"$ objtool\" example in the README";
  for (const auto& example : examples) {
    ToolRun r = objtool(example.first, ZELBAR_SOURCE_DIR);
    EXPECT_EQ(r.status, 0) << example.first << "\n" << r.err;
    EXPECT_EQ(r.out, example.second) << "objtool " << example.first;
  }
}

}  // namespace
