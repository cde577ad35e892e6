// The window that shows the frame: scaled to fit (or, filling, scaled by whole numbers and
// then smoothly to the window), the pointer drawn over it, presented only when something
// on it changed, and only the changed rows converted and uploaded; where the processor
// draws the window at a whole scale, only the changed parts are sent to it. Used by the
// window back-end only.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/frame_scaler.h"
#include "platform/screen_look.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

// How the picture gets into the window: with the graphics card, or by the processor into
// the window system's own framebuffer (SDL's software renderer), which is lighter where
// the card's OpenGL is itself drawn by the processor (virtual machines, remote X, Xvfb).
enum class RendererChoice {
  Automatic,  // the card's renderer where OpenGL is a real GPU, else software
  Software,
  Accelerated,
};
// Before SDL starts: Automatic becomes Software or Accelerated after a look at OpenGL
// here, unless SDL_RENDER_DRIVER names SDL's own choice (then it stays Automatic).
RendererChoice ResolveRenderer(RendererChoice choice);
// From VORTEL_RENDERER (software, accelerated; unset or empty: automatic). Throws
// std::runtime_error naming the variable on any other value.
RendererChoice RendererFromEnvironment();
// Whether an OpenGL renderer name is one drawn by the processor (llvmpipe, softpipe,
// swrast, ...).
bool IsSoftwareOpenGl(const char* rendererName);

class SdlScreen : public ShownLook {
 public:
  // Opens the window at `scale` times the frame, or at the largest whole scale that fits
  // the desktop when `scale` is 0; never larger than the usable desktop, scaled down
  // below 1:1 when even that does not fit. `renderer` as ResolveRenderer left it
  // (Automatic: SDL picks). Throws std::runtime_error with SDL's reason.
  // A `size` kept from an earlier run opens the window at that size instead, as far as
  // the desktop has room.
  SdlScreen(int scale, RendererChoice renderer, FramePoint size = {0, 0});
  ~SdlScreen();
  SdlScreen(const SdlScreen&) = delete;
  SdlScreen& operator=(const SdlScreen&) = delete;

  // Forgets the window without a word to the window system: after the display is lost,
  // SDL's teardown would wait forever for answers from a connection that is gone.
  void Abandon();

  std::uint32_t WindowId() const;
  SDL_Window* Window() const { return window_; }
  // Picks up a new window size; the picture has to be drawn again.
  void SizeChanged();
  void ToggleFullscreen();
  bool Fullscreen() const;
  // Filling: the frame, scaled by the largest whole number that fits, is smoothed to the
  // largest size of its proportions the window holds.
  void SetFill(bool fill);
  bool Fill() const { return scaler_.Fill(); }
  void SetTitle(const std::string& title);
  // The window's own size (its size before full screen while it is full screen).
  FramePoint WindowSize() const;
  // Shows the frame (converted and uploaded only if it changed) and the pointer.
  void Present();
  // While graphics are closed, `picture` (ScreenWidth * ScreenHeight colour numbers) is
  // shown in place of the frame, as the text screen was; empty: a black window again.
  void ShowWhileClosed(std::vector<std::uint8_t> picture);

  const FrameScaler& Scaler() const { return scaler_; }
  // Window (event) coordinates to output pixels; equal unless the desktop scales.
  double OutputPerWindowX() const { return outputPerWindowX_; }
  double OutputPerWindowY() const { return outputPerWindowY_; }
  // The window (event) point over a frame pixel, where the system pointer shows it.
  FramePoint WindowPointOf(int frameX, int frameY) const;
  // Moves the system pointer to a window point.
  void WarpPointer(const FramePoint& windowPoint);
  // Whether SDL's software renderer draws the window.
  bool SoftwareRenderer() const { return software_; }
  // The renderer's texture was lost (a device reset): upload the whole frame again.
  void FrameLost() { uploaded_ = closedPictureUploaded_ = false; }

  // Counts for tests and measurements.
  std::uint64_t Presents() const { return presents_; }
  std::uint64_t Uploads() const { return uploads_; }
  std::uint64_t UploadedRows() const { return uploadedRows_; }
  // Presents that sent only the changed parts to the window.
  std::uint64_t PartPresents() const { return partPresents_; }
  // The picture as it is drawn now (0xAARRGGBB, output size, row by row).
  std::vector<std::uint32_t> ReadPixels(int& width, int& height);
  // The picture the window was sent, as it is (the software renderer only; else empty).
  std::vector<std::uint32_t> ReadShownPixels(int& width, int& height);

  int DisplayHz() const { return displayHz_; }

 private:
  [[noreturn]] void Fail(const char* what);
  void Destroy();
  void Render(const ScreenLook& look);
  void RenderFilled(const ScreenLook& look, const FrameRect& dest);
  // Draws and sends only what changed since the last present; false when the whole
  // picture has to go (and nothing was sent).
  bool PresentChanges(const ScreenLook& look);
  void Upload(const std::uint8_t* frame);
  void UploadRows(const std::uint8_t* frame, int first, int end);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* frame_ = nullptr;
  SDL_Texture* pointer_ = nullptr;
  SDL_Texture* filled_ = nullptr;  // the frame at a whole scale, smoothed into the window
  int filledFactor_ = 0;
  FrameScaler scaler_;
  double outputPerWindowX_ = 1, outputPerWindowY_ = 1;
  int savedW_ = 0, savedH_ = 0;  // the window's size before fullscreen
  int displayHz_ = 60;
  bool software_ = false;
  bool uploaded_ = false;
  std::uint64_t uploadedVersion_ = 0;
  std::vector<std::uint8_t> uploadedFrame_;  // the colour numbers the texture holds
  std::vector<std::uint8_t> closedPicture_;  // shown while graphics are closed
  bool closedPictureUploaded_ = false;
  std::vector<std::uint32_t> pixels_;
  std::vector<std::pair<int, int>> uploadedRuns_;  // the last upload's rows, [first, end)
  std::uint64_t presents_ = 0, uploads_ = 0, uploadedRows_ = 0, partPresents_ = 0;
};

}  // namespace platform
