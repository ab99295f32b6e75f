// Reading with two threads, or a window at a time whatever the windows' size, must give
// the model one thread gives, bit for bit, and the same messages: on generated files
// with groups met again across the halves, material uses, negative references, run-on
// lines and carriage returns, and on the same files with one fault put in somewhere,
// where the first fault in file order must be the one reported.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "model/model.h"
#include "tests/support/temp_dir.h"

using zelbar_test::TempDir;

namespace {

// Everything a model holds, as text, floats by their bits.
std::string dump(const ObjModel* m) {
  std::string out;
  auto bits = [&out](const float* values, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      uint32_t b;
      std::memcpy(&b, &values[i], sizeof b);
      out += std::to_string(b) + ",";
    }
    out += "\n";
  };
  out += std::string(m->filePath) + "|" + (m->materialLibrary ? m->materialLibrary : "(none)") + "\n";
  out += std::to_string(m->vertexCount) + " " + std::to_string(m->normalCount) + " " +
         std::to_string(m->texCoordCount) + " " + std::to_string(m->triangleCount) + " " +
         std::to_string(m->materialCount) + " " + std::to_string(m->groupCount) + "\n";
  bits(m->vertexArray + 3, 3 * size_t(m->vertexCount));
  if (m->normalArray) bits(m->normalArray + 3, 3 * size_t(m->normalCount));
  if (m->texCoordArray) bits(m->texCoordArray + 2, 2 * size_t(m->texCoordCount));
  for (uint32_t t = 0; t < m->triangleCount; ++t) {
    const ObjTriangle& tri = m->triangleArray[t];
    for (int k = 0; k < 3; ++k) {
      out += std::to_string(tri.vertexIndex[k]) + "/" + std::to_string(tri.texCoordIndex[k]) + "/" +
             std::to_string(tri.normalIndex[k]) + " ";
    }
    out += std::to_string(tri.facetNormalIndex) + "\n";
  }
  for (uint32_t i = 0; i < m->materialCount; ++i) {
    const ObjMaterial& mat = m->materialArray[i];
    out += std::string(mat.name) + ":";
    bits(mat.diffuseColor, 4);
    bits(mat.ambientColor, 4);
    bits(mat.specularColor, 4);
    bits(&mat.shininess, 1);
  }
  for (const ObjGroup* g = m->groupList; g; g = g->next) {
    out += "group [" + std::string(g->name) + "] material " + std::to_string(g->materialIndex) + ":";
    for (uint32_t i = 0; i < g->triangleCount; ++i) out += " " + std::to_string(g->triangleIndices[i]);
    out += "\n";
  }
  return out;
}

// A file of every kind of line the reader knows, with groups that come back.
std::string generate(std::mt19937& random, int statements) {
  std::uniform_int_distribution<int> kind(0, 99), small(0, 5);
  std::uniform_real_distribution<float> coordinate(-100.0f, 100.0f);
  std::string text = "# generated\nmtllib lib.mtl\n";
  int v = 0, vt = 0, vn = 0;
  const char* eol[] = {"\n", "\r\n"};
  const char* groups[] = {"g a", "g b", "g a\rb", "g default", "g  spaced name", "g c"};
  const char* uses[] = {"usemtl red", "usemtl green", "usemtl nowhere", "usemtl x red"};
  char number[64];
  for (int i = 0; i < statements; ++i) {
    int k = kind(random);
    const char* end = eol[random() % 2];
    if (k < 30 || v < 3) {
      std::snprintf(number, sizeof number, "v %.6f %g %.3e", coordinate(random), coordinate(random),
                    coordinate(random));
      text += number;
      if (k % 7 == 0) text += "\n 1.5";  // a position whose last number runs on
      text += end;
      ++v;
    } else if (k < 40) {
      std::snprintf(number, sizeof number, k % 3 == 0 ? "vt %.4f" : "vt %.4f %.5f 0", coordinate(random),
                    coordinate(random));
      text += number + std::string(end);
      ++vt;
    } else if (k < 50) {
      std::snprintf(number, sizeof number, "vn %.7f %.7f %.7f", coordinate(random), coordinate(random),
                    coordinate(random));
      text += number + std::string(end);
      ++vn;
    } else if (k < 85) {
      int corners = 3 + small(random) % 3;
      int form = (vt > 0 && vn > 0) ? small(random) % 4 : 0;
      std::string face = "f";
      for (int c = 0; c < corners; ++c) {
        auto pick = [&random](int count) {
          int index = std::uniform_int_distribution<int>(1, count)(random);
          return random() % 4 == 0 ? std::to_string(index - count - 1) : std::to_string(index);
        };
        std::string p = pick(v);
        if (form == 0) face += " " + p;
        if (form == 1) face += " " + p + "/" + pick(vt);
        if (form == 2) face += " " + p + "//" + pick(vn);
        if (form == 3) face += " " + p + "/" + pick(vt) + "/" + pick(vn);
        if (c == 3 && k % 5 == 0) face += "\n";  // corners that run on to the next line
      }
      text += face + end;
    } else if (k < 93) {
      text += groups[small(random) % 6] + std::string(end);
    } else if (k < 97) {
      text += uses[small(random) % 4] + std::string(end);
    } else {
      text += "# a comment f 1 2 3" + std::string(end);
    }
  }
  return text;
}

struct Outcome {
  std::string model, error, printed;
};

// Reads the file with that many threads and, when `window` is given, windows of that
// many bytes instead of the reader's own.
Outcome readWith(const std::string& path, int threads, const char* window = nullptr) {
  Outcome o;
  if (window) setenv("ZELBAR_READ_WINDOW", window, 1);
  testing::internal::CaptureStdout();
  ObjModel* m = glmTryReadOBJThreads(path.c_str(), threads, &o.error);
  o.printed = testing::internal::GetCapturedStdout();
  if (window) unsetenv("ZELBAR_READ_WINDOW");
  if (m) o.model = dump(m);
  glmFreeModel(m);
  return o;
}

// Reads the file's text from memory, where it is one window.
Outcome readAsText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Outcome o;
  testing::internal::CaptureStdout();
  ObjModel* m = glmTryReadOBJText(path.c_str(), text.data(), text.size(), &o.error);
  o.printed = testing::internal::GetCapturedStdout();
  if (m) o.model = dump(m);
  glmFreeModel(m);
  return o;
}

// One thread with the reader's own windows against two threads, against windows so
// small that statements and runs of lines are cut at almost every window end, and
// against the text read from memory.
void expectSame(const std::string& path, const std::string& what) {
  Outcome one = readWith(path, 1);
  struct Way {
    const char* name;
    Outcome outcome;
  };
  Way ways[] = {{"two threads", readWith(path, 2)},
                {"16-byte windows", readWith(path, 1, "16")},
                {"64-byte windows, two threads", readWith(path, 2, "64")},
                {"1000-byte windows", readWith(path, 1, "1000")},
                {"text in memory", readAsText(path)}};
  for (const Way& way : ways) {
    EXPECT_EQ(one.error, way.outcome.error) << what << ", " << way.name;
    EXPECT_EQ(one.printed, way.outcome.printed) << what << ", " << way.name;
    EXPECT_TRUE(one.model == way.outcome.model) << what << ", " << way.name << ": the models differ";
  }
}

class TwoThreads : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.write("lib.mtl", "newmtl red\nKd 1 0 0\nnewmtl green\nKd 0 1 0\nNs 200\nnewmtl red\n");
  }
  TempDir dir_;
};

TEST_F(TwoThreads, GiveTheModelAndMessagesOfOneThreadOnGeneratedFiles) {
  std::mt19937 random(1215);
  for (int round = 0; round < 12; ++round) {
    std::string text = generate(random, 200 + 150 * round);
    std::string path = dir_.write("m" + std::to_string(round) + ".obj", text);
    Outcome one = readWith(path, 1);
    ASSERT_EQ(one.error, "") << "round " << round;  // the generated files are sound
    expectSame(path, "round " + std::to_string(round));
  }
}

TEST_F(TwoThreads, ReportTheFirstFaultInFileOrder) {
  // Faults of the counting pass and of the fill pass, put in early, late, or both.
  // "v 1 2" reads on into the next line for its third number, which is a keyword.
  const char* faults[] = {"vp 1 2\n", "f 1 2\n", "v 1 x 2\n", "f 1 2 999999\n", "f 1/1 2 3\n",
                          "mtllib\n", "mtllib missing.mtl\n", "vt\n", "f 0 1 2\n", "v 1 2\n"};
  std::mt19937 random(77);
  int round = 0;
  for (const char* early : faults) {
    for (const char* late : faults) {
      std::string text = generate(random, 300);
      // Lines that begin with a letter, so the faults land on whole lines.
      size_t first = text.find("\nv ", text.size() / 4) + 1;
      size_t second = text.find("\nv ", 3 * text.size() / 4) + 1;
      std::string both = text.substr(0, first) + early + text.substr(first, second - first) + late + text.substr(second);
      std::string lateOnly = text.substr(0, second) + late + text.substr(second);
      for (const std::string& faulty : {both, lateOnly}) {
        std::string path = dir_.write("fault" + std::to_string(round++) + ".obj", faulty);
        Outcome one = readWith(path, 1);
        EXPECT_NE(one.error, "") << faulty;
        expectSame(path, std::string("faults ") + early + " / " + late);
      }
    }
  }
}

TEST_F(TwoThreads, ResolveNegativeReferencesFromWhatTheFirstHalfRead) {
  // The second half begins with faces that count back into the first half.
  std::string text;
  for (int i = 0; i < 400; ++i) text += "v " + std::to_string(i) + " 0 0\nvt 0." + std::to_string(i) + "\n";
  text += "g second\n";
  for (int i = 0; i < 400; ++i) text += "f -1/-1 -400/-2 -17/-3\nf 1/1 -2/2 3/-400\n";
  std::string path = dir_.write("negative.obj", text);
  Outcome two = readWith(path, 2);
  ASSERT_EQ(two.error, "");
  EXPECT_NE(two.model.find("400/400/0 1/399/0 384/398/0"), std::string::npos);
  expectSame(path, "negative references");
}

TEST_F(TwoThreads, ReadAFileWithoutAPlaceToSplitAsOneThreadDoes) {
  // Every line after the middle begins with a blank, so no line end there is known to
  // start a statement; the second half of it runs on from a face of the first half.
  std::string text = "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\ng strip\nf 1 2 3";
  for (int i = 0; i < 300; ++i) text += "\n 4 " + std::to_string(1 + i % 3);
  text += "\n  usemtl red\n";
  std::string path = dir_.write("nosplit.obj", text);
  Outcome two = readWith(path, 2);
  ASSERT_EQ(two.error, "");
  EXPECT_NE(two.model.find(" 1 2 3 4 5 6 7 8 9"), std::string::npos);
  expectSame(path, "no place to split");
}

}  // namespace
