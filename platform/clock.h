// The game's millisecond clock: an unsigned 32-bit count of milliseconds that wraps
// to 0 after its largest value, like the clock the shot statistics were designed for.
#pragma once

#include <cstdint>

// Milliseconds from a monotonic clock, truncated to 32 bits (wraps every ~49.7 days).
// Only differences between two readings mean anything; take them as unsigned 32-bit.
std::uint32_t timeGetTime();
