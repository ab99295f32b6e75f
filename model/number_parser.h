// Number parsing for the OBJ and MTL readers: decimal floats rounded exactly as strtof
// rounds them, and face indices, over text that is not NUL-terminated.
#pragma once

#include <cfloat>
#include <cstdint>
#include <cstring>

#include "model/machine.h"
#include "model/text_scanner.h"

namespace zelbar_model {

// Parses a decimal number ([+-]digits[.digits][(e|E)[+-]digits], digits on at least
// one side of the point) at the start of [begin, end) into *out, correctly rounded to
// the nearest float, and sets *stop after it. False when there is no such number or
// its value is beyond float range.
bool parseFloatAt(const char* begin, const char* end, float* out, const char** stop);

// Parses the whole of [begin, end) as one decimal number, as parseFloatAt.
bool parseFloat(const char* begin, const char* end, float* out);

// Parses an optionally signed decimal integer at the start of [begin, end). False when
// there are no digits or its magnitude exceeds 2^40; otherwise stores it and the
// position after its last digit.
inline bool parseInteger(const char* begin, const char* end, int64_t* out, const char** stop) {
  const char* p = begin;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    ++p;
  }
  if (p >= end || static_cast<unsigned char>(*p - '0') >= 10) return false;
  int64_t value = 0;
  while (p < end && static_cast<unsigned char>(*p - '0') < 10) {
    value = value * 10 + (*p - '0');
    if (value > (int64_t(1) << 40)) return false;
    ++p;
  }
  *out = negative ? -value : value;
  *stop = p;
  return true;
}

// The fast paths below read eight bytes at a time, so they run only where at least
// 24 bytes of text remain; near the end of the text, and for every form they do not
// cover (exponents, more than seven digits on a side of the point, values that need
// more care to round), they hand over to the general parsers above, whose results
// they give in every case.
namespace detail {

constexpr uint64_t kIntegerPowers[8] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
constexpr double kDoublePowers[8] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7};

// The number of decimal digits that begin the eight bytes at p (8 when all of them
// are digits) and, when fewer than eight, the eight bytes less '0' each: the low
// `n` bytes are the digits' values, the rest do not matter (a borrow only ever runs
// into later bytes).
ZELBAR_ALWAYS_INLINE int digitRun(const char* p, uint64_t* bytes) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  v -= 0x3030303030303030ull;
  uint64_t notDigit = (v | (v + 0x7676767676767676ull)) & 0x8080808080808080ull;
  if (!notDigit) return 8;
  *bytes = v;
  return static_cast<int>(lowestBit64(notDigit) >> 3);
}

// The number of decimal digits that begin the eight bytes at p (8 when all of them
// are digits) and, when fewer than eight, their value.
ZELBAR_ALWAYS_INLINE int leadingDigits(const char* p, uint64_t* value) {
  uint64_t v = 0;
  int n = digitRun(p, &v);
  if (n == 8) return 8;
  if (n == 0) {
    *value = 0;
    return 0;
  }
  // Move the digits to the top (the bytes below become leading zeros).
  *value = digitsValue(v << (8 * (8 - n)));
  return n;
}

// The bytes a caller must leave readable from the start of a number for
// shortDecimalToken, and the most a number it reads takes of them (a sign, fifteen
// digits and a point; the byte after it is read as well).
constexpr long kShortDecimalRoom = 18;
constexpr long kShortDecimalLength = 17;

// 10^f for f fraction digits, for a positive and a negative number: dividing by the
// negative power gives the sign, and -0 for a zero.
constexpr double kSignedPowers[16][2] = {{1e0, -1e0},   {1e1, -1e1},   {1e2, -1e2},   {1e3, -1e3},
                                         {1e4, -1e4},   {1e5, -1e5},   {1e6, -1e6},   {1e7, -1e7},
                                         {1e8, -1e8},   {1e9, -1e9},   {1e10, -1e10}, {1e11, -1e11},
                                         {1e12, -1e12}, {1e13, -1e13}, {1e14, -1e14}, {1e15, -1e15}};

// The rest of shortDecimalToken for a number with more than eight digits, at most
// seven before the point and at most fifteen in all: `first` holds the first eight
// digits' values; the rest follow the point's byte plus eight. Such a mantissa is still
// exact in a double and the division rounds correctly; the rounding to float goes
// wrong only from a double that lies exactly halfway between two floats, and that
// rare case goes to the general parser. Kept out of line, so that it does not crowd the
// registers of the short way.
ZELBAR_NEVER_INLINE bool longDecimalToken(const char* q, size_t whole, uint64_t first, size_t negative, float* out,
                             const char** stop) {
  constexpr uint64_t kZeros = 0x3030303030303030ull, kHigh = 0x8080808080808080ull;
  constexpr uint64_t kAboveNine = 0x7676767676767676ull - kZeros;
  uint64_t word;
  std::memcpy(&word, q + 9, 8);
  uint64_t values = word - kZeros;
  uint64_t notDigit = (values | (word + kAboveNine)) & kHigh;
  if (!notDigit) return false;  // more than fifteen digits
  unsigned moreBits = lowestBit64(notDigit) - 7;  // 8 * the digits after the eighth
  size_t more = moreBits >> 3;
  if (more == 0) return false;
  const char* after = q + 9 + more;
  if (!kBlanks.blank[static_cast<unsigned char>(*after)]) return false;
  uint64_t mantissa = digitsValue(first) * kIntegerPowers[more] + digitsValue(values << (64 - moreBits));
  double value = static_cast<double>(static_cast<int64_t>(mantissa)) / kSignedPowers[8 + more - whole][negative];
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  if ((bits & 0x1FFFFFFFu) == 0x10000000u) return false;
  *out = static_cast<float>(value);
  *stop = after;
  return true;
}

// A number -?digits[.digits] with one to eight digits in all (nine with a point among
// the first eight bytes), followed by a blank, at p, where kShortDecimalRoom bytes are
// readable: its value and the position after it. False for anything else (a plus
// sign, longer numbers, exponents, other followers), on which the general parser
// decides; with `kLonger`, numbers of up to fifteen digits with a point in the first
// eight bytes go on in longDecimalToken. The digits left of the point are found in the
// eight bytes after the sign; the same eight bytes with those digits kept and the rest
// taken one byte later close the gap of the point, so that one conversion reads the
// digits of both sides. The mantissa stays below 10^9, so every value lies well inside
// float range and the division rounds correctly; for such short decimals the double
// result is never a rounded value that lies halfway between two floats (every
// mantissa and point position was tried), so rounding it to float gives strtof's value.
template <bool kLonger = false>
ZELBAR_ALWAYS_INLINE bool shortDecimalToken(const char* p, float* out, const char** stop) {
  if (!kWordAtATime) return false;
  constexpr uint64_t kZeros = 0x3030303030303030ull, kHigh = 0x8080808080808080ull;
  constexpr uint64_t kAboveNine = 0x7676767676767676ull - kZeros;  // w + this: w - '0' + 0x76 per byte
  size_t negative = *p == '-';
  const char* q = p + negative;
  uint64_t word;
  std::memcpy(&word, q, 8);
  uint64_t values = word - kZeros;
  uint64_t notDigit = (values | (word + kAboveNine)) & kHigh;
  if (!notDigit) return false;  // eight or more digits before any point
  unsigned wholeBits = lowestBit64(notDigit) - 7;  // 8 * the digits before the point
  size_t whole = wholeBits >> 3;
  size_t fraction = 0;
  const char* after = q + whole;
  if (*after == '.') {
    uint64_t shifted;
    std::memcpy(&shifted, q + 1, 8);
    uint64_t joined = word ^ ((word ^ shifted) & (~0ull << wholeBits));
    values = joined - kZeros;
    notDigit = (values | (joined + kAboveNine)) & kHigh;
    unsigned digitBits = notDigit ? lowestBit64(notDigit) - 7 : 64;  // 8 * all digits
    if (digitBits == 0) return false;  // no digit at all
    fraction = (digitBits - wholeBits) >> 3;
    wholeBits = digitBits;
    after += fraction + 1;
  } else if (wholeBits == 0) {
    return false;
  }
  if (ZELBAR_UNLIKELY(!kBlanks.blank[static_cast<unsigned char>(*after)])) {
    // Eight digits with a point among them may go on; a ninth is taken here.
    if (wholeBits != 64) return false;
    unsigned ninth = static_cast<unsigned char>(q[9]) - unsigned('0');
    if (ninth < 10 && kBlanks.blank[static_cast<unsigned char>(q[10])]) {
      uint64_t mantissa = digitsValue(values) * 10 + ninth;
      double value = static_cast<double>(static_cast<int64_t>(mantissa)) / kSignedPowers[9 - whole][negative];
      *out = static_cast<float>(value);
      *stop = q + 10;
      return true;
    }
    return kLonger && longDecimalToken(q, whole, values, negative, out, stop);
  }
  // Move the digits to the top (the bytes below become leading zeros).
  double value = digitsAsDouble(values << ((0u - wholeBits) & 63)) / kSignedPowers[fraction][negative];
  *out = static_cast<float>(value);
  *stop = after;
  return true;
}

}  // namespace detail

// parseFloatAt, inline, with the common short decimals done without a loop per digit.
ZELBAR_ALWAYS_INLINE bool parseFloatFast(const char* begin, const char* end, float* out, const char** stop) {
  if (kWordAtATime && end - begin >= 24) {
    const char* p = begin;
    bool negative = *p == '-';
    if (negative || *p == '+') ++p;
    uint64_t wholeBytes = 0, fractionBytes = 0;
    int wholeDigits = detail::digitRun(p, &wholeBytes);
    if (wholeDigits < 8) {
      p += wholeDigits;
      int fractionDigits = 0;
      if (*p == '.') fractionDigits = detail::digitRun(p + 1, &fractionBytes);
      if (fractionDigits < 8 && wholeDigits + fractionDigits > 0) {
        if (*p == '.') p += 1 + fractionDigits;
        if (*p != 'e' && *p != 'E') {
          // The digits of both sides side by side at the top of one word (zero
          // bytes below), when they fit in eight: one conversion for both.
          uint64_t whole = wholeDigits ? wholeBytes << (8 * (8 - wholeDigits)) : 0;
          uint64_t fraction = fractionDigits ? fractionBytes << (8 * (8 - fractionDigits)) : 0;
          uint64_t mantissa;
          if (wholeDigits + fractionDigits <= 8) {
            mantissa = digitsValue((whole >> (8 * fractionDigits)) | fraction);
          } else {
            mantissa = digitsValue(whole) * detail::kIntegerPowers[fractionDigits] +
                       digitsValue(fraction);
          }
          // Below 10^14, so exact in a double; the power of ten is exact too, and the
          // one division rounds correctly (Clinger's fast path, as parseFloatAt).
          if (mantissa == 0) {
            *out = negative ? -0.0f : 0.0f;
            *stop = p;
            return true;
          }
          double value = static_cast<double>(mantissa) / detail::kDoublePowers[fractionDigits];
          uint64_t bits;
          std::memcpy(&bits, &value, sizeof bits);
          if (value >= FLT_MIN && value <= FLT_MAX && (bits & 0x1FFFFFFFu) != 0x10000000u) {
            float f = static_cast<float>(value);
            *out = negative ? -f : f;
            *stop = p;
            return true;
          }
        }
      }
    }
  }
  return parseFloatAt(begin, end, out, stop);
}

// parseFloatAt for a number that must end at a blank or at the end of the text: true
// with its value and the position after it when it does, false otherwise.
ZELBAR_ALWAYS_INLINE bool parseFloatToken(const char* begin, const char* end, float* out, const char** stop) {
  if (kWordAtATime && end - begin >= detail::kShortDecimalRoom &&
      detail::shortDecimalToken<true>(begin, out, stop)) {
    return true;
  }
  return parseFloatFast(begin, end, out, stop) && (*stop == end || isBlank(**stop));
}

// parseInteger, inline, with indices of up to seven digits read in one step. With
// `kRoomy` the caller has made sure that at least 16 bytes of text remain.
template <bool kRoomy = false>
ZELBAR_ALWAYS_INLINE bool parseIndexFast(const char* begin, const char* end, int64_t* out, const char** stop) {
  if (kWordAtATime && (kRoomy || end - begin >= 16)) {
    uint64_t value;
    // Most indices carry no sign: their digits are read before looking for one.
    int digits = detail::leadingDigits(begin, &value);
    if (digits > 0 && digits < 8) {
      *out = static_cast<int64_t>(value);
      *stop = begin + digits;
      return true;
    }
    const char* p = begin;
    bool negative = *p == '-';
    if (digits == 0 && (negative || *p == '+')) {
      ++p;
      digits = detail::leadingDigits(p, &value);
    }
    if (digits == 0) return false;
    if (digits < 8) {
      *out = negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
      *stop = p + digits;
      return true;
    }
  }
  return parseInteger(begin, end, out, stop);
}

}  // namespace zelbar_model
