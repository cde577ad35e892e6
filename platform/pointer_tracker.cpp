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
  MouseMoveTo(static_cast<int>(std::floor(fx)), static_cast<int>(std::floor(fy)));
  const MouseDriverState now = MouseState();
  fracX_ = KeptFraction(fx, now.X);
  fracY_ = KeptFraction(fy, now.Y);
}

void PointerTracker::Move(double windowDx, double windowDy) {
  const MouseDriverState was = MouseState();
  const double fx = was.X + fracX_ + windowDx / scaler_.ScaleX();
  const double fy = was.Y + fracY_ + windowDy / scaler_.ScaleY();
  MouseMoveTo(static_cast<int>(std::floor(fx)), static_cast<int>(std::floor(fy)));
  const MouseDriverState now = MouseState();
  fracX_ = KeptFraction(fx, now.X);
  fracY_ = KeptFraction(fy, now.Y);
}

}  // namespace platform
