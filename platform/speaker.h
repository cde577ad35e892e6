// The PC speaker: a square-wave tone that is switched on at a frequency and off again.
// Each change is stamped with the clock and handed to the back-end.
#pragma once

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

// Every tone since the last clear, ended tones and (with length up to now) a sounding one.
std::vector<Tone> ToneLog();
void ClearToneLog();

}  // namespace platform
