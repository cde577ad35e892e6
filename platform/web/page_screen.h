// The canvas that shows the frame: 640x480, scaled by CSS to the largest whole factor that
// fits the page (or, filling, smoothly to the largest size of its proportions), the
// pointer drawn over it, repainted only when something on it changed. Used by the page
// back-end only.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/frame_scaler.h"
#include "platform/screen_look.h"

namespace platform {

class PageScreen : public ShownLook {
 public:
  PageScreen();
  PageScreen(const PageScreen&) = delete;
  PageScreen& operator=(const PageScreen&) = delete;

  // Places the canvas again after the page changed size (or went full screen).
  void Layout();
  // Filling the page's stage, or the largest whole factor; the canvas is placed anew.
  void SetFill(bool fill);
  // Paints the frame (converted only if it changed) and the pointer.
  void Present();

  const FrameScaler& Scaler() const { return scaler_; }
  // The stage's top left corner in the browser's window (where its events are).
  FramePoint StageOrigin() const;

 private:
  void Convert();

  FrameScaler scaler_;
  bool converted_ = false;
  std::uint64_t convertedVersion_ = 0;
  std::uint32_t colours_[16];        // palette entries as canvas pixels (R, G, B, A bytes)
  std::vector<std::uint32_t> rgba_;  // the frame as canvas pixels
};

}  // namespace platform
