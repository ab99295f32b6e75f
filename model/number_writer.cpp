// The rare cases of the writer's number formatting: floats of 2^40 and more and all
// doubles go through std::to_chars, which is exact too but takes a few times the work
// of the shift in writeFixed(float).
#include "model/number_writer.h"

#include <charconv>

namespace zelbar_model {

namespace detail {

namespace {

// The text of infinities and not-a-numbers, as printf gives it.
char* writeSpecial(bool negative, bool notANumber, char* out) {
  if (negative) *out++ = '-';
  std::memcpy(out, notANumber ? "nan" : "inf", 3);
  return out + 3;
}

}  // namespace

char* writeLargeFixed(float value, char* out) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  if (((bits >> 23) & 0xFF) == 0xFF) return writeSpecial((bits >> 31) != 0, (bits & 0x7FFFFF) != 0, out);
  return std::to_chars(out, out + kMaxFloatFixedText, value, std::chars_format::fixed, 6).ptr;
}

char* writeDigits(uint64_t value, char* out) {
  char digits[20];
  char* p = digits + sizeof digits;
  do {
    *--p = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  size_t size = static_cast<size_t>(digits + sizeof digits - p);
  std::memcpy(out, p, size);
  return out + size;
}

}  // namespace detail

char* writeFixed(double value, char* out) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  if (((bits >> 52) & 0x7FF) == 0x7FF) return detail::writeSpecial((bits >> 63) != 0, (bits << 12) != 0, out);
  return std::to_chars(out, out + kMaxDoubleFixedText, value, std::chars_format::fixed, 6).ptr;
}

}  // namespace zelbar_model
