// The PC speaker: a square-wave tone that is switched on at a frequency and off again.
// Each change is stamped with the clock and handed to the back-end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

void Sound(unsigned hz);
void NoSound();

struct Tone {
  std::uint64_t StartUs;
  std::uint64_t LengthUs;
  unsigned Hz;
};

// The tones since the last clear (at most the latest ToneLogLimit ended ones) and, with
// its length up to now, a sounding one.
constexpr std::size_t ToneLogLimit = 4096;
std::vector<Tone> ToneLog();
void ClearToneLog();

}  // namespace platform
