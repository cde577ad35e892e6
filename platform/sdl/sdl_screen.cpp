// The window, its renderer, the frame texture and the pointer's arrow.
#include "platform/sdl/sdl_screen.h"

#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/palette_convert.h"
#include "platform/pointer_arrow.h"

namespace platform {

namespace {

// How long the look at the OpenGL driver may take.
constexpr int ProbeWaitMs = 3000;

// Room the window's frame and title bar take around the picture.
constexpr int DecorationW = 32, DecorationH = 64;

// Whether OpenGL here is drawn by a graphics card: a hidden window's context names its
// renderer.
bool HardwareOpenGl() {
  // The probe needs SDL's video part running already. The window must carry the OpenGL flag,
  // because a context can only be made for such a window.
  SDL_Window* probe = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1, 1,
                                       SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (probe == nullptr) return false;
  bool hardware = false;
  if (SDL_GLContext context = SDL_GL_CreateContext(probe)) {
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned GlRenderer = 0x1F01;
    // Creating the context also made it current, which glGetString needs. Fetching the function
    // through SDL spares the program a link to OpenGL itself.
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const auto* name = getString ? reinterpret_cast<const char*>(getString(GlRenderer)) : nullptr;
    // The name belongs to the driver, so it is judged before the context goes. A driver that gives
    // no name does not count as hardware.
    hardware = name != nullptr && !IsSoftwareOpenGl(name);
    SDL_GL_DeleteContext(context);
  }
  SDL_DestroyWindow(probe);
  return hardware;
}

}  // namespace

// The child's exit code carries the answer: 0 for a hardware renderer, 1 for anything else. A
// failed fork, a crash or a timeout all end in Software, so a broken driver cannot stop the
// program from starting.
RendererChoice ResolveRenderer(RendererChoice choice) {
  if (choice != RendererChoice::Automatic) return choice;
  const char* sdlDriver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  // This is the one path that returns Automatic; SdlScreen then creates its renderer without
  // flags.
  if (sdlDriver != nullptr && *sdlDriver != '\0') return choice;  // SDL's own choice
  // Loading OpenGL leaves its libraries and, drawn by the processor, a pool of threads
  // in the process for good: a child process looks instead.
  std::fflush(nullptr);
  // The child gets a copy of the stdio buffers. They are emptied first, or a flush in the child
  // could print the same text twice.
  const pid_t child = fork();
  if (child == 0) {
    // What the OpenGL libraries say while they look is no message of the game's.
    const int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (quiet >= 0) ::dup2(quiet, STDERR_FILENO);
    const bool hardware = SDL_Init(SDL_INIT_VIDEO) == 0 && HardwareOpenGl();
    // _exit skips the exit handlers and static destructors inherited from the parent, whose work
    // must not run twice.
    _exit(hardware ? 0 : 1);
  }
  if (child < 0) return RendererChoice::Software;
  // A driver that does not answer soon is no driver to draw with.
  int status = 0;
  pid_t ended = 0;
  // waitpid gives 0 while the child still runs, so this polls every 10 ms, about 300 rounds for
  // the 3000 ms limit. Afterwards `ended` is the child's pid, 0 after a timeout or -1 on an error.
  for (int waited = 0; (ended = waitpid(child, &status, WNOHANG)) == 0 && waited < ProbeWaitMs;
       waited += 10)
    usleep(10000);
  if (ended != child) {
    kill(child, SIGKILL);
    // The blocking wait collects the killed child, which would otherwise stay behind as a zombie.
    waitpid(child, &status, 0);
    return RendererChoice::Software;
  }
  // A child ended by a signal, such as a crash inside the driver, fails WIFEXITED and so counts as
  // Software.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? RendererChoice::Accelerated
                                                       : RendererChoice::Software;
}

RendererChoice RendererFromEnvironment() {
  const char* value = std::getenv("VORTEL_RENDERER");
  const std::string_view choice = value != nullptr ? value : "";
  if (choice.empty()) return RendererChoice::Automatic;
  if (choice == "software") return RendererChoice::Software;
  if (choice == "accelerated") return RendererChoice::Accelerated;
  // Only the first 40 characters are quoted, which keeps the message short whatever the variable
  // holds.
  throw std::runtime_error("VORTEL_RENDERER must be software or accelerated, not \"" +
                           std::string(choice.substr(0, 40)) + "\"");
}

// Matches parts of the name in any letter case, so "Gallium on LLVMpipe" is found by "llvmpipe".
// The name must not be null.
bool IsSoftwareOpenGl(const char* rendererName) {
  std::string name(rendererName);
  // tolower is undefined for negative values, which a plain char can have, hence the cast to
  // unsigned char first.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software"})
    if (name.find(soft) != std::string::npos) return true;
  return false;
}

SdlScreen::SdlScreen(int scale, RendererChoice renderer, FramePoint size)
    : scaler_(ScreenWidth, ScreenHeight) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  const bool sdlChooses = renderer == RendererChoice::Automatic;
  software_ = renderer == RendererChoice::Software;
  // The software renderer draws into the window system's framebuffer, not into an
  // OpenGL texture; SDL decides that when the window's surface is first made.
  if (software_) SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);

  SDL_Rect usable{0, 0, ScreenWidth + DecorationW, ScreenHeight + DecorationH};
  SDL_GetDisplayUsableBounds(0, &usable);
  const FramePoint fitted = FrameScaler::FitWindow(
      ScreenWidth, ScreenHeight, usable.w - DecorationW, usable.h - DecorationH, scale);
  const FramePoint opened =
      size.X > 0 && size.Y > 0
          ? FramePoint{std::min(size.X, std::max(usable.w - DecorationW, ScreenWidth / 4)),
                       std::min(size.Y, std::max(usable.h - DecorationH, ScreenHeight / 4))}
          : fitted;
  window_ = SDL_CreateWindow("VORTEL", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, opened.X,
                             opened.Y, SDL_WINDOW_RESIZABLE);
  if (window_ == nullptr) Fail("cannot open the window");
  SDL_SetWindowMinimumSize(window_, std::min(fitted.X, ScreenWidth / 4),
                           std::min(fitted.Y, ScreenHeight / 4));

  // No vsync: presenting must never block the program clock; the rate is kept here.
  if (sdlChooses) {
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
  } else if (!software_) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (renderer_ == nullptr && renderer == RendererChoice::Accelerated)
      Fail("no accelerated renderer");
  }
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ == nullptr) Fail("cannot draw into the window");
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) == 0)
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;

  frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                             ScreenWidth, ScreenHeight);
  if (frame_ == nullptr) Fail("cannot make the frame texture");
  SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);  // the frame's alpha bytes are 0

  pointer_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                               ArrowW, ArrowH);
  if (pointer_ == nullptr) Fail("cannot make the pointer");
  std::uint32_t opaque[16];
  for (int i = 0; i < 16; ++i) opaque[i] = 0xFF000000u | Palette[i];
  const auto arrow = ArrowPixels(opaque, 0);
  SDL_UpdateTexture(pointer_, nullptr, arrow.data(), ArrowW * 4);
  SDL_SetTextureBlendMode(pointer_, SDL_BLENDMODE_BLEND);

  SDL_ShowCursor(SDL_DISABLE);  // the driver's pointer stands in for it
  SDL_DisplayMode mode;
  if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0)
    displayHz_ = mode.refresh_rate;
  uploadedFrame_.resize(static_cast<std::size_t>(ScreenWidth) * ScreenHeight);
  SizeChanged();
}

SdlScreen::~SdlScreen() {
  Destroy();
}

void SdlScreen::Destroy() {
  if (filled_ != nullptr) SDL_DestroyTexture(filled_);
  if (pointer_ != nullptr) SDL_DestroyTexture(pointer_);
  if (frame_ != nullptr) SDL_DestroyTexture(frame_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) {
    SDL_ShowCursor(SDL_ENABLE);
    SDL_DestroyWindow(window_);
  }
  Abandon();
}

void SdlScreen::Fail(const char* what) {
  // The error text is copied before Destroy, whose SDL calls could replace it.
  const std::string why = std::string(what) + ": " + SDL_GetError();
  Destroy();  // a constructor that throws has no destructor run
  throw std::runtime_error(why);
}

void SdlScreen::Abandon() {
  filled_ = nullptr;
  pointer_ = nullptr;
  frame_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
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
  Invalidate();
}

bool SdlScreen::Fullscreen() const {
  // The desktop fullscreen value includes the plain fullscreen bit, so either kind of fullscreen
  // counts.
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlScreen::ToggleFullscreen() {
  if (!Fullscreen()) {
    SDL_GetWindowSize(window_, &savedW_, &savedH_);
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    SDL_SetWindowFullscreen(window_, 0);
    // Both are 0 until this method has entered fullscreen once; then there is no size to restore.
    if (savedW_ > 0 && savedH_ > 0) SDL_SetWindowSize(window_, savedW_, savedH_);
  }
  SizeChanged();
}

void SdlScreen::SetFill(bool fill) {
  scaler_.SetFill(fill);
  Invalidate();
}

void SdlScreen::SetTitle(const std::string& title) {
  SDL_SetWindowTitle(window_, title.c_str());
}

FramePoint SdlScreen::WindowSize() const {
  if (Fullscreen() && savedW_ > 0 && savedH_ > 0) return {savedW_, savedH_};
  FramePoint size{0, 0};
  SDL_GetWindowSize(window_, &size.X, &size.Y);
  return size;
}

void SdlScreen::Upload(const std::uint8_t* frame) {
  // Runs of rows that differ from what the texture holds go up, each on its own.
  uploadedRuns_.clear();
  const std::uint8_t* held = uploadedFrame_.data();
  auto same = [&](int y) {
    const std::size_t at = static_cast<std::size_t>(y) * ScreenWidth;
    return uploaded_ && std::memcmp(frame + at, held + at, ScreenWidth) == 0;
  };
  bool any = false;
  for (int y = 0; y < ScreenHeight;) {
    if (same(y)) {
      ++y;
      continue;
    }
    int end = y + 1;
    while (end < ScreenHeight && !same(end)) ++end;
    UploadRows(frame, y, end);
    uploadedRuns_.emplace_back(y, end);
    any = true;
    y = end;
  }
  if (any) ++uploads_;
}

void SdlScreen::UploadRows(const std::uint8_t* picture, int first, int end) {
  const std::size_t at = static_cast<std::size_t>(first) * ScreenWidth;
  const std::size_t count = static_cast<std::size_t>(end - first) * ScreenWidth;
  const std::uint8_t* frame = picture + at;
  std::memcpy(uploadedFrame_.data() + at, frame, count);
  const SDL_Rect rows{0, first, ScreenWidth, end - first};
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(frame_, &rows, &pixels, &pitch) == 0) {
    if (pitch == ScreenWidth * 4) {
      ConvertPixels(frame, static_cast<std::uint32_t*>(pixels), count);
    } else {
      for (int y = 0; y < end - first; ++y)
        ConvertPixels(frame + static_cast<std::ptrdiff_t>(y) * ScreenWidth,
                      reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) +
                                                       static_cast<std::ptrdiff_t>(y) * pitch),
                      ScreenWidth);
    }
    SDL_UnlockTexture(frame_);
  } else {
    // Only where the texture cannot be written in place (taken when first needed).
    if (pixels_.empty()) pixels_.resize(uploadedFrame_.size());
    ConvertPixels(frame, pixels_.data() + at, count);
    SDL_UpdateTexture(frame_, &rows, pixels_.data() + at, ScreenWidth * 4);
  }
  uploadedRows_ += static_cast<std::uint64_t>(end - first);
}

FramePoint SdlScreen::WindowPointOf(int frameX, int frameY) const {
  const FramePoint output = scaler_.ToWindowPixel(frameX, frameY);
  // Undoes the desktop's scaling: output pixel 600 at ratio 2 is window point 300. Fractions are
  // cut off.
  return {static_cast<int>(output.X / outputPerWindowX_),
          static_cast<int>(output.Y / outputPerWindowY_)};
}

void SdlScreen::WarpPointer(const FramePoint& windowPoint) {
  SDL_WarpMouseInWindow(window_, windowPoint.X, windowPoint.Y);
}

void SdlScreen::ShowWhileClosed(std::vector<std::uint8_t> picture) {
  closedPicture_ = std::move(picture);
  closedPictureUploaded_ = false;
  Invalidate();
}

void SdlScreen::Render(const ScreenLook& look) {
  const bool closedPicture = !look.Graphics && !closedPicture_.empty();
  if (look.Graphics && (!uploaded_ || look.Version != uploadedVersion_)) {
    Upload(FrameBuffer());
    uploaded_ = true;
    uploadedVersion_ = look.Version;
  } else if (closedPicture && !closedPictureUploaded_) {
    Upload(closedPicture_.data());
    closedPictureUploaded_ = true;
    uploaded_ = false;  // the texture no longer holds the frame
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (!look.Graphics && !closedPicture) return;  // text mode: a black window
  const FrameRect& r = scaler_.Rect();
  const SDL_Rect dest{r.X, r.Y, r.W, r.H};
  if (scaler_.Fill() && !scaler_.Whole()) {
    RenderFilled(look, r);
    return;
  }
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

void SdlScreen::RenderFilled(const ScreenLook& look, const FrameRect& r) {
  const SDL_Rect dest{r.X, r.Y, r.W, r.H};
  // The frame and its pointer at a whole scale first, so that the smoothing to the
  // window's size blurs no more than a fraction of one of those pixels.
  const int factor = std::max(scaler_.Factor(), 1);
  if (filled_ == nullptr || filledFactor_ != factor) {
    if (filled_ != nullptr) SDL_DestroyTexture(filled_);
    filled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                ScreenWidth * factor, ScreenHeight * factor);
    filledFactor_ = factor;
    if (filled_ != nullptr) SDL_SetTextureScaleMode(filled_, SDL_ScaleModeLinear);
  }
  if (filled_ == nullptr || SDL_SetRenderTarget(renderer_, filled_) != 0) {
    // No whole-scale picture to be had: the frame smoothed straight to the window.
    SDL_SetTextureScaleMode(frame_, SDL_ScaleModeLinear);
    SDL_RenderCopy(renderer_, frame_, nullptr, &dest);
    SDL_SetTextureScaleMode(frame_, SDL_ScaleModeNearest);
    return;
  }
  SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
  if (look.Pointer) {
    const SDL_Rect arrow{look.X * factor, look.Y * factor, ArrowW * factor, ArrowH * factor};
    SDL_RenderCopy(renderer_, pointer_, nullptr, &arrow);
  }
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderCopy(renderer_, filled_, nullptr, &dest);
}

void SdlScreen::Present() {
  const ScreenLook look = CurrentScreenLook();
  if (!PresentChanges(look)) {
    Render(look);
    SDL_RenderPresent(renderer_);
  }
  Presented(look);
  ++presents_;
}

bool SdlScreen::PresentChanges(const ScreenLook& look) {
  // The software renderer draws into the window system's framebuffer, which takes parts;
  // at a whole scale a part of the frame covers whole window pixels.
  const int f = scaler_.Factor();
  const ScreenLook& shown = Shown();
  if (!software_ || Invalid() || !uploaded_ || !look.Graphics || !shown.Graphics ||
      !scaler_.Whole())
    return false;
  uploadedRuns_.clear();
  if (look.Version != uploadedVersion_) {
    Upload(FrameBuffer());
    uploadedVersion_ = look.Version;
  }
  // The changed rows, and the pointer where it was and where it is, in frame pixels.
  std::vector<SDL_Rect> parts;
  for (const auto& [first, end] : uploadedRuns_)
    parts.push_back({0, first, ScreenWidth, end - first});
  const auto pointerAt = [&](const ScreenLook& at) {
    if (at.Pointer) parts.push_back({at.X, at.Y, ArrowW, ArrowH});
  };
  if (shown.Pointer != look.Pointer || shown.X != look.X || shown.Y != look.Y) {
    pointerAt(shown);
    pointerAt(look);
  }
  // Many parts cost more to send one by one than the whole picture.
  constexpr std::size_t MostParts = 16;
  if (parts.size() > MostParts) return false;
  const FrameRect& r = scaler_.Rect();
  const SDL_Rect dest{r.X, r.Y, r.W, r.H};
  std::vector<SDL_Rect> window;
  for (const SDL_Rect& part : parts) {
    const SDL_Rect scaled{r.X + part.x * f, r.Y + part.y * f, part.w * f, part.h * f};
    SDL_Rect clipped;
    if (SDL_IntersectRect(&scaled, &dest, &clipped)) window.push_back(clipped);
  }
  const SDL_FRect arrow{static_cast<float>(scaler_.ToWindowX(look.X)),
                        static_cast<float>(scaler_.ToWindowY(look.Y)),
                        static_cast<float>(ArrowW * f), static_cast<float>(ArrowH * f)};
  for (const SDL_Rect& part : window) {
    SDL_RenderSetClipRect(renderer_, &part);
    SDL_RenderCopy(renderer_, frame_, nullptr, &dest);
    if (look.Pointer) SDL_RenderCopyF(renderer_, pointer_, nullptr, &arrow);
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_RenderFlush(renderer_);
  if (!window.empty() &&
      SDL_UpdateWindowSurfaceRects(window_, window.data(), static_cast<int>(window.size())) != 0)
    return false;  // the window's surface is gone (a new size): all of it again
  ++partPresents_;
  return true;
}

std::vector<std::uint32_t> SdlScreen::ReadShownPixels(int& width, int& height) {
  std::vector<std::uint32_t> out;
  if (!software_ || SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) return out;
  out.resize(static_cast<std::size_t>(width) * height);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), width * 4) !=
      0)
    out.clear();
  return out;
}

std::vector<std::uint32_t> SdlScreen::ReadPixels(int& width, int& height) {
  Render(CurrentScreenLook());
  // What the renderer holds, also before a new window size has been picked up.
  if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) {
    width = scaler_.WindowWidth();
    height = scaler_.WindowHeight();
  }
  std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * height);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), width * 4) !=
      0)
    out.clear();
  Invalidate();  // what was rendered for reading is not what the window shows
  return out;
}

}  // namespace platform
