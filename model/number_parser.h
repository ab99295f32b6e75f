// Number parsing for the OBJ and MTL readers: decimal floats rounded exactly as strtof
// rounds them, and face indices, both over a token that is not NUL-terminated.
#pragma once

#include <cstdint>

namespace zelbar_model {

// Parses [begin, end) as a whole decimal number ([+-]digits[.digits][(e|E)[+-]digits],
// digits on at least one side of the point) into *out, correctly rounded to the
// nearest float. Returns false for anything else and for values beyond float range.
bool parseFloat(const char* begin, const char* end, float* out);

// Parses an optionally signed decimal integer at the start of [begin, end). Returns
// false when there are no digits or its magnitude exceeds 2^40; otherwise stores it
// and the position after its last digit.
bool parseInteger(const char* begin, const char* end, int64_t* out, const char** stop);

}  // namespace zelbar_model
