// The writer's numbers against printf in the C locale: every edge of "%f" (signs,
// zeros, ties, the largest and smallest floats, infinities, not-a-numbers) and a large
// random sample of floats across every exponent and near every rounding boundary.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "model/number_writer.h"

using zelbar_model::writeFixed;
using zelbar_model::writeUnsigned;

namespace {

// The result of writeFixed marks where the text stops, so the string is built from it and no
// terminating zero is looked for.
std::string fixedText(float value) {
  char text[zelbar_model::kMaxFloatFixedText + 1];
  return std::string(text, writeFixed(value, text));
}

std::string fixedText(double value) {
  char text[zelbar_model::kMaxDoubleFixedText + 1];
  return std::string(text, writeFixed(value, text));
}

// The longest "%f" text of a double is that of -DBL_MAX: a sign, 309 digits, a point and six
// decimals, 317 characters, so 400 leaves room. A float argument widens to double without changing
// its value. Failure messages pass "%a" to show the exact value.
std::string printfText(double value, const char* format = "%f") {
  char text[400];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Copying the bytes is the defined way to reinterpret the bits; reading them through a cast
// pointer would break the aliasing rules.
float floatFromBits(uint32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

struct FixedCase {
  float value;
  const char* expected;
};

// GoogleTest finds this by argument type and shows the expected text for a parameter instead of
// its raw bytes.
void PrintTo(const FixedCase& c, std::ostream* out) { *out << c.expected; }

class FixedEdges : public ::testing::TestWithParam<FixedCase> {};

// The literal is held against printf as well, so a mistyped expectation cannot pass as a writer
// error.
TEST_P(FixedEdges, MatchPrintf) {
  EXPECT_EQ(fixedText(GetParam().value), GetParam().expected);
  EXPECT_EQ(printfText(GetParam().value), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, FixedEdges,
    ::testing::Values(FixedCase{0.0f, "0.000000"}, FixedCase{-0.0f, "-0.000000"},
                      FixedCase{1e-7f, "0.000000"}, FixedCase{-4e-7f, "-0.000000"},
                      FixedCase{-6e-7f, "-0.000001"}, FixedCase{FLT_TRUE_MIN, "0.000000"},
                      FixedCase{-FLT_TRUE_MIN, "-0.000000"}, FixedCase{FLT_MIN, "0.000000"},
                      // Ties: k/128 for odd k lies exactly halfway between two millionths.
                      FixedCase{1.0f / 128, "0.007812"}, FixedCase{3.0f / 128, "0.023438"},
                      FixedCase{-5.0f / 128, "-0.039062"}, FixedCase{1023.0f + 127.0f / 128, "1023.992188"},
                      FixedCase{0.5f, "0.500000"}, FixedCase{-1.25f, "-1.250000"},
                      FixedCase{0.1f, "0.100000"}, FixedCase{123456.789f, "123456.789062"},
                      FixedCase{0.99999994f, "1.000000"}, FixedCase{-130.98f, "-130.979996"},
                      FixedCase{1099511627775.9f, "1099511627776.000000"},  // just below 2^40
                      FixedCase{1099511627776.0f, "1099511627776.000000"},  // 2^40
                      FixedCase{-1e20f, "-100000002004087734272.000000"},
                      FixedCase{FLT_MAX, "340282346638528859811704183484516925440.000000"},
                      FixedCase{-FLT_MAX, "-340282346638528859811704183484516925440.000000"},
                      FixedCase{std::numeric_limits<float>::infinity(), "inf"},
                      FixedCase{-std::numeric_limits<float>::infinity(), "-inf"},
                      FixedCase{std::numeric_limits<float>::quiet_NaN(), "nan"},
                      FixedCase{-std::numeric_limits<float>::quiet_NaN(), "-nan"}));

// Floats drawn four ways, each compared with printf: any bit pattern (every exponent,
// subnormals, infinities and not-a-numbers), the exponents of model coordinates and
// the edges of the fast path (2^-27 to 2^43), the floats on and next to the halfway
// points between two millionths, and the exact ties k/128.
TEST(FixedSample, MatchesPrintfOnSixMillionFloats) {
  // The fixed seed draws the same floats on every run, so a mismatch can be reproduced.
  std::mt19937_64 random(20261215);
  long compared = 0, mismatches = 0;
  auto check = [&](float value) {
    ++compared;
    std::string ours = fixedText(value), theirs = printfText(value);
    // Differences past the tenth are still counted but not printed, which keeps a broad failure
    // readable.
    if (ours != theirs && ++mismatches <= 10) {
      ADD_FAILURE() << printfText(value, "%a") << ": ours " << ours << ", printf " << theirs;
    }
  };
  for (int i = 0; i < 1500000; ++i) check(floatFromBits(static_cast<uint32_t>(random())));
  for (int i = 0; i < 2000000; ++i) {
    uint64_t r = random();
    // The biased exponent runs from 100 to 170, and less the bias of 127 that is -27 to 43. The
    // mask below clears the eight exponent bits and keeps sign and mantissa.
    uint32_t exponent = 100 + static_cast<uint32_t>(r % 71);
    check(floatFromBits(static_cast<uint32_t>((r >> 32) & 0x807FFFFF) | (exponent << 23)));
  }
  for (int i = 0; i < 500000; ++i) {
    uint64_t r = random();
    // Whole millionths plus a half stay exact in a double at this size; the narrowing to float
    // then lands on or beside the halfway point.
    double millionths = static_cast<double>(r % 4000000000000ull) + 0.5;  // up to 4e6
    float near = static_cast<float>(millionths / 1e6 * ((r >> 63) ? -1 : 1));
    // Starts two floats nearer zero and steps away from it, so the five checks cover two
    // neighbours on each side of the drawn float.
    for (float f = std::nextafter(std::nextafter(near, 0.0f), 0.0f), k = 0; k < 5; ++k) {
      check(f);
      f = std::nextafter(f, (r >> 63) ? -INFINITY : INFINITY);
    }
  }
  for (int i = 0; i < 200000; ++i) {
    // An odd number below 2^24 converts to float exactly, and dividing by 128 changes just the
    // exponent. Since 1/128 is 78125 ten-millionths, an odd multiple has a seventh decimal of 5
    // and is a true tie.
    uint32_t odd = static_cast<uint32_t>(random() % (1u << 24)) | 1u;
    check(static_cast<float>(odd) / 128.0f * (i % 2 ? -1.0f : 1.0f));
  }
  EXPECT_EQ(mismatches, 0) << "of " << compared;
  // The loops make 1.5 + 2 + 2.5 + 0.2 = 6.2 million checks; this fails if someone shrinks them
  // below the promised number.
  EXPECT_GE(compared, 6000000);
}

// The MTL's shininess is a double: the shininess of 0 to 128 scaled back, and any bit
// pattern.
TEST(FixedSample, DoublesMatchPrintf) {
  std::mt19937_64 random(128);
  long mismatches = 0;
  for (int i = 0; i < 200000; ++i) {
    double value;
    if (i % 2) {
      // The value is narrowed to float on the 0 to 128 scale and scaled to 0 to 1000 in double, so
      // it carries float rounding into double digits.
      value = static_cast<float>((random() % 1000000) * 128e-6) / 128.0 * 1000.0;
    } else {
      uint64_t bits = random();
      std::memcpy(&value, &bits, sizeof value);
    }
    if (fixedText(value) != printfText(value) && ++mismatches <= 10) {
      ADD_FAILURE() << printfText(value, "%a") << ": ours " << fixedText(value) << ", printf " << printfText(value);
    }
  }
  EXPECT_EQ(mismatches, 0);
  const double edges[] = {0.0, -0.0, 1000.0, 0.5e-6, -0.5e-6, 1.5e-6, DBL_MAX, -DBL_MIN, HUGE_VAL, -HUGE_VAL,
                          std::nan(""), -std::nan("")};
  for (double value : edges) {
    EXPECT_EQ(fixedText(value), printfText(value)) << printfText(value, "%a");
  }
}

TEST(UnsignedText, MatchesPrintfAtEveryLengthAndOnARandomSample) {
  std::mt19937 random(4294967);
  auto text = [](uint32_t value) {
    char out[zelbar_model::kMaxUnsignedText];
    return std::string(out, writeUnsigned(value, out));
  };
  auto printed = [](uint32_t value) {
    char out[16];
    std::snprintf(out, sizeof out, "%u", value);
    return std::string(out);
  };
  // Each power of ten and its neighbours sit where the length changes, such as 99, 100 and 101;
  // the first round also gives 0. The 64-bit counter can pass UINT32_MAX without wrapping, and
  // values beyond it are skipped.
  for (uint64_t power = 1; power <= 10000000000ull; power *= 10) {
    for (uint64_t value : {power - 1, power, power + 1}) {
      if (value <= UINT32_MAX) {
        EXPECT_EQ(text(static_cast<uint32_t>(value)), printed(static_cast<uint32_t>(value)));
      }
    }
  }
  EXPECT_EQ(text(UINT32_MAX), "4294967295");
  long mismatches = 0;
  for (int i = 0; i < 1000000; ++i) {
    // The random shift spreads the values over all lengths; unshifted, about three in four would
    // have ten digits.
    uint32_t value = random() >> (random() % 32);
    mismatches += text(value) != printed(value);
  }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
