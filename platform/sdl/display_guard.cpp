// The display's presence: which video driver SDL chose, and Xlib's I/O error handling.
// Xlib's own handler calls exit() from inside the library, which would run the static
// destructors under the running program; here the error only marks the display lost and
// Xlib returns to its caller.
#include "platform/sdl/display_guard.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#ifdef VORTEL_X11
#include <X11/Xlib.h>
#endif

namespace platform {

namespace {

bool displayLost = false;

#ifdef VORTEL_X11
int OnIoError(Display*) {
  if (!displayLost) {
    std::fputs("vortel: lost the display\n", stderr);
    std::fflush(stderr);
  }
  displayLost = true;
  return 0;
}

// Called by Xlib instead of exit() after the handler: returning leaves the connection
// marked dead, so later calls on it give up at once.
void OnIoErrorExit(Display*, void*) {}
#endif

}  // namespace

void ChooseVideoDriver() {
#ifdef __linux__
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (asked != nullptr && *asked != '\0') return;
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const bool hasX11 = x11 != nullptr && *x11 != '\0';
  const bool hasWayland = wayland != nullptr && *wayland != '\0';
  if (!hasX11 && !hasWayland)
    throw std::runtime_error("cannot open a window: no display (DISPLAY is not set)");
  // Only the system that is there is tried: another's probe has its own messages.
  if (hasX11 != hasWayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, hasX11 ? "x11" : "wayland");
#endif
}

std::string DisplayNamed() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  std::string named;
  if (x11 != nullptr && *x11 != '\0') named += std::string(" (DISPLAY '") + x11 + "')";
  if (wayland != nullptr && *wayland != '\0')
    named += std::string(" (WAYLAND_DISPLAY '") + wayland + "')";
  return named;
}

void RequireRealDisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) {
    SDL_Quit();
    throw std::runtime_error("cannot open a window: no video driver");
  }
  const bool invisible = std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (invisible && (asked == nullptr || SDL_strcasecmp(asked, driver) != 0)) {
    SDL_Quit();
    throw std::runtime_error("cannot open a window: no display" + DisplayNamed());
  }
}

void WatchDisplay(std::uint32_t windowId) {
  displayLost = false;
#ifdef VORTEL_X11
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  SDL_Window* window = SDL_GetWindowFromID(windowId);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
    return;
  XSetIOErrorHandler(OnIoError);
  XSetIOErrorExitHandler(info.info.x11.display, OnIoErrorExit, nullptr);
#else
  (void)windowId;
#endif
}

bool DisplayLost() {
  return displayLost;
}

}  // namespace platform
