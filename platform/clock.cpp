// Millisecond clock over the monotonic steady clock.
#include "platform/clock.h"

#include <chrono>

std::uint32_t timeGetTime() {
  using namespace std::chrono;
  auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  // Truncation to 32 bits is the wrap the callers expect.
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms));
}
