// Fixed six-decimal text straight from a float's bits. A float is m * 2^e with m below
// 2^24, so below 2^40 its value times a million, m * 10^6 * 2^e, is a fraction whose
// numerator fits in 64 bits: one shift gives the integer part of the scaled value and
// the bits shifted out decide the rounding exactly, with no decimal approximation at
// any step. Larger floats, and doubles, go through std::to_chars, which is exact too
// but takes a few times the work.
#include "model/number_writer.h"

#include <charconv>
#include <cstring>

namespace zelbar_model {

namespace {

constexpr char kPairs[201] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

inline void writePair(uint32_t value, char* out) { std::memcpy(out, kPairs + 2 * value, 2); }

// The number of decimal digits of a value above zero.
inline int decimalDigits(uint64_t value) {
  static constexpr uint64_t kPowers[20] = {1ull,
                                           10ull,
                                           100ull,
                                           1000ull,
                                           10000ull,
                                           100000ull,
                                           1000000ull,
                                           10000000ull,
                                           100000000ull,
                                           1000000000ull,
                                           10000000000ull,
                                           100000000000ull,
                                           1000000000000ull,
                                           10000000000000ull,
                                           100000000000000ull,
                                           1000000000000000ull,
                                           10000000000000000ull,
                                           100000000000000000ull,
                                           1000000000000000000ull,
                                           10000000000000000000ull};
  // 1233 / 4096 is just above log10(2): an estimate from the bit length that is the
  // digit count or one short of it.
  int bits = 64 - __builtin_clzll(value | 1);
  int estimate = (bits * 1233) >> 12;
  return estimate + 1 - (value < kPowers[estimate]);
}

// Writes the decimal digits of value, exactly `digits` of them, ending at out + digits.
inline char* writeDigits(uint64_t value, int digits, char* out) {
  char* end = out + digits;
  char* p = end;
  while (value >= 100) {
    uint64_t rest = value / 100;
    p -= 2;
    writePair(static_cast<uint32_t>(value - rest * 100), p);
    value = rest;
  }
  if (value >= 10) {
    p -= 2;
    writePair(static_cast<uint32_t>(value), p);
  } else {
    *--p = static_cast<char>('0' + value);
  }
  return end;
}

// The text of infinities and not-a-numbers, as printf gives it.
inline char* writeSpecial(bool negative, bool notANumber, char* out) {
  if (negative) *out++ = '-';
  std::memcpy(out, notANumber ? "nan" : "inf", 3);
  return out + 3;
}

}  // namespace

char* writeUnsigned(uint32_t value, char* out) {
  if (value < 10) {
    *out = static_cast<char>('0' + value);
    return out + 1;
  }
  return writeDigits(value, decimalDigits(value), out);
}

char* writeFixed(float value, char* out) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  bool negative = (bits >> 31) != 0;
  uint32_t exponentField = (bits >> 23) & 0xFF;
  uint32_t fraction = bits & 0x7FFFFF;
  if (exponentField == 0xFF) return writeSpecial(negative, fraction != 0, out);
  // value = significand * 2^exponent exactly.
  uint64_t significand = exponentField ? (fraction | 0x800000u) : fraction;
  int exponent = exponentField ? static_cast<int>(exponentField) - 150 : -149;
  if (exponent > 16) {
    // 2^40 and more: the scaled value would not fit in 64 bits.
    return std::to_chars(out, out + kMaxFloatFixedText, value, std::chars_format::fixed, 6).ptr;
  }
  // The value in millionths, rounded to nearest, ties to even.
  uint64_t scaled = significand * 1000000u;
  uint64_t millionths;
  if (exponent >= 0) {
    millionths = scaled << exponent;
  } else if (exponent >= -44) {
    int shift = -exponent;
    millionths = scaled >> shift;
    uint64_t rest = scaled & ((uint64_t(1) << shift) - 1);
    uint64_t half = uint64_t(1) << (shift - 1);
    millionths += rest > half || (rest == half && (millionths & 1));
  } else {
    millionths = 0;  // scaled is below 2^44, so below half of 2^shift
  }
  if (negative) *out++ = '-';
  uint64_t whole = millionths / 1000000;
  uint32_t decimals = static_cast<uint32_t>(millionths - whole * 1000000);
  if (whole < 10) {
    *out++ = static_cast<char>('0' + whole);
  } else {
    out = writeDigits(whole, decimalDigits(whole), out);
  }
  *out = '.';
  uint32_t high = decimals / 10000;
  uint32_t low = decimals - high * 10000;
  uint32_t middle = low / 100;
  writePair(high, out + 1);
  writePair(middle, out + 3);
  writePair(low - middle * 100, out + 5);
  return out + 7;
}

char* writeFixed(double value, char* out) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  if (((bits >> 52) & 0x7FF) == 0x7FF) return writeSpecial((bits >> 63) != 0, (bits << 12) != 0, out);
  return std::to_chars(out, out + kMaxDoubleFixedText, value, std::chars_format::fixed, 6).ptr;
}

}  // namespace zelbar_model
