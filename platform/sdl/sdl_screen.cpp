// The window, its renderer, the frame texture and the pointer's arrow.
#include "platform/sdl/sdl_screen.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/pointer_arrow.h"

namespace platform {

namespace {

[[noreturn]] void Fail(const char* what) {
  throw std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

}  // namespace

SdlScreen::SdlScreen(int scale) : scaler_(ScreenWidth, ScreenHeight) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  if (scale <= 0) {
    scale = 1;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
      // Room for the window's frame and title bar.
      const int w = usable.w - 32, h = usable.h - 64;
      scale = std::max(1, std::min(w / ScreenWidth, h / ScreenHeight));
    }
  }
  window_ = SDL_CreateWindow("VORTEL", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             ScreenWidth * scale, ScreenHeight * scale, SDL_WINDOW_RESIZABLE);
  if (window_ == nullptr) Fail("cannot open the window");
  SDL_SetWindowMinimumSize(window_, ScreenWidth / 4, ScreenHeight / 4);

  // No vsync: presenting must never block the program clock; the rate is kept here.
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ == nullptr) Fail("cannot draw into the window");

  frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                             ScreenWidth, ScreenHeight);
  if (frame_ == nullptr) Fail("cannot make the frame texture");
  SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);  // the frame's alpha bytes are 0

  pointer_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                               ArrowW, ArrowH);
  if (pointer_ == nullptr) Fail("cannot make the pointer");
  std::uint32_t arrow[ArrowW * ArrowH];
  for (int y = 0; y < ArrowH; ++y) {
    for (int x = 0; x < ArrowW; ++x) {
      const char c = Arrow[y][x];
      arrow[y * ArrowW + x] = c == '#' ? 0xFF000000u : c == 'o' ? 0xFFFFFFFFu : 0;
    }
  }
  SDL_UpdateTexture(pointer_, nullptr, arrow, ArrowW * 4);
  SDL_SetTextureBlendMode(pointer_, SDL_BLENDMODE_BLEND);

  SDL_ShowCursor(SDL_DISABLE);  // the driver's pointer stands in for it
  SDL_DisplayMode mode;
  if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0)
    displayHz_ = mode.refresh_rate;
  pixels_.resize(static_cast<std::size_t>(ScreenWidth) * ScreenHeight);
  SizeChanged();
}

SdlScreen::~SdlScreen() {
  if (pointer_ != nullptr) SDL_DestroyTexture(pointer_);
  if (frame_ != nullptr) SDL_DestroyTexture(frame_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) {
    SDL_ShowCursor(SDL_ENABLE);
    SDL_DestroyWindow(window_);
  }
}

std::uint32_t SdlScreen::WindowId() const {
  return SDL_GetWindowID(window_);
}

void SdlScreen::SizeChanged() {
  int outW = 0, outH = 0, winW = 0, winH = 0;
  if (SDL_GetRendererOutputSize(renderer_, &outW, &outH) != 0)
    SDL_GetWindowSize(window_, &outW, &outH);
  SDL_GetWindowSize(window_, &winW, &winH);
  scaler_.Resize(outW, outH);
  outputPerWindowX_ = winW > 0 ? static_cast<double>(outW) / winW : 1;
  outputPerWindowY_ = winH > 0 ? static_cast<double>(outH) / winH : 1;
  invalid_ = true;
}

bool SdlScreen::Fullscreen() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlScreen::ToggleFullscreen() {
  if (!Fullscreen()) {
    SDL_GetWindowSize(window_, &savedW_, &savedH_);
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    SDL_SetWindowFullscreen(window_, 0);
    if (savedW_ > 0 && savedH_ > 0) SDL_SetWindowSize(window_, savedW_, savedH_);
  }
  SizeChanged();
}

SdlScreen::Look SdlScreen::CurrentLook() const {
  Look look;
  look.Graphics = GraphicsOpen();
  look.Version = FrameVersion();
  look.Pointer = look.Graphics && MouseCursorVisible();
  if (look.Pointer) {
    const MouseDriverState mouse = MouseState();
    look.X = mouse.X;
    look.Y = mouse.Y;
  }
  return look;
}

bool SdlScreen::Changed() const {
  return invalid_ || !(CurrentLook() == shown_);
}

void SdlScreen::Upload() {
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(frame_, nullptr, &pixels, &pitch) == 0) {
    if (pitch == ScreenWidth * 4) {
      ConvertFrame(static_cast<std::uint32_t*>(pixels));
    } else {
      ConvertFrame(pixels_.data());
      for (int y = 0; y < ScreenHeight; ++y)
        std::memcpy(static_cast<std::uint8_t*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch,
                    pixels_.data() + static_cast<std::ptrdiff_t>(y) * ScreenWidth, ScreenWidth * 4);
    }
    SDL_UnlockTexture(frame_);
  } else {
    ConvertFrame(pixels_.data());
    SDL_UpdateTexture(frame_, nullptr, pixels_.data(), ScreenWidth * 4);
  }
  ++uploads_;
}

void SdlScreen::Render(const Look& look) {
  if (look.Graphics && (!uploaded_ || look.Version != uploadedVersion_)) {
    Upload();
    uploaded_ = true;
    uploadedVersion_ = look.Version;
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (!look.Graphics) return;  // text mode: a black window
  const FrameRect& r = scaler_.Rect();
  const SDL_Rect dest{r.X, r.Y, r.W, r.H};
  SDL_RenderCopy(renderer_, frame_, nullptr, &dest);
  if (look.Pointer) {
    // Scaled with the frame, like a pointer drawn into it, and never over the bars.
    const SDL_FRect arrow{static_cast<float>(scaler_.ToWindowX(look.X)),
                          static_cast<float>(scaler_.ToWindowY(look.Y)),
                          static_cast<float>(ArrowW * scaler_.ScaleX()),
                          static_cast<float>(ArrowH * scaler_.ScaleY())};
    SDL_RenderSetClipRect(renderer_, &dest);
    SDL_RenderCopyF(renderer_, pointer_, nullptr, &arrow);
    SDL_RenderSetClipRect(renderer_, nullptr);
  }
}

void SdlScreen::Present() {
  const Look look = CurrentLook();
  Render(look);
  SDL_RenderPresent(renderer_);
  shown_ = look;
  invalid_ = false;
  ++presents_;
}

std::vector<std::uint32_t> SdlScreen::ReadPixels(int& width, int& height) {
  Render(CurrentLook());
  width = scaler_.WindowWidth();
  height = scaler_.WindowHeight();
  std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * height);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), width * 4) !=
      0)
    out.clear();
  invalid_ = true;  // what was rendered for reading is not what the window shows
  return out;
}

}  // namespace platform
