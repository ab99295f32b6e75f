// The face word rule (model/text_scanner.h): a vertex word ends at a blank or at the
// end of the text, and nowhere else. One table of face lines, each read every way the
// reader has: with room behind the face (where the quick face reader takes the usual
// words) and as the last bytes of the text (where only the careful reader may look),
// with one thread and with two, and counted by the plain line counter with each kind
// of lanes this processor has. Every way must find the same words.
#include <gtest/gtest.h>

#include <string>

#include "model/model.h"
#include "model/plain_line_counter.h"
#include "tests/support/temp_dir.h"

using zelbar_model::PlainLineCounter;
using zelbar_test::TempDir;

namespace {

struct FaceCase {
  const char* name;
  std::string face;  // a face line without its line end
  int triangles;     // the triangles it reads to, or -1 for a fault
  unsigned first[3];  // the positions of its first triangle
  const char* fault;  // a part of the fault's message
  int counted;        // the triangles the words give when counted (before any check)
  bool plain;         // the plain line counter must take it (where it has lanes)
};

std::ostream& operator<<(std::ostream& out, const FaceCase& c) { return out << c.name; }

// Nine of each element, so that every form's references resolve; long enough that the
// middle of the text, where two threads cut it, comes before the face.
std::string header() {
  std::string text;
  for (int i = 1; i <= 9; ++i) {
    text += "v " + std::to_string(i) + " 0 0\nvt 0." + std::to_string(i) + " 0\nvn 0 0 1\n";
  }
  return text;
}

// A comment long enough that every quick reader and counter has its room after the face.
const std::string kPadding = "\n# " + std::string(120, 'x') + "\n";

class FaceWords : public ::testing::TestWithParam<FaceCase> {
 protected:
  TempDir dir;
};

TEST_P(FaceWords, EveryReaderPathFindsTheSameWords) {
  const FaceCase& c = GetParam();
  const std::string layouts[2][2] = {{"padded", header() + c.face + kPadding}, {"at the end", header() + c.face}};
  for (const auto& layout : layouts) {
    const std::string path = dir.write("face.obj", layout[1]);
    for (int threads = 1; threads <= 2; ++threads) {
      SCOPED_TRACE(layout[0] + ", " + std::to_string(threads) + " thread(s)");
      std::string error;
      ObjModel* model = glmTryReadOBJThreads(path.c_str(), threads, &error);
      if (c.triangles < 0) {
        EXPECT_EQ(model, nullptr);
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
        glmFreeModel(model);
        continue;
      }
      ASSERT_NE(model, nullptr) << error;
      EXPECT_EQ(model->triangleCount, static_cast<uint32_t>(c.triangles));
      if (model->triangleCount > 0) {
        const ObjTriangle& t = model->triangleArray[0];
        EXPECT_EQ(t.vertexIndex[0], c.first[0]);
        EXPECT_EQ(t.vertexIndex[1], c.first[1]);
        EXPECT_EQ(t.vertexIndex[2], c.first[2]);
      }
      glmFreeModel(model);
    }
  }

  // The counter either counts the face line as the general count does or leaves it.
  const std::string text = c.face + kPadding;
  for (PlainLineCounter::Lanes lanes : {PlainLineCounter::kSse2, PlainLineCounter::kAvx2}) {
    if (!PlainLineCounter::available(lanes)) continue;
    SCOPED_TRACE(lanes == PlainLineCounter::kSse2 ? "SSE2 lanes" : "AVX2 lanes");
    PlainLineCounter::Counts counts;
    const char* begin = text.data();
    const char* end = begin + text.size();
    const char* left = PlainLineCounter::count(begin, end, end, 1000, &counts, lanes);
    if (left == begin) {
      EXPECT_FALSE(c.plain) << "a plain face line was left to the general count";
      EXPECT_EQ(counts.triangles, 0u);
    } else {
      EXPECT_EQ(counts.triangles, static_cast<uint64_t>(c.counted));
    }
  }
}

const FaceCase kCases[] = {
    {"Spaces", "f 1 2 3", 1, {1, 2, 3}, "", 1, true},
    {"AFanOfFive", "f 1 2 3 4 5", 3, {1, 2, 3}, "", 3, true},
    {"Tabs", "f\t1\t2\t3", 1, {1, 2, 3}, "", 1, false},
    {"VerticalTabAndFormFeed", "f 1\v2\f3", 1, {1, 2, 3}, "", 1, true},
    {"CarriageReturnAtTheEnd", "f 1 2 3\r", 1, {1, 2, 3}, "", 1, true},
    {"BlanksAtTheEnd", "f 1 2 3  \t ", 1, {1, 2, 3}, "", 1, true},
    {"CommentAfterABlank", "f 1 2 3 # three", 1, {1, 2, 3}, "", 1, false},
    {"ManyBlanksBetween", "f 1   2 \t 3", 1, {1, 2, 3}, "", 1, true},
    {"LeadingZeros", "f 0001 02 3", 1, {1, 2, 3}, "", 1, true},
    {"Signs", "f -3 +2 -1", 1, {7, 2, 9}, "", 1, false},
    {"AllThreeNumbers", "f 1/1/1 2/2/2 3/3/3 4/4/4", 2, {1, 2, 3}, "", 2, true},
    {"PositionAndTexture", "f 4/1 5/2\t6/3", 1, {4, 5, 6}, "", 1, true},
    {"PositionAndNormal", "f 7//1 8//2 9//3", 1, {7, 8, 9}, "", 1, true},
    {"GoesOnOverALineEnd", "f 1 2\n3 4", 2, {1, 2, 3}, "", 2, false},
    {"CommentRightAfterAWord", "f 1 2 3# three", -1, {}, "face vertex \"3#\" does not match", 1, false},
    {"LetterRightAfterAWord", "f 1 2 3x", -1, {}, "face vertex \"3x\" does not match", 1, false},
    {"SlashEndingAPositionWord", "f 1 2/ 3", -1, {}, "face vertex \"2/\" does not match", 1, false},
    {"FourthNumber", "f 1/1/1/1 2/2/2 3/3/3", -1, {}, "face vertex \"1/1/1/1\" does not match", 1, false},
    {"LetterAfterAFullWord", "f 1/1/1 2/2/2x 3/3/3", -1, {}, "face vertex \"2/2/2x\" does not match", 1, false},
    {"NoBreakSpaceIsNoBlank", "f 1 2\xA0" "3 4", -1, {}, "face vertex \"2\\xa03\" does not match", 1, false},
    {"HighByteAfterAWord", "f 1 2 3\x85", -1, {}, "does not match", 1, false},
    {"NulIsNoBlank", std::string("f 1 2\0003", 7), -1, {}, "face with fewer than three vertices", -1, false},
    {"TwoWords", "f 1 2", -1, {}, "face with fewer than three vertices", -1, false},
};

INSTANTIATE_TEST_SUITE_P(Table, FaceWords, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FaceCase>& info) { return info.param.name; });

}  // namespace
