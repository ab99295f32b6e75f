// The counting pass's quick count of plain lines must give what the statement-by-
// statement count gives for every line it takes, and hand every other line back at
// its start; both vector widths are held to that.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "model/plain_line_counter.h"
#include "model/text_scanner.h"

using zelbar_model::isBlank;
using zelbar_model::PlainLineCounter;

namespace {

using Counts = PlainLineCounter::Counts;

const PlainLineCounter::Lanes kEveryLanes[] = {PlainLineCounter::kSse2, PlainLineCounter::kAvx2};

// The text in a buffer of its own size, so that a read past its end is caught by the
// sanitizer build.
struct Buffer {
  explicit Buffer(const std::string& text) : size(text.size()), bytes(new char[text.size() ? text.size() : 1]) {
    std::memcpy(bytes.get(), text.data(), text.size());
  }
  const char* begin() const { return bytes.get(); }
  const char* end() const { return bytes.get() + size; }
  size_t size;
  std::unique_ptr<char[]> bytes;
};

// The statement-by-statement count of the reader for the statements that begin in
// [from, to): positions, normals and texture coordinates by their keyword alone, a
// face's words while they begin like integers, over line ends too. Fails the test when
// such a statement runs on past `to` or is a face of fewer than three words, which the
// quick count must leave to the general one.
Counts generalCount(const std::string& text, size_t from, size_t to) {
  Counts c;
  size_t i = from, n = text.size();
  auto integerAt = [&](size_t k) {
    if (k < n && (text[k] == '+' || text[k] == '-')) ++k;
    return k < n && text[k] >= '0' && text[k] <= '9';
  };
  auto skipLine = [&] {
    while (i < n && text[i] != '\n') ++i;
    if (i < n) ++i;
  };
  for (;;) {
    while (i < n && isBlank(text[i])) ++i;
    if (i >= n || i >= to) break;
    size_t start = i;
    size_t j = i;
    while (j < n && !isBlank(text[j])) ++j;
    if (text[i] == 'v') {
      if (j - i == 1) {
        ++c.vertices;
      } else if (text[i + 1] == 'n') {
        ++c.normals;
      } else if (text[i + 1] == 't') {
        ++c.texCoords;
      } else {
        ADD_FAILURE() << "unknown token at " << start << " counted";
      }
      skipLine();
    } else if (text[i] == 'f') {
      i = j;
      uint64_t words = 0;
      for (;;) {
        while (i < n && isBlank(text[i])) ++i;
        if (!integerAt(i)) break;
        ++words;
        while (i < n && !isBlank(text[i])) ++i;
      }
      EXPECT_GE(words, 3u) << "short face at " << start << " counted";
      if (words >= 3) c.triangles += words - 2;
    } else {
      ADD_FAILURE() << "statement \"" << text.substr(i, j - i) << "\" at " << start << " counted";
      skipLine();
    }
    EXPECT_LE(i, to) << "the statement at " << start << " runs on past where the quick count stopped";
  }
  return c;
}

// Runs the quick count from the line start `from` and checks it against the general
// count; returns where it stopped.
size_t checkedCount(const std::string& text, size_t from, size_t stop, PlainLineCounter::Lanes lanes,
                    uint64_t room = 0x3FFFFFFF) {
  Buffer buffer(text);
  Counts quick;
  const char* resume = PlainLineCounter::count(buffer.begin() + from, buffer.begin() + stop, buffer.end(), room,
                                               &quick, lanes);
  size_t at = static_cast<size_t>(resume - buffer.begin());
  EXPECT_GE(at, from);
  EXPECT_LE(at, std::max(from, stop));
  EXPECT_TRUE(at == from || text[at - 1] == '\n') << "stopped inside a line, at " << at;
  Counts general = generalCount(text, from, at);
  EXPECT_EQ(quick.vertices, general.vertices);
  EXPECT_EQ(quick.normals, general.normals);
  EXPECT_EQ(quick.texCoords, general.texCoords);
  EXPECT_EQ(quick.triangles, general.triangles);
  EXPECT_LE(quick.triangles, room);
  return at;
}

const char* const kPlainLines[] = {"v 1.5 -2 3\n", "vn 0 0.25 1\n", "vt 0.5 0.25\n", "f 1/2/3 4/5/6 7/8/9\n",
                                   "f 1 2 3 4\n",  "f 1//2 3//4 5//6\n"};

std::string plainRun(int lines) {
  std::string run;
  for (int i = 0; i < lines; ++i) run += kPlainLines[i % 6];
  return run;
}

// Where the quick count must stop around one line set among plain ones.
enum Expect {
  TAKEN,            // counted with the plain lines around it
  LEFT,             // handed over at its start
  LEFT_WITH_FACE,   // handed over with the face before it, which its words may continue
};

struct Case {
  const char* what;
  std::string line;
  Expect expect;
};

// A line of `bytes` bytes with its line feed: the keyword, three words and blanks.
std::string lineOf(const char* keyword, size_t bytes) {
  std::string line = std::string(keyword) + " 1 2 3";
  line.resize(bytes - 1, ' ');
  return line + "\n";
}

void PrintTo(const Case& c, std::ostream* out) { *out << c.what; }

class OneLine : public ::testing::TestWithParam<Case> {};

TEST_P(OneLine, IsCountedAsTheGeneralCountDoesOrHandedOver) {
  const Case& c = GetParam();
  const std::string before = plainRun(9) + "f 1 2 3\n";
  const std::string text = before + c.line + plainRun(12);
  for (PlainLineCounter::Lanes lanes : kEveryLanes) {
    if (!PlainLineCounter::available(lanes)) continue;
    SCOPED_TRACE(lanes == PlainLineCounter::kAvx2 ? "AVX2" : "SSE2");
    size_t at = checkedCount(text, 0, text.size(), lanes);
    size_t lastFace = before.size() - std::strlen("f 1 2 3\n");
    switch (c.expect) {
      case TAKEN:
        EXPECT_GE(at, before.size() + c.line.size());
        break;
      case LEFT:
        EXPECT_EQ(at, before.size());
        break;
      case LEFT_WITH_FACE:
        EXPECT_EQ(at, lastFace);
        break;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    PlainLineCounter, OneLine,
    ::testing::Values(Case{"face of three words", "f 1 2 3\n", TAKEN},
                      Case{"face with blanks of every kind", "f 1\t2 \v3\f 4  \r\n", TAKEN},
                      Case{"face with leading zeros and double slashes", "f 01//0 2//0 3//0\n", TAKEN},
                      Case{"face of 66 bytes", lineOf("f", 66), TAKEN},
                      Case{"face of 67 bytes", lineOf("f", 67), TAKEN},
                      Case{"face of 130 bytes", lineOf("f", 130), TAKEN},
                      Case{"face of 131 bytes", lineOf("f", 131), TAKEN},
                      Case{"face of 300 bytes", lineOf("f", 300), TAKEN},
                      Case{"face of 64 bytes that ends in a letter", lineOf("f", 63).insert(62, "x"), LEFT},
                      Case{"face of 100 bytes with a letter after 64", lineOf("f", 99).insert(80, "x"), LEFT},
                      Case{"face of 200 bytes with a letter after 128", lineOf("f", 199).insert(150, "x"), LEFT},
                      Case{"face with a word across 130 bytes", "f 1 2 3" + std::string(121, ' ') + "12/34 5//6\n", TAKEN},
                      Case{"face with a word across 66 bytes", "f 1 2 3" + std::string(55, ' ') + "12/34\n", TAKEN},
                      Case{"face with a signed word far on", "f 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 -17\n", LEFT},
                      Case{"face with a slash word far on", "f 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 /17\n", LEFT},
                      Case{"face of two words", "f 1 2\n", LEFT},
                      Case{"face without words", "f \n", LEFT},
                      Case{"face with a signed word", "f 1 -2 3\n", LEFT},
                      Case{"face with a word that begins with a slash", "f 1 /2 3\n", LEFT},
                      Case{"face with a comment", "f 1 2 3 # end\n", LEFT},
                      Case{"face with a letter word", "f 1 2 x 3\n", LEFT},
                      Case{"face with a word that goes on with a letter", "f 1 2a 3\n", TAKEN},
                      Case{"face with a NUL in a word", std::string("f 1 2 3\0\n", 9), TAKEN},
                      Case{"face with a word of a NUL", std::string("f 1 2 3 \0\n", 10), LEFT},
                      Case{"face after a tab", "f\t1 2 3\n", LEFT},
                      Case{"position of 64 bytes", lineOf("v", 64), TAKEN},
                      Case{"position of 65 bytes", lineOf("v", 65), TAKEN},
                      Case{"position of 300 bytes", lineOf("v", 300), TAKEN},
                      Case{"position after a tab", "v\t1 2 3\n", LEFT},
                      Case{"normal without numbers", "vn\n", LEFT},
                      Case{"unknown v token", "vx 1 2\n", LEFT},
                      Case{"group", "g part\n", LEFT},
                      Case{"comment", "# note\n", LEFT},
                      Case{"empty line", "\n", LEFT_WITH_FACE},
                      Case{"line of a number", "4 5\n", LEFT_WITH_FACE},
                      Case{"line of a signed number", "-4\n", LEFT_WITH_FACE},
                      Case{"line of a plus sign", "+x\n", LEFT_WITH_FACE},
                      Case{"line that begins with a blank", " 4\n", LEFT_WITH_FACE},
                      Case{"line that begins with a carriage return", "\r\n", LEFT_WITH_FACE}));

TEST(PlainLineCounter, StopsAtTheStretchEndAndNearTheTextEnd) {
  const std::string text = plainRun(60);
  for (PlainLineCounter::Lanes lanes : kEveryLanes) {
    if (!PlainLineCounter::available(lanes)) continue;
    size_t stop = text.find('\n', text.size() / 2) + 1;
    EXPECT_EQ(checkedCount(text, 0, stop, lanes), stop);
    size_t whole = checkedCount(text, 0, text.size(), lanes);
    EXPECT_GE(whole + 64, text.size());
    EXPECT_EQ(checkedCount(text, stop, stop, lanes), stop);
    EXPECT_EQ(checkedCount(text.substr(0, 40), 0, 40, lanes), 0u);
    // A long line whose line feed lies where no whole step can be read is left over.
    for (const char* keyword : {"v", "f"}) {
      const std::string longLast = plainRun(12) + lineOf(keyword, 150);
      size_t last = longLast.size() - 150;
      EXPECT_EQ(checkedCount(longLast, 0, longLast.size(), lanes), last) << keyword;
    }
  }
}

TEST(PlainLineCounter, LeavesTheFaceThatWouldPassTheTriangleRoom) {
  const std::string text = plainRun(40);
  for (PlainLineCounter::Lanes lanes : kEveryLanes) {
    if (!PlainLineCounter::available(lanes)) continue;
    for (uint64_t room : {0, 1, 2, 3, 7}) {
      size_t at = checkedCount(text, 0, text.size(), lanes, room);
      EXPECT_EQ(text[at], 'f') << room;
    }
  }
}

// Plain lines mixed with every kind of line the quick count must not take, from every
// line start to random stops: both widths agree with the general count and each other.
TEST(PlainLineCounter, MatchesTheGeneralCountOnMixedText) {
  const char* const others[] = {"f 1 2\n",     "f 1 2 3\t\n",  "f 1 2 3\r\n",   "f -1 -2 -3\n",   "f /1 2 3\n",
                                "f 1 2 3 #\n", "3 4\n",        " 5\n",          "\n",             "# c\n",
                                "g name\n",    "vx 1\n",       "v\t1 2 3\n",    "f\t1 2 3\n",     "+1 2\n",
                                "-1\n",        "f 1  2   3 \n", "vn\n",         "f\n",            "fo 1 2 3\n",
                                "f 1/2/3 4/5/6 7/8/9/\n",      "\xff\n",        "f 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22\n",
                                "f 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 -17\n",
                                "f 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 /17\n",
                                "v 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28\n"};
  std::mt19937 random(20261215);
  std::uniform_int_distribution<int> pickPlain(0, 5), pickOther(0, sizeof others / sizeof others[0] - 1),
      percent(0, 99), lines(1, 120);
  for (int round = 0; round < 400; ++round) {
    std::string text;
    std::vector<size_t> starts;
    int count = lines(random);
    int otherShare = round % 4 == 0 ? 2 : 15;
    for (int i = 0; i < count; ++i) {
      starts.push_back(text.size());
      text += percent(random) < otherShare ? others[pickOther(random)] : kPlainLines[pickPlain(random)];
    }
    if (round % 3 == 0) text.pop_back();  // no line feed at the end
    starts.push_back(text.size());
    std::uniform_int_distribution<size_t> pickStart(0, starts.size() - 1);
    for (int trial = 0; trial < 4; ++trial) {
      size_t from = starts[pickStart(random)], stop = starts[pickStart(random)];
      if (stop < from) std::swap(from, stop);
      size_t at[2] = {0, 0};
      for (int k = 0; k < 2; ++k) {
        if (!PlainLineCounter::available(kEveryLanes[k])) continue;
        at[k] = checkedCount(text, from, stop, kEveryLanes[k]);
      }
      if (PlainLineCounter::available(PlainLineCounter::kAvx2)) {
        EXPECT_EQ(at[0], at[1]);
      }
      if (::testing::Test::HasFailure()) return;
    }
  }
}

}  // namespace
