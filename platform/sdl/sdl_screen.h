// The window that shows the frame: scaled to fit, the pointer drawn over it, presented
// only when something on it changed. Used by the window back-end only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/frame_scaler.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

class SdlScreen {
 public:
  // Opens the window at `scale` times the frame, or at the largest whole scale that fits
  // the desktop when `scale` is 0. Throws std::runtime_error with SDL's reason.
  explicit SdlScreen(int scale);
  ~SdlScreen();
  SdlScreen(const SdlScreen&) = delete;
  SdlScreen& operator=(const SdlScreen&) = delete;

  std::uint32_t WindowId() const;
  // Picks up a new window size; the picture has to be drawn again.
  void SizeChanged();
  void ToggleFullscreen();
  bool Fullscreen() const;
  // The window was uncovered or resized: draw again even if the frame did not change.
  void Invalidate() { invalid_ = true; }

  // Whether the pointer is in the picture presented last.
  bool PointerShown() const { return shown_.Pointer; }
  // True when the frame, the pointer or the window changed since the last present.
  bool Changed() const;
  // Shows the frame (converted and uploaded only if it changed) and the pointer.
  void Present();

  const FrameScaler& Scaler() const { return scaler_; }
  // Window (event) coordinates to output pixels; equal unless the desktop scales.
  double OutputPerWindowX() const { return outputPerWindowX_; }
  double OutputPerWindowY() const { return outputPerWindowY_; }

  // Counts for tests and measurements.
  std::uint64_t Presents() const { return presents_; }
  std::uint64_t Uploads() const { return uploads_; }
  // The picture as it is drawn now (0xAARRGGBB, output size, row by row).
  std::vector<std::uint32_t> ReadPixels(int& width, int& height);

  int DisplayHz() const { return displayHz_; }

 private:
  struct Look {
    bool Graphics = false;
    std::uint64_t Version = 0;
    bool Pointer = false;
    int X = 0, Y = 0;
    bool operator==(const Look&) const = default;
  };
  Look CurrentLook() const;
  void Render(const Look& look);
  void Upload();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* frame_ = nullptr;
  SDL_Texture* pointer_ = nullptr;
  FrameScaler scaler_;
  double outputPerWindowX_ = 1, outputPerWindowY_ = 1;
  int savedW_ = 0, savedH_ = 0;  // the window's size before fullscreen
  int displayHz_ = 60;
  bool invalid_ = true;
  bool uploaded_ = false;
  std::uint64_t uploadedVersion_ = 0;
  Look shown_{};
  std::vector<std::uint32_t> pixels_;
  std::uint64_t presents_ = 0, uploads_ = 0;
};

}  // namespace platform
