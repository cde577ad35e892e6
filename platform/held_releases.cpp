// Releases held until the program has seen their buttons down.
#include "platform/held_releases.h"

#include "platform/input.h"

namespace platform {

namespace {

constexpr int Bits[2] = {1, 2};

}  // namespace

bool HeldReleases::Hold(int bit, std::uint64_t nowUs) {
  if ((MouseButtonsSeen() & bit) != 0) return false;
  for (int i = 0; i < 2; ++i) {
    if (bit == Bits[i]) {
      held_ |= bit;
      heldSinceUs_[i] = nowUs;
      return true;
    }
  }
  return false;
}

int HeldReleases::TakeDue(std::uint64_t nowUs) {
  int due = 0;
  for (int i = 0; i < 2; ++i) {
    const int bit = Bits[i];
    if ((held_ & bit) == 0) continue;
    // A clock started again (nowUs before the hold) lets go too.
    const bool seen = (MouseButtonsSeen() & bit) != 0;
    if (seen || nowUs < heldSinceUs_[i] || nowUs - heldSinceUs_[i] >= MaxHoldUs) due |= bit;
  }
  held_ &= ~due;
  return due;
}

}  // namespace platform
