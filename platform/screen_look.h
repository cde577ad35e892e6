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

// What a screen (the window, the canvas) shows: the look it presented last, and whether it
// must be drawn again whatever the look (uncovered, resized). The screens build on it.
class ShownLook {
 public:
  void Invalidate() { invalid_ = true; }
  bool Invalid() const { return invalid_; }
  // Whether the pointer is in the picture presented last.
  bool PointerShown() const { return shown_.Pointer; }
  const ScreenLook& Shown() const { return shown_; }
  // True when the frame, the pointer or the screen changed since the last present.
  bool Changed() const { return invalid_ || !(CurrentScreenLook() == shown_); }
  void Presented(const ScreenLook& look) {
    shown_ = look;
    invalid_ = false;
  }

 private:
  bool invalid_ = true;
  ScreenLook shown_{};
};

}  // namespace platform
