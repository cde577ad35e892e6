// What the player sees of the program at a moment, in few words: whether graphics are
// open, which frame, and where the pointer is shown. A screen presents again only when
// this changed.
#pragma once

#include <cstdint>

namespace platform {

struct ScreenLook {
  bool Graphics = false;
  std::uint64_t Version = 0;  // the frame's FrameVersion()
  bool Pointer = false;       // the pointer is drawn over the frame, at X, Y
  int X = 0, Y = 0;
  bool operator==(const ScreenLook&) const = default;
};

ScreenLook CurrentScreenLook();

}  // namespace platform
