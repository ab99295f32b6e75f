// Arithmetic on sizes that never wraps, whatever the target's integer widths. On a 32-bit target size_t holds 4 GB: a count read from a file (one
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
  return size != 0 && count > SIZE_MAX / size ? SIZE_MAX : count * size;
}

// a + b, or SIZE_MAX when the sum does not fit in size_t (a count and its unused slot 0).
inline size_t sizePlus(size_t a, size_t b) { return a > SIZE_MAX - b ? SIZE_MAX : a + b; }

}  // namespace zelbar_model
