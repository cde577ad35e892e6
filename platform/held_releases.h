// Releases of mouse buttons the program has not yet seen down, held back for a moment.
// Shared by the real-time back-ends, whose clicks come from a person's hand.
#pragma once

#include <cstdint>

namespace platform {

// A program that polls the driver would never see a click whose press and release both
// come between two of its reads (a quick click while it draws, or a busy machine). Such a
// release waits until the program has read the button down, or at most MaxHoldUs of
// program time, so that a click the program was not looking for is not kept for later.
class HeldReleases {
 public:
  static constexpr std::uint64_t MaxHoldUs = 100'000;

  // The button `bit` (1 left, 2 right) went down: a release still held for it is over.
  void Pressed(int bit) { held_ &= ~bit; }
  // The button `bit` came up at program time `nowUs`: true when the release is held.
  bool Hold(int bit, std::uint64_t nowUs);
  // The held releases due at `nowUs` (seen down, or held long enough), forgotten here.
  int TakeDue(std::uint64_t nowUs);
  void Clear() { held_ = 0; }

 private:
  int held_ = 0;
  std::uint64_t heldSinceUs_[2] = {};
};

}  // namespace platform
