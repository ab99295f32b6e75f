// Arithmetic on sizes and hash words that neither wraps nor depends on the target's
// integer widths. On a 32-bit target size_t holds 4 GB: a count read from a file (one
// face line of 100 million corners) times a record size passes that, and a wrapped
// product would allocate a small block that the writes after it overrun.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zelbar_model {

// count * size, or SIZE_MAX when the product does not fit in size_t. No allocator
// gives SIZE_MAX bytes, so the allocation fails (malloc returns null, a vector throws)
// and is reported as out of memory.
inline size_t sizeTimes(size_t count, size_t size) {
  size_t product;
  return __builtin_mul_overflow(count, size, &product) ? SIZE_MAX : product;
}

// a + b, or SIZE_MAX when the sum does not fit in size_t (a count and its unused slot 0).
inline size_t sizePlus(size_t a, size_t b) {
  size_t sum;
  return __builtin_add_overflow(a, b, &sum) ? SIZE_MAX : sum;
}

// The 128-bit product of a and b, its low and high halves exclusive-ored, from 32-bit
// halves: for targets without a 128-bit integer type.
inline uint64_t foldedProductPortable(uint64_t a, uint64_t b) {
  const uint64_t aLow = a & 0xFFFFFFFFu, aHigh = a >> 32;
  const uint64_t bLow = b & 0xFFFFFFFFu, bHigh = b >> 32;
  const uint64_t lowLow = aLow * bLow, lowHigh = aLow * bHigh;
  const uint64_t highLow = aHigh * bLow, highHigh = aHigh * bHigh;
  // The middle column: three terms below 2^32 each, so it can't overflow 64 bits.
  const uint64_t middle = (lowLow >> 32) + (lowHigh & 0xFFFFFFFFu) + (highLow & 0xFFFFFFFFu);
  const uint64_t low = (lowLow & 0xFFFFFFFFu) | (middle << 32);
  const uint64_t high = highHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32);
  return low ^ high;
}

// The same with the compiler's 128-bit integers where the target has them (one
// multiply instruction on x86-64).
inline uint64_t foldedProduct(uint64_t a, uint64_t b) {
#ifdef __SIZEOF_INT128__
  const __uint128_t product = static_cast<__uint128_t>(a) * b;
  return static_cast<uint64_t>(product) ^ static_cast<uint64_t>(product >> 64);
#else
  return foldedProductPortable(a, b);
#endif
}

}  // namespace zelbar_model
