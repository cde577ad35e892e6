// The random generator: a 32-bit linear congruential step whose state is hashed on the
// way out, so that every output bit is usable; Random(n) takes the high bits by scaling.
#include "platform/random.h"

#include "platform/backend.h"

namespace platform {

namespace {

std::uint32_t state = 0;

std::uint32_t Next32() {
  state = state * 1664525u + 1013904223u;
  std::uint32_t x = state;
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  x ^= x >> 16;
  return x;
}

}  // namespace

void Randomize() {
  state = ActiveBackend().ClockSeed();
}

void SetRandSeed(std::uint32_t seed) {
  state = seed;
}

std::uint32_t RandSeed() {
  return state;
}

int Random(int n) {
  if (n <= 0) return 0;
  return static_cast<int>((static_cast<std::uint64_t>(Next32()) * static_cast<std::uint32_t>(n)) >>
                          32);
}

}  // namespace platform
