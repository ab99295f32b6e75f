// Number formatting for the OBJ and MTL writer: the exact bytes that printf's "%u" and
// "%f" give in the C locale, written into a caller's buffer, whatever locale the host
// program has set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zelbar_model {

// Room that writeUnsigned needs at `out`: ten digits.
constexpr size_t kMaxUnsignedText = 10;
// Room that writeFixed(float) needs at `out`: a sign, the 39 integer digits of the
// largest float, the point and six decimals.
constexpr size_t kMaxFloatFixedText = 47;
// Room that writeFixed(double) needs at `out`: a sign, 309 integer digits, the point
// and six decimals.
constexpr size_t kMaxDoubleFixedText = 317;

// Writes `value` in decimal, as "%u" does, at `out` (kMaxUnsignedText bytes of room,
// which it may use beyond the digits), and returns the position after the last digit.
// No terminating NUL.
inline char* writeUnsigned(uint32_t value, char* out);

// Writes `value` as "%f" does: a '-' whenever the sign bit is set (so -0 and negative
// values that round to zero give "-0.000000"), the integer digits, a '.', and six
// decimals of the exact value rounded to nearest with ties to even; "inf", "nan" for
// the others. Needs kMaxFloatFixedText bytes of room at `out` (it may use them beyond
// the text); returns the position after the last character. No terminating NUL.
inline char* writeFixed(float value, char* out);

// The same for a double, with kMaxDoubleFixedText bytes of room.
char* writeFixed(double value, char* out);

namespace detail {

// writeFixed for the floats of 2^40 and more, infinities and not-a-numbers.
char* writeLargeFixed(float value, char* out);

// Writes the decimal digits of a value above zero, ending at the returned position.
char* writeDigits(uint64_t value, char* out);

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ && defined(__GNUC__)

// The eight decimal digits of a value below 10^8, leading zeros included, as the
// values 0 to 9 in eight bytes, the first digit in the lowest: the two halves of four
// digits, then the pairs of each half, then the digits of each pair, each step one
// multiplication by a reciprocal for all lanes at once.
inline uint64_t digitValues8(uint32_t value) {
  uint64_t high = value / 10000;
  uint64_t x = high | ((value - high * 10000) << 32);
  uint64_t y = ((x * 10486) >> 20) & 0x0000007F0000007Full;  // x / 100 below 10^4
  x = y | ((x - y * 100) << 16);
  y = ((x * 103) >> 10) & 0x000F000F000F000Full;  // x / 10 below 100
  return y | ((x - y * 10) << 8);
}

inline char* writeUnsignedWords(uint32_t value, char* out) {
  if (value < 100000000) {
    if (value < 10) {
      *out = static_cast<char>('0' + value);
      return out + 1;
    }
    uint64_t digits = digitValues8(value);
    int leadingZeros = __builtin_ctzll(digits) >> 3;
    digits = (digits + 0x3030303030303030ull) >> (8 * leadingZeros);
    std::memcpy(out, &digits, 8);
    return out + 8 - leadingZeros;
  }
  uint32_t top = value / 100000000;  // 1 to 42
  uint64_t digits = digitValues8(value - top * 100000000) + 0x3030303030303030ull;
  if (top >= 10) {
    out[0] = static_cast<char>('0' + top / 10);
    out[1] = static_cast<char>('0' + top % 10);
    out += 2;
  } else {
    *out++ = static_cast<char>('0' + top);
  }
  std::memcpy(out, &digits, 8);
  return out + 8;
}

// The point and six decimals of millionths below 10^6 at `out`, with two bytes of room
// beyond them.
inline char* writeDecimals(uint32_t millionths, char* out) {
  uint64_t digits = (digitValues8(millionths) + 0x3030303030303030ull) >> 16;
  *out = '.';
  std::memcpy(out + 1, &digits, 8);
  return out + 7;
}

#else

inline char* writeUnsignedWords(uint32_t value, char* out) {
  if (value < 10) {
    *out = static_cast<char>('0' + value);
    return out + 1;
  }
  return writeDigits(value, out);
}

inline char* writeDecimals(uint32_t millionths, char* out) {
  *out = '.';
  for (int i = 6; i >= 1; --i) {
    out[i] = static_cast<char>('0' + millionths % 10);
    millionths /= 10;
  }
  return out + 7;
}

#endif

}  // namespace detail

inline char* writeUnsigned(uint32_t value, char* out) { return detail::writeUnsignedWords(value, out); }

// A float is m * 2^e with m below 2^24, so below 2^40 its value times a million,
// m * 10^6 * 2^e, has a numerator that fits in 64 bits: one shift gives the whole
// millionths and the bits shifted out decide the rounding exactly, with no decimal
// approximation at any step.
inline char* writeFixed(float value, char* out) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  uint32_t exponentField = (bits >> 23) & 0xFF;
  if (exponentField > 150 + 16) return detail::writeLargeFixed(value, out);
  uint64_t significand = exponentField ? ((bits & 0x7FFFFF) | 0x800000u) : (bits & 0x7FFFFF);
  int exponent = exponentField ? static_cast<int>(exponentField) - 150 : -149;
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
  *out = '-';
  out += bits >> 31;
  uint64_t whole = millionths / 1000000;
  uint32_t decimals = static_cast<uint32_t>(millionths - whole * 1000000);
  if (whole < 10) {
    *out++ = static_cast<char>('0' + whole);
  } else if (whole <= UINT32_MAX) {
    out = detail::writeUnsignedWords(static_cast<uint32_t>(whole), out);
  } else {
    out = detail::writeDigits(whole, out);
  }
  return detail::writeDecimals(decimals, out);
}

}  // namespace zelbar_model
