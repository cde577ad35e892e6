// Random numbers with a generator and mapping of our own, so that a seed gives the same
// sequence with every compiler and standard library.
#pragma once

#include <cstdint>

namespace platform {

void Randomize();                      // seeds from the clock (the script's seed headless)
void SetRandSeed(std::uint32_t seed);
std::uint32_t RandSeed();
int Random(int n);                     // uniform 0 .. n - 1; 0 when n <= 0

}  // namespace platform
