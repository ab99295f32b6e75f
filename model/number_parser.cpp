// Float parsing dominates reading a large model, so the common short decimals take an
// exact fast path (Clinger's: an integer mantissa below 2^53 times an exactly
// representable power of ten is one correctly rounded double operation) and only the
// rare hard cases fall back to strtof. The double result is then rounded to float; the
// one case where that second rounding could differ from rounding the exact value, a
// double that lies exactly halfway between two floats, also goes to strtof.
#include "model/number_parser.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace zelbar_model {

namespace {

const double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                               1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                               1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

inline bool isDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

// strtof on a NUL-terminated copy of the token; the syntax was checked already.
bool slowParse(const char* begin, const char* end, float* out) {
  std::string copy(begin, end);
  char* stop = nullptr;
  float value = std::strtof(copy.c_str(), &stop);
  if (stop != copy.c_str() + copy.size()) return false;
  if (std::isinf(value) || std::isnan(value)) return false;
  *out = value;
  return true;
}

}  // namespace

bool parseFloat(const char* begin, const char* end, float* out) {
  const char* stop = nullptr;
  float value;
  if (!parseFloatAt(begin, end, &value, &stop) || stop != end) return false;
  *out = value;
  return true;
}

bool parseFloatAt(const char* begin, const char* end, float* out, const char** stop) {
  const char* p = begin;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    ++p;
  }
  // All digits go into the mantissa; past 19 of them it may wrap, and such rare
  // numbers take strtof's way below.
  uint64_t mantissa = 0;
  int digits = 0;
  int exponent = 0;
  const char* start = p;
  while (p < end && isDigit(*p)) {
    mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
    ++p;
  }
  digits = static_cast<int>(p - start);
  if (p < end && *p == '.') {
    ++p;
    const char* fraction = p;
    while (p < end && isDigit(*p)) {
      mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
      ++p;
    }
    exponent = -static_cast<int>(p - fraction);
    digits += static_cast<int>(p - fraction);
  }
  bool anyDigit = digits > 0;
  bool inexact = digits > 19;
  if (!anyDigit) return false;
  if (p < end && (*p == 'e' || *p == 'E')) {
    ++p;
    bool negativeExponent = false;
    if (p < end && (*p == '+' || *p == '-')) {
      negativeExponent = *p == '-';
      ++p;
    }
    if (p >= end || !isDigit(*p)) return false;
    int written = 0;
    while (p < end && isDigit(*p)) {
      if (written < 100000) written = written * 10 + (*p - '0');
      ++p;
    }
    exponent += negativeExponent ? -written : written;
  }
  *stop = p;
  if (mantissa == 0 && !inexact) {
    *out = negative ? -0.0f : 0.0f;
    return true;
  }
  if (!inexact && mantissa < (uint64_t(1) << 53) && exponent >= -22 && exponent <= 22) {
    double value = static_cast<double>(mantissa);
    value = exponent < 0 ? value / kPowersOfTen[-exponent] : value * kPowersOfTen[exponent];
    if (value >= FLT_MIN && value <= FLT_MAX) {
      uint64_t bits;
      std::memcpy(&bits, &value, sizeof bits);
      // The 29 bits a float drops: exactly half of its last place is the tie case.
      if ((bits & 0x1FFFFFFFu) != 0x10000000u) {
        float f = static_cast<float>(value);
        *out = negative ? -f : f;
        return true;
      }
    }
  }
  return slowParse(begin, p, out);
}

}  // namespace zelbar_model
