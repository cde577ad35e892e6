// Fitting the frame into the window, and window points to frame pixels.
#include "platform/frame_scaler.h"

#include <algorithm>
#include <cmath>

namespace platform {

// Resize turns the window size, the frame size and the fill flag into one rectangle and one whole
// factor, and the mappings in both directions read that rectangle. The constructor starts with a
// window as large as the frame, so the rectangle is usable before the first real window size
// arrives. Sizes are kept at one or more, so the divisions here never meet a zero.
FrameScaler::FrameScaler(int frameWidth, int frameHeight)
    : frameW_(std::max(frameWidth, 1)), frameH_(std::max(frameHeight, 1)) {
  Resize(frameW_, frameH_);
}

void FrameScaler::Resize(int windowWidth, int windowHeight) {
  windowW_ = std::max(windowWidth, 1);
  windowH_ = std::max(windowHeight, 1);
  // Integer division rounds down: for a 640x480 frame, a 1000x700 window gives 1 and a 600x700
  // window gives 0, which leads to the letterbox.
  factor_ = std::min(windowW_ / frameW_, windowH_ / frameH_);
  int w, h;
  if (factor_ >= 1 && !fill_) {
    // Whole-number scaling keeps every frame pixel the same size on the screen.
    w = frameW_ * factor_;
    h = frameH_ * factor_;
  } else if (static_cast<long long>(windowW_) * frameH_ <=
             static_cast<long long>(windowH_) * frameW_) {
    w = windowW_;  // the width is the tighter side: bars above and below
    h = std::max(1, static_cast<int>(static_cast<long long>(windowW_) * frameH_ / frameW_));
  } else {
    h = windowH_;
    // Filling 1000x700 with 640x480: 1000 * 480 exceeds 700 * 640, so the height is tighter and
    // the width becomes 448000 / 480 = 933.
    w = std::max(1, static_cast<int>(static_cast<long long>(windowH_) * frameW_ / frameH_));
  }
  // An odd remainder puts the extra pixel right or below: 1000 - 933 = 67 gives bars of 33 and 34.
  rect_ = {(windowW_ - w) / 2, (windowH_ - h) / 2, w, h};
}

void FrameScaler::SetFill(bool fill) {
  fill_ = fill;
  Resize(windowW_, windowH_);
}

double FrameScaler::ToFrameX(double windowX) const {
  return (windowX - rect_.X) * frameW_ / rect_.W;
}

double FrameScaler::ToFrameY(double windowY) const {
  return (windowY - rect_.Y) * frameH_ / rect_.H;
}

double FrameScaler::ToWindowX(double frameX) const {
  return rect_.X + frameX * rect_.W / frameW_;
}

double FrameScaler::ToWindowY(double frameY) const {
  return rect_.Y + frameY * rect_.H / frameH_;
}

FramePoint FrameScaler::ToFrame(int windowX, int windowY) const {
  // The window pixel's centre decides which frame pixel it shows.
  const double fx = std::floor(ToFrameX(windowX + 0.5));
  const double fy = std::floor(ToFrameY(windowY + 0.5));
  // Clamping before the cast keeps far-off points within int range.
  return {static_cast<int>(std::clamp(fx, 0.0, frameW_ - 1.0)),
          static_cast<int>(std::clamp(fy, 0.0, frameH_ - 1.0))};
}

FramePoint FrameScaler::ToWindowPixel(int frameX, int frameY) const {
  const double wx = std::floor(ToWindowX(frameX + 0.5));
  const double wy = std::floor(ToWindowY(frameY + 0.5));
  return {static_cast<int>(std::clamp(wx, 0.0, windowW_ - 1.0)),
          static_cast<int>(std::clamp(wy, 0.0, windowH_ - 1.0))};
}

FramePoint FrameScaler::FitWindow(int frameWidth, int frameHeight, int roomWidth, int roomHeight,
                                  int scale) {
  frameWidth = std::max(frameWidth, 1);
  frameHeight = std::max(frameHeight, 1);
  roomWidth = std::max(roomWidth, 1);
  roomHeight = std::max(roomHeight, 1);
  const int fits = std::min(roomWidth / frameWidth, roomHeight / frameHeight);
  // When not even 1:1 fits, this leaves 0 and the letterbox below decides.
  if (scale <= 0 || scale > fits) scale = fits;
  if (scale >= 1) return {frameWidth * scale, frameHeight * scale};
  FrameScaler scaler(frameWidth, frameHeight);
  scaler.Resize(roomWidth, roomHeight);
  return {scaler.Rect().W, scaler.Rect().H};
}

}  // namespace platform
