// Number formatting for the OBJ and MTL writer: the exact bytes that printf's "%u" and
// "%f" give in the C locale, written into a caller's buffer, whatever locale the host
// program has set.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zelbar_model {

// Room that writeUnsigned needs at `out`: ten digits.
constexpr size_t kMaxUnsignedText = 10;
// Room that writeFixed(float) needs at `out`: a sign, the 39 integer digits of the
// largest float, the point and six decimals.
constexpr size_t kMaxFloatFixedText = 47;
// Room that writeFixed(double) needs at `out`: a sign, 309 integer digits, the point
// and six decimals.
constexpr size_t kMaxDoubleFixedText = 317;

// Writes `value` in decimal, as "%u" does, at `out` (kMaxUnsignedText bytes of room),
// and returns the position after the last digit. No terminating NUL.
char* writeUnsigned(uint32_t value, char* out);

// Writes `value` as "%f" does: a '-' whenever the sign bit is set (so -0 and negative
// values that round to zero give "-0.000000"), the integer digits, a '.', and six
// decimals of the exact value rounded to nearest with ties to even; "inf", "nan" for
// the others. Needs kMaxFloatFixedText bytes of room at `out`; returns the position
// after the last character. No terminating NUL.
char* writeFixed(float value, char* out);

// The same for a double, with kMaxDoubleFixedText bytes of room.
char* writeFixed(double value, char* out);

}  // namespace zelbar_model
