// The readers under a host program's locale: a program that calls setlocale(LC_ALL, "")
// in a country that writes a decimal comma must read the same model as in the C locale.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

#include "model/model.h"
#include "tests/support/temp_dir.h"

using zelbar_test::TempDir;

namespace {

// A German locale made for the test alone with localedef (Latin-1, which builds in a
// second), switched on for the whole process as a host program would; each test
// switches back to C. LOCPATH points glibc at it without touching the system.
class DecimalCommaLocale {
 public:
  DecimalCommaLocale() {
    if (std::system("command -v localedef >/dev/null 2>&1") != 0) return;
    made_ = std::system(("localedef -i de_DE -f ISO-8859-1 '" + dir_.file("de_DE") + "' >/dev/null 2>&1").c_str()) == 0;
  }
  ~DecimalCommaLocale() { unsetenv("LOCPATH"); }
  bool localedefFound() const { return std::system("command -v localedef >/dev/null 2>&1") == 0; }
  bool made() const { return made_; }
  // True when the locale is now in force and really writes a decimal comma; back in C
  // otherwise.
  bool use() {
    setenv("LOCPATH", dir_.path().c_str(), 1);
    if (std::setlocale(LC_ALL, "de_DE") && std::strcmp(std::localeconv()->decimal_point, ",") == 0) return true;
    std::setlocale(LC_ALL, "C");
    return false;
  }

 private:
  TempDir dir_;
  bool made_ = false;
};

struct LocaleCase {
  const char* name;
  const char* obj;
  const char* mtl;      // written as m.mtl beside the OBJ file, or null
  float firstX;         // the first position's x, as the C locale reads it
};

void PrintTo(const LocaleCase& c, std::ostream* out) { *out << c.name; }

class ReadingUnderADecimalCommaLocale : public ::testing::TestWithParam<LocaleCase> {
 protected:
  // Made once for the table: localedef takes a second.
  static void SetUpTestSuite() { locale_ = new DecimalCommaLocale(); }
  static void TearDownTestSuite() {
    delete locale_;
    locale_ = nullptr;
  }
  static DecimalCommaLocale* locale_;
};

DecimalCommaLocale* ReadingUnderADecimalCommaLocale::locale_ = nullptr;

bool sameFloats(const float* a, const float* b, size_t count) {
  return (a == nullptr) == (b == nullptr) && (!a || std::memcmp(a, b, count * sizeof(float)) == 0);
}

TEST_P(ReadingUnderADecimalCommaLocale, GivesTheModelOfTheCLocale) {
  const LocaleCase& c = GetParam();
  DecimalCommaLocale& locale = *locale_;
  if (!locale.localedefFound()) GTEST_SKIP() << "localedef is not installed (Debian package libc-bin), so no "
                                                 "decimal-comma locale can be made for the test";
  ASSERT_TRUE(locale.made()) << "localedef could not build de_DE (is the Debian package locales installed?)";
  TempDir dir;
  if (c.mtl) dir.write("m.mtl", c.mtl);
  std::string path = dir.write("m.obj", c.obj);
  std::string error;
  ObjModel* reference = glmTryReadOBJ(path.c_str(), &error);
  ASSERT_NE(reference, nullptr) << error;
  EXPECT_EQ(reference->vertexArray[3], c.firstX);

  ASSERT_TRUE(locale.use()) << "the locale made by localedef did not take";
  ObjModel* model = glmTryReadOBJ(path.c_str(), &error);
  std::setlocale(LC_ALL, "C");  // before any check, so that a failure leaves no trace
  ASSERT_NE(model, nullptr) << error;
  EXPECT_EQ(model->vertexCount, reference->vertexCount);
  EXPECT_TRUE(sameFloats(model->vertexArray, reference->vertexArray, 3 * (size_t(reference->vertexCount) + 1)));
  EXPECT_EQ(model->normalCount, reference->normalCount);
  EXPECT_TRUE(sameFloats(model->normalArray, reference->normalArray, 3 * (size_t(reference->normalCount) + 1)));
  EXPECT_EQ(model->texCoordCount, reference->texCoordCount);
  EXPECT_TRUE(
      sameFloats(model->texCoordArray, reference->texCoordArray, 2 * (size_t(reference->texCoordCount) + 1)));
  ASSERT_EQ(model->materialCount, reference->materialCount);
  for (uint32_t i = 0; i < model->materialCount; ++i) {
    const ObjMaterial& m = model->materialArray[i];
    const ObjMaterial& r = reference->materialArray[i];
    EXPECT_TRUE(sameFloats(m.diffuseColor, r.diffuseColor, 4)) << m.name;
    EXPECT_TRUE(sameFloats(m.ambientColor, r.ambientColor, 4)) << m.name;
    EXPECT_TRUE(sameFloats(m.specularColor, r.specularColor, 4)) << m.name;
    EXPECT_TRUE(sameFloats(&m.shininess, &r.shininess, 1)) << m.name;
  }
  glmFreeModel(model);
  glmFreeModel(reference);
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, ReadingUnderADecimalCommaLocale,
    ::testing::Values(
        LocaleCase{"ShortDecimals", "v 0.5 1.25 -2.5\nvn 0 0.5 1\nvt 0.25 0.75\n", nullptr, 0.5f},
        LocaleCase{"ManyDigits", "v 0.12345678901234567890123 1 0\n", nullptr, 0.12345679f},
        LocaleCase{"ExponentsAndValuesAtFloatsEdges", "v 1.5e-3 -2.5E+3 3.4028234e38\nv 1e-40 -1e-50 7e-46\n",
                   nullptr, 1.5e-3f},
        LocaleCase{"MaterialNumbers", "mtllib m.mtl\nv 2 0 0\nusemtl wood\n",
                   "newmtl wood\nKd 0.123456789012345678 0.5 1\nKa 0.2\nNs 96.00000000000000000001\n", 2.0f}),
    [](const ::testing::TestParamInfo<LocaleCase>& info) { return std::string(info.param.name); });

}  // namespace
