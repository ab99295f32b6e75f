// The float parser must give exactly strtof's correctly rounded value.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "model/number_parser.h"
#include "model/text_scanner.h"

using zelbar_model::parseFloat;
using zelbar_model::parseFloatAt;
using zelbar_model::parseFloatFast;
using zelbar_model::parseFloatToken;
using zelbar_model::parseIndexFast;
using zelbar_model::parseInteger;

namespace {

uint32_t bitsOf(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

// Parses text and checks the bits against strtof's; values beyond float range must
// be refused.
void expectLikeStrtof(const std::string& text) {
  float ours = -12345.0f;
  float theirs = std::strtof(text.c_str(), nullptr);
  bool parsed = parseFloat(text.data(), text.data() + text.size(), &ours);
  if (std::isinf(theirs)) {
    ASSERT_FALSE(parsed) << text;
    return;
  }
  ASSERT_TRUE(parsed) << text;
  ASSERT_EQ(bitsOf(ours), bitsOf(theirs)) << text << " gave " << ours << " instead of " << theirs;
}

TEST(ParseFloat, MatchesStrtofOnRandomValuesInManyFormats) {
  std::mt19937_64 random(20261215);
  const char* formats[] = {"%f", "%.9g", "%.17g", "%e", "%.3f", "%.12e", "%g", "%.1f", "%.20f"};
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::uniform_int_distribution<int> scale(-45, 38);
  char text[512];
  for (int i = 0; i < 400000; ++i) {
    double value = unit(random) * std::pow(10.0, scale(random));
    std::snprintf(text, sizeof text, formats[i % 9], value);
    if (!std::isfinite(std::strtod(text, nullptr)) || std::fabs(std::strtod(text, nullptr)) > 3.0e38) continue;
    expectLikeStrtof(text);
  }
}

TEST(ParseFloat, MatchesStrtofOnRandomDigitStrings) {
  std::mt19937_64 random(7);
  std::uniform_int_distribution<int> digit(0, 9), length(1, 25), exponent(-50, 40), coin(0, 3);
  for (int i = 0; i < 300000; ++i) {
    std::string text = coin(random) == 0 ? "-" : "";
    int before = length(random), after = length(random) - 1;
    for (int k = 0; k < before; ++k) text += char('0' + digit(random));
    if (after > 0 || coin(random) == 0) text += '.';
    for (int k = 0; k < after; ++k) text += char('0' + digit(random));
    if (coin(random) == 0) text += "e" + std::to_string(exponent(random));
    expectLikeStrtof(text);
  }
}

TEST(ParseFloat, MatchesStrtofOnValuesHalfwayBetweenFloats) {
  // Exact decimal expansions of midpoints between neighbouring floats, and values a
  // hair to either side: the cases where rounding twice would go wrong.
  std::mt19937 random(11);
  std::uniform_real_distribution<float> value(0.001f, 1000.0f);
  char text[128];
  for (int i = 0; i < 20000; ++i) {
    float f = value(random);
    double midpoint = (double(f) + double(std::nextafter(f, 2000.0f))) / 2.0;
    for (double probe : {midpoint, std::nextafter(midpoint, 0.0), std::nextafter(midpoint, 1e9)}) {
      std::snprintf(text, sizeof text, "%.17g", probe);
      expectLikeStrtof(text);
      std::snprintf(text, sizeof text, "%.40f", probe);
      expectLikeStrtof(text);
    }
  }
}

TEST(ParseFloat, ReadsOrdinaryForms) {
  const std::pair<const char*, float> cases[] = {
      {"0", 0.0f},      {"-0.5", -0.5f},  {"+2", 2.0f},       {"1.", 1.0f},   {".25", 0.25f},
      {"1e3", 1000.0f}, {"1E-2", 0.01f},  {"-3.5e+1", -35.0f}, {"007", 7.0f}, {"0.000001", 1e-6f},
      {"1e-50", 0.0f},  {"3.4028234e38", 3.4028234e38f}};
  for (const auto& c : cases) {
    float out = 99.0f;
    EXPECT_TRUE(parseFloat(c.first, c.first + std::strlen(c.first), &out)) << c.first;
    EXPECT_EQ(out, c.second) << c.first;
  }
  float negativeZero = 1.0f;
  const char minusZero[] = "-0.0";
  ASSERT_TRUE(parseFloat(minusZero, minusZero + 4, &negativeZero));
  EXPECT_TRUE(std::signbit(negativeZero));
}

TEST(ParseFloat, RejectsWhatIsNotADecimalNumberInRange) {
  const char* cases[] = {"", "-", ".", "e5", "1e", "1e+", "abc", "1.5x", "1,5", "--1",
                         "nan", "inf", "0x10", "1e39", "-4e38", "1..2", "1.2.3", " 1"};
  for (const char* text : cases) {
    float out = 42.0f;
    EXPECT_FALSE(parseFloat(text, text + std::strlen(text), &out)) << "\"" << text << "\"";
    EXPECT_EQ(out, 42.0f) << text;
  }
}

// The inline fast paths must give the general parsers' result and stop in every
// case: numbers of every length around the eight-byte steps, followed by what
// follows numbers in a file, with room behind them and at the very end of the text.
TEST(ParseFast, GivesTheGeneralParsersResultsAndStops) {
  std::mt19937_64 random(99);
  std::uniform_int_distribution<int> digit(0, 9), length(0, 11), pick(0, 9);
  const char* followers[] = {" ", "\n", "/", "\r\n", "x", "e5 ", "E-3\n", ".5", "", "\t"};
  for (int i = 0; i < 200000; ++i) {
    std::string number = pick(random) < 2 ? "-" : (pick(random) == 0 ? "+" : "");
    int whole = length(random), fraction = length(random);
    for (int k = 0; k < whole; ++k) number += char('0' + digit(random));
    if (pick(random) < 7) number += '.';
    for (int k = 0; k < fraction; ++k) number += char('0' + digit(random));
    std::string text = number + followers[pick(random)];
    std::string padded = text + std::string(size_t(pick(random)) * 4, ' ');
    const char* begin = padded.data();
    const char* end = begin + padded.size();
    float general = 1.0f, fast = 2.0f;
    const char* generalStop = nullptr;
    const char* fastStop = nullptr;
    bool generalOk = parseFloatAt(begin, end, &general, &generalStop);
    bool fastOk = parseFloatFast(begin, end, &fast, &fastStop);
    ASSERT_EQ(generalOk, fastOk) << text;
    if (generalOk) {
      ASSERT_EQ(bitsOf(general), bitsOf(fast)) << text;
      ASSERT_EQ(generalStop, fastStop) << text;
    }
    bool tokenExpected = generalOk && (generalStop == end || zelbar_model::isBlank(*generalStop));
    float token = 3.0f;
    const char* tokenStop = nullptr;
    ASSERT_EQ(parseFloatToken(begin, end, &token, &tokenStop), tokenExpected) << text;
    if (tokenExpected) {
      ASSERT_EQ(bitsOf(general), bitsOf(token)) << text;
      ASSERT_EQ(generalStop, tokenStop) << text;
    }
    int64_t generalIndex = 1, fastIndex = 2;
    generalOk = parseInteger(begin, end, &generalIndex, &generalStop);
    fastOk = parseIndexFast(begin, end, &fastIndex, &fastStop);
    ASSERT_EQ(generalOk, fastOk) << text;
    if (generalOk) {
      ASSERT_EQ(generalIndex, fastIndex) << text;
      ASSERT_EQ(generalStop, fastStop) << text;
    }
  }
}

// A number that must end at a blank: the short decimals (up to eight digits, and up
// to nine or fifteen with the point among the first eight bytes) take a path of their
// own that reads a few bytes past the number. Around its limits, with
// every kind of follower, and in a buffer that ends right after the text, right after
// the bytes that path reads, or well behind: strtof's value and the general stop, or
// false where the general parser stops anywhere but at a blank or the end.
TEST(ParseFast, TokensEndingAtABlankGiveStrtofsValueWhereverTheTextEnds) {
  const char* numbers[] = {"1234567",    "12345678",   "123456789",  "1234.567",   "1234.5678", "1234.56789",
                           "0.1234567",  "0.12345678", ".12345678",  ".123456789", "12345678.", "123456789.",
                           "0000001.5",  "00000001.5", "-00000001",  "-0.0",       "0",         "-0",
                           "0.00000000", "1.",         ".5",         "-.5",        "-",         ".",
                           "-.",         "+1",         "+.5",        "--1",        "1.2.3",     "1..2",
                           "0.00000001", "99999999",   "-99999999",  "9999.9999",  "16777217",  "8388608.5",
                           "1.17549435e-38", "1.1754942e-38", "3.40282347e38", "3.5e38", "-41.440000",
                           "0.000000",   "1e5",        "1.5E-3",     "0x1",        "4.5-1",
                           "123.456789", "-130.980000", "1234567.1234567", "1.23456789012345",
                           "1.234567890123456", "0.00000000000001", ".000000000000001", "16777217.0",
                           "-16777217.00", "9999999.99999999", "12345678.9", "1.0000000596046448",
                           "0.100000001490116", "123.45678e2", "123.4567891x", "1.234567890",
                           "12.345678901", "-123.456789012", "0.123456789012", "12345.678901234",
                           ".123456789", "-.000000001", "1234567.89", "-0.00000000", "99999999.9"};
  const char* followers[] = {"", " ", "\n", "\r\n", "\t", "\v", "x", "e", ".", "5", "#", "/"};
  for (const char* number : numbers) {
    for (const char* follower : followers) {
      for (size_t padTo : {size_t(0), size_t(zelbar_model::detail::kShortDecimalRoom), size_t(40)}) {
        std::string text = std::string(number) + follower;
        if (text.size() < padTo) text += std::string(padTo - text.size(), ' ');
        std::vector<char> buffer(text.begin(), text.end());  // nothing readable after the text
        const char* begin = buffer.data();
        const char* end = begin + buffer.size();
        float general = 1.0f, token = 2.0f;
        const char* generalStop = nullptr;
        const char* tokenStop = nullptr;
        bool expected = parseFloatAt(begin, end, &general, &generalStop) &&
                        (generalStop == end || zelbar_model::isBlank(*generalStop));
        ASSERT_EQ(parseFloatToken(begin, end, &token, &tokenStop), expected) << "\"" << text << "\"";
        if (!expected) continue;
        ASSERT_EQ(tokenStop, generalStop) << "\"" << text << "\"";
        std::string alone(begin, tokenStop);
        ASSERT_EQ(bitsOf(token), bitsOf(std::strtof(alone.c_str(), nullptr))) << "\"" << text << "\"";
      }
    }
  }
}

TEST(ParseInteger, ReadsSignedIndicesAndStopsAtTheFirstNonDigit) {
  const char text[] = "-12/7";
  int64_t value = 0;
  const char* stop = nullptr;
  ASSERT_TRUE(parseInteger(text, text + 5, &value, &stop));
  EXPECT_EQ(value, -12);
  EXPECT_EQ(stop, text + 3);
  const char* bad[] = {"", "/3", "-", "+/", "99999999999999999999"};
  for (const char* b : bad) EXPECT_FALSE(parseInteger(b, b + std::strlen(b), &value, &stop)) << b;
}

}  // namespace
