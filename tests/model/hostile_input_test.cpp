// Input meant to hurt the reader: files that are not regular files (a FIFO would hang
// it, a device would feed it without end), names long enough to flood a message and
// names with bytes a terminal would obey.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "model/model.h"
#include "tests/support/temp_dir.h"

using zelbar_test::TempDir;

namespace {

const std::string kEllipsis = "\xE2\x80\xA6";

// A reader that regresses into blocking on a FIFO would hang the whole test binary;
// the alarm's default action ends it instead, and the test fails.
class Watchdog {
 public:
  Watchdog() { alarm(20); }
  ~Watchdog() { alarm(0); }
};

// Everything the library says about a file that isn't a regular one.
struct NotRegular {
  const char* what;
  // Makes `name` inside dir something other than a regular file; returns false when
  // the system won't.
  bool (*make)(const TempDir& dir, const std::string& name);
};

void PrintTo(const NotRegular& c, std::ostream* out) { *out << c.what; }

bool makeFifo(const TempDir& dir, const std::string& name) {
  return mkfifo(dir.file(name).c_str(), 0600) == 0;
}

bool makeDirectory(const TempDir& dir, const std::string& name) {
  return mkdir(dir.file(name).c_str(), 0700) == 0;
}

bool makeDeviceLink(const TempDir& dir, const std::string& name) {
  return symlink("/dev/zero", dir.file(name).c_str()) == 0;
}

class NotRegularFile : public ::testing::TestWithParam<NotRegular> {
 protected:
  TempDir dir_;
  Watchdog watchdog_;
};

TEST_P(NotRegularFile, AsTheModelFailsLikeAMissingFile) {
  ASSERT_TRUE(GetParam().make(dir_, "m.obj"));
  std::string path = dir_.file("m.obj");
  std::string error;
  EXPECT_EQ(glmTryReadOBJ(path.c_str(), &error), nullptr);
  EXPECT_EQ(error, "glmReadOBJ() failed: can't open data file \"" + path + "\".");
}

TEST_P(NotRegularFile, AsTheMaterialLibraryFailsLikeAMissingFile) {
  ASSERT_TRUE(GetParam().make(dir_, "m.mtl"));
  std::string path = dir_.write("m.obj", "mtllib m.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
  std::string error;
  EXPECT_EQ(glmTryReadOBJ(path.c_str(), &error), nullptr);
  EXPECT_EQ(error, "glmReadMTL() failed: can't open material file \"" + dir_.file("m.mtl") + "\".");
}

INSTANTIATE_TEST_SUITE_P(Kinds, NotRegularFile,
                         ::testing::Values(NotRegular{"fifo", makeFifo}, NotRegular{"directory", makeDirectory},
                                           NotRegular{"device", makeDeviceLink}));

TEST(NotRegularFileDeath, FifoModelEndsTheProcessWithTheMissingFileMessage) {
  TempDir dir;
  ASSERT_TRUE(makeFifo(dir, "m.obj"));
  std::string path = dir.file("m.obj");
  EXPECT_EXIT(
      {
        alarm(20);
        glmReadOBJ(path.c_str());
      },
      ::testing::ExitedWithCode(1), "glmReadOBJ\\(\\) failed: can't open data file \"" + path + "\"\\.");
}

TEST(NotRegularFile, LibraryPathClimbingToADeviceIsRefused) {
  // "mtllib ../../dev/zero", with as many steps up as it takes from the model's folder.
  Watchdog watchdog;
  TempDir dir;
  std::string up;
  for (const auto& part : std::filesystem::path(dir.path()).relative_path()) {
    (void)part;
    up += "../";
  }
  std::string path = dir.write("m.obj", "mtllib " + up + "dev/zero\nv 0 0 0\n");
  std::string error;
  EXPECT_EQ(glmTryReadOBJ(path.c_str(), &error), nullptr);
  EXPECT_EQ(error, "glmReadMTL() failed: can't open material file \"" + dir.path() + "/" + up + "dev/zero\".");
}

// Each hostile name, where it ends up, and the message expected with the name cut.
class LongNames : public ::testing::Test {
 protected:
  std::string failure(const std::string& text) {
    path_ = dir_.write("m.obj", text);
    std::string error;
    ObjModel* model = glmTryReadOBJ(path_.c_str(), &error);
    EXPECT_EQ(model, nullptr);
    glmFreeModel(model);
    return error;
  }
  TempDir dir_;
  std::string path_;
};

// The two ends a long name without a usable file name keeps: 40 bytes each.
std::string cutInTheMiddle(const std::string& name) {
  return name.substr(0, 40) + kEllipsis + name.substr(name.size() - 40);
}

TEST_F(LongNames, UnknownKeywordKeepsBothEnds) {
  std::string keyword = "vq" + std::string(10 << 20, 'k');
  EXPECT_EQ(failure(keyword + " 1 2\n"), "glmFirstPass(): Unknown token \"" + cutInTheMiddle(keyword) + "\".");
}

TEST_F(LongNames, BadNumberAndFaceVertexKeepBothEnds) {
  std::string number(5000, '7');
  number += "x";
  std::string error = failure("v 1 " + number + " 3\n");
  EXPECT_EQ(error, "glmReadOBJ() failed: " + path_ + ":1: \"" + cutInTheMiddle(number) + "\" is not a number.");
  std::string vertex = "2/" + std::string(300, '1');
  error = failure("v 0 0 0\nv 0 0 0\nv 0 0 0\nf 1 " + vertex + " 3\n");
  EXPECT_EQ(error, "glmReadOBJ() failed: " + path_ + ":4: face vertex \"" + cutInTheMiddle(vertex) +
                       "\" does not match the form of the face's first vertex.");
}

// A name with a NUL byte used to end the message at the NUL, reason and all.
TEST_F(LongNames, NulInANumberIsShownAndTheReasonFollows) {
  std::string error = failure(std::string("v 0 0 0\nv 1\0 2 3\n", 17));
  EXPECT_EQ(error, "glmReadOBJ() failed: " + path_ + ":2: \"1\\x00\" is not a number.");
}

TEST_F(LongNames, MissingLibraryInALongFolderKeepsItsFileName) {
  std::string folder = dir_.path() + "/" + std::string(120, 'f');
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  std::string obj = folder + "/m.obj";
  path_ = dir_.write(obj.substr(dir_.path().size() + 1), "mtllib chair.mtl\n");
  std::string error;
  EXPECT_EQ(glmTryReadOBJ(obj.c_str(), &error), nullptr);
  std::string full = folder + "/chair.mtl";
  EXPECT_EQ(error, "glmReadMTL() failed: can't open material file \"" + full.substr(0, 70) + kEllipsis +
                       "/chair.mtl\".");
}

TEST_F(LongNames, UnknownMaterialWarningIsShortenedAndEscapedAndNamesUpToEightyBytesStayWhole) {
  std::string exact(80, 'e');
  std::string longer(10 << 20, 'u');
  std::string path = dir_.write("m.obj", "usemtl " + exact + "\nusemtl " + longer +
                                             "\nusemtl red\x1b]0;owned\x07\nv 0 0 0\n");
  testing::internal::CaptureStdout();
  ObjModel* model = glmTryReadOBJ(path.c_str(), nullptr);
  std::string out = testing::internal::GetCapturedStdout();
  ASSERT_NE(model, nullptr);
  glmFreeModel(model);
  EXPECT_EQ(out, "glmFindMaterial():  can't find material \"" + exact + "\".\n" +
                     "glmFindMaterial():  can't find material \"" + cutInTheMiddle(longer) + "\".\n" +
                     "glmFindMaterial():  can't find material \"red\\x1b]0;owned\\x07\".\n");
}

struct MessageNameCase {
  const char* what;
  std::string name;
  std::string shown;
};

void PrintTo(const MessageNameCase& c, std::ostream* out) { *out << c.what; }

class MessageName : public ::testing::TestWithParam<MessageNameCase> {};

TEST_P(MessageName, EscapesAndShortensInTheMiddle) {
  EXPECT_EQ(glmMessageName(GetParam().name), GetParam().shown);
  EXPECT_LE(glmMessageName(GetParam().name).size(), 80u + kEllipsis.size());
}

std::string repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

const std::string kE = "\xC3\xA9";  // é, two bytes

INSTANTIATE_TEST_SUITE_P(
    Names, MessageName,
    ::testing::Values(
        MessageNameCase{"ShortStaysWhole", "data/pooltable.obj", "data/pooltable.obj"},
        MessageNameCase{"EightyBytesStayWhole", std::string(80, 'n'), std::string(80, 'n')},
        MessageNameCase{"LongFolderKeepsTheFileName", "/" + std::string(92, 'd') + "/pooltable.obj",
                        "/" + std::string(65, 'd') + kEllipsis + "/pooltable.obj"},
        MessageNameCase{"LongFileNameKeepsBothEnds", "d/" + std::string(100, 'f'),
                        "d/" + std::string(38, 'f') + kEllipsis + std::string(40, 'f')},
        MessageNameCase{"Utf8StaysWholeAtBothCuts", "a" + repeat(kE, 60),
                        "a" + repeat(kE, 19) + kEllipsis + repeat(kE, 20)},
        MessageNameCase{"Utf8UnderEightyBytesStaysWhole", repeat(kE, 40), repeat(kE, 40)},
        MessageNameCase{"NulAndControlBytesAreEscaped", std::string("a\0b\x1b[31mc\x7f", 10),
                        "a\\x00b\\x1b[31mc\\x7f"},
        MessageNameCase{"BackslashIsDoubled", "a\\x41", "a\\\\x41"},
        MessageNameCase{"BrokenUtf8AndC1ControlsAreEscaped", "\xFF\xC3 \xC2\x9B \xED\xA0\x80",
                        "\\xff\\xc3 \\xc2\\x9b \\xed\\xa0\\x80"},
        MessageNameCase{"EscapesAreNeverCut", "ab" + std::string(30, '\x1b'),
                        "ab" + repeat("\\x1b", 9) + kEllipsis + repeat("\\x1b", 10)}),
    [](const ::testing::TestParamInfo<MessageNameCase>& info) { return std::string(info.param.what); });

}  // namespace
