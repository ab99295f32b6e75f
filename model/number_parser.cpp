// Float parsing dominates reading a large model, so the common short decimals take an
// exact fast path (Clinger's: an integer mantissa below 2^53 times an exactly
// representable power of ten is one correctly rounded double operation) and only the
// rare hard cases fall back to from_chars, which rounds as strtof does. The double
// result is then rounded to float; the one case where that second rounding could
// differ from rounding the exact value, a double that lies exactly halfway between two
// floats, also goes to from_chars. Neither way reads the locale, so a host program
// under a decimal-comma locale reads the same numbers.
#include "model/number_parser.h"

#include <cfloat>
#include <charconv>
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

// The decimal exponent of the first non-zero digit of a number already checked: the
// value lies in [10^(k-1), 10^k). Only its sign matters, to tell a value too small
// for a float from one too large.
int leadingExponent(const char* begin, const char* end) {
  const char* p = begin;
  int k = 0;
  bool seenPoint = false, seenDigit = false;
  for (; p < end && *p != 'e' && *p != 'E'; ++p) {
    if (*p == '.') {
      seenPoint = true;
    } else if (isDigit(*p)) {
      if (*p != '0') seenDigit = true;
      if (seenDigit && !seenPoint) ++k;
      if (!seenDigit && seenPoint) --k;
    }
  }
  int written = 0;
  bool negativeExponent = false;
  if (p < end) ++p;
  if (p < end && (*p == '+' || *p == '-')) negativeExponent = *p++ == '-';
  for (; p < end && isDigit(*p); ++p) {
    if (written < 100000) written = written * 10 + (*p - '0');
  }
  return (negativeExponent ? -written : written) + k;
}

// The correctly rounded float of a number whose syntax was checked already, as strtof
// gives it in the C locale but whatever the locale is: from_chars knows no decimal
// comma. from_chars reports what strtof rounds to zero (with ERANGE) as out of range,
// as it does overflow; the first keeps strtof's signed zero, the second is refused as
// strtof's infinity is.
bool slowParse(const char* begin, const char* end, float* out) {
  bool negative = begin < end && *begin == '-';
  const char* digits = begin < end && (*begin == '+' || *begin == '-') ? begin + 1 : begin;
  float value;
  std::from_chars_result r = std::from_chars(digits, end, value);
  if (r.ptr != end) return false;
  if (r.ec == std::errc::result_out_of_range) {
    if (leadingExponent(digits, end) > 0) return false;
    value = 0.0f;
  } else if (r.ec != std::errc()) {
    return false;
  }
  *out = negative ? -value : value;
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
  // numbers take the slow way below.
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
