// Driving the mouse driver's pointer from window motion.
#include "platform/pointer_tracker.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics.h"
#include "platform/input.h"

namespace platform {

namespace {

// Frame position (pixel plus fraction) wanted on one axis and the pixel the driver took:
// the fraction to keep. Stopped at an edge, the hand counts as just inside the edge pixel,
// so the first full pixel of motion back moves the pointer.
double KeptFraction(double wanted, int got) {
  const double pixel = std::floor(wanted);
  if (got == pixel) return wanted - pixel;
  return got < pixel ? 1 - 1e-6 : 0.0;
}

constexpr double Largest(int size) {
  return size - 1e-9;
}

}  // namespace

void PointerTracker::Place(int windowX, int windowY) {
  const double fx = std::clamp(scaler_.ToFrameX(windowX + 0.5), 0.0, Largest(ScreenWidth));
  const double fy = std::clamp(scaler_.ToFrameY(windowY + 0.5), 0.0, Largest(ScreenHeight));
  Placed(fx, fy);
}

void PointerTracker::Move(double windowDx, double windowDy) {
  const MouseDriverState was = MouseState();
  const double fx = was.X + fracX_ + windowDx / scaler_.ScaleX();
  const double fy = was.Y + fracY_ + windowDy / scaler_.ScaleY();
  Placed(fx, fy);
}

PointerTracker::Range PointerTracker::DriverRange() {
  Range range;
  MouseGetRange(range[0], range[1], range[2], range[3]);
  return range;
}

void PointerTracker::Placed(double fx, double fy) {
  const int wantX = static_cast<int>(std::floor(fx)), wantY = static_cast<int>(std::floor(fy));
  MouseMoveTo(wantX, wantY);
  const MouseDriverState now = MouseState();
  fracX_ = KeptFraction(fx, now.X);
  fracY_ = KeptFraction(fy, now.Y);
  // The frame's own edge holds nobody back: only a range narrower than the frame does.
  heldBack_ = now.X != std::clamp(wantX, 0, ScreenWidth - 1) ||
              now.Y != std::clamp(wantY, 0, ScreenHeight - 1);
  heldX_ = now.X;
  heldY_ = now.Y;
  heldRange_ = DriverRange();
}

PointerTracker::Hold PointerTracker::Held(int buttons) {
  const Range range = DriverRange();
  if (buttons != 0) {
    dragRange_ = range;
  } else if (dragRange_ && *dragRange_ != range) {
    dragRange_.reset();
  }
  const MouseDriverState now = MouseState();
  if (!heldBack_ || now.X != heldX_ || now.Y != heldY_) return Hold::None;
  if (buttons != 0) return Hold::Range;
  if (range != heldRange_) return Hold::Ended;
  return dragRange_ ? Hold::Dropped : Hold::Range;
}

}  // namespace platform
