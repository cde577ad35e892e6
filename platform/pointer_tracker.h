// Moves the mouse driver's pointer with the player's hand: to the frame pixel under the
// system pointer (the window), or by the hand's relative motion in frame pixels (the page,
// so that the driver's range stops the pointer without a dead zone).
#pragma once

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

 private:
  const FrameScaler& scaler_;
  // Where the hand is inside the pointer's pixel, 0 .. 1, so that slow motion on a
  // scaled-up frame still adds up.
  double fracX_ = 0.5, fracY_ = 0.5;
};

}  // namespace platform
