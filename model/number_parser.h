// Number parsing for the OBJ and MTL readers: decimal floats rounded exactly as strtof
// rounds them, and face indices, over text that is not NUL-terminated.
#pragma once

#include <cstdint>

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

}  // namespace zelbar_model
