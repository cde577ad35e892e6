// Moves the mouse driver's pointer with the player's hand: to the frame pixel under the
// system pointer (the window), or by the hand's relative motion in frame pixels (the page,
// so that the driver's range stops the pointer without a dead zone).
#pragma once

#include <array>
#include <optional>

#include "platform/frame_scaler.h"

namespace platform {

class PointerTracker {
 public:
  explicit PointerTracker(const FrameScaler& scaler) : scaler_(scaler) {}

  // The hand is at this window point: the pointer jumps to the frame pixel under it
  // (the nearest edge pixel over a bar), clamped to the driver's range.
  void Place(int windowX, int windowY);
  // The hand moved by this many window pixels.
  void Move(double windowDx, double windowDy);

  // Whether the driver's range holds the pointer short of the hand since the last Place
  // or Move, told the hand's buttons now (bit 0 left, bit 1 right); asked as the back-end
  // services the program, so that it sees which range was in force while a button was held.
  enum class Hold {
    None,     // the pointer is where the hand put it, or the program put it elsewhere
    Range,    // the range holds it (a button is held, or the range came without one)
    Dropped,  // the range of a drag whose buttons went up: for the hand the drag is over
    Ended,    // the buttons are up and the range that held it has changed: the pointer
              // belongs at the hand again
  };
  Hold Held(int buttons);

 private:
  using Range = std::array<int, 4>;  // min x, max x, min y, max y
  static Range DriverRange();
  void Placed(double frameX, double frameY);

  const FrameScaler& scaler_;
  // Where the hand is inside the pointer's pixel, 0 .. 1, so that slow motion on a
  // scaled-up frame still adds up.
  double fracX_ = 0.5, fracY_ = 0.5;
  bool heldBack_ = false;
  int heldX_ = 0, heldY_ = 0;
  Range heldRange_{};               // the range that held it
  std::optional<Range> dragRange_;  // the range while a button was last held, unchanged
};

}  // namespace platform
