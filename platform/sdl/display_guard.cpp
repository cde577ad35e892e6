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
Display* watched = nullptr;
#endif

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

// The environment's value of `name`, empty when it is not set.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

bool DriverAsked() {
  return !Env("SDL_VIDEODRIVER").empty();
}

// " (DISPLAY ':0')" and the like: the window system the environment names.
std::string DisplayNamed() {
  std::string named;
  if (!Env("DISPLAY").empty()) named += " (DISPLAY '" + Env("DISPLAY") + "')";
  if (!Env("WAYLAND_DISPLAY").empty())
    named += " (WAYLAND_DISPLAY '" + Env("WAYLAND_DISPLAY") + "')";
  return named;
}

}  // namespace

void ChooseVideoDriver() {
#ifdef __linux__
  if (DriverAsked()) return;
  const bool x11 = !Env("DISPLAY").empty(), wayland = !Env("WAYLAND_DISPLAY").empty();
  // Only the system that is there is tried: another's probe has messages of its own. With
  // no window system named, the one display left is the console's own.
  if (x11 != wayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, x11 ? "x11" : "wayland");
  if (!x11 && !wayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, "kmsdrm");
#endif
}

std::string WindowStartFailure(const std::string& why) {
  const bool named = !Env("DISPLAY").empty() || !Env("WAYLAND_DISPLAY").empty();
  if (!named && !DriverAsked()) return "cannot open a window: no display (DISPLAY is not set)";
  return "cannot open a window: " + why + DisplayNamed();
}

void RequireRealDisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) {
    SDL_Quit();
    throw std::runtime_error("cannot open a window: no video driver");
  }
  const bool invisible = std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
  if (invisible && SDL_strcasecmp(Env("SDL_VIDEODRIVER").c_str(), driver) != 0) {
    SDL_Quit();
    throw std::runtime_error(WindowStartFailure("no display"));
  }
}

void WatchDisplay(std::uint32_t windowId) {
  displayLost = false;
  UnwatchDisplay();
#ifdef VORTEL_X11
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  SDL_Window* window = SDL_GetWindowFromID(windowId);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
    return;
  XSetIOErrorHandler(OnIoError);
  XSetIOErrorExitHandler(info.info.x11.display, OnIoErrorExit, nullptr);
  watched = info.info.x11.display;
#else
  (void)windowId;
#endif
}

bool DisplayLost() {
  return displayLost;
}

void UnwatchDisplay() {
#ifdef VORTEL_X11
  watched = nullptr;
#endif
}

void ProbeDisplay() {
#ifdef VORTEL_X11
  if (watched != nullptr && !displayLost) XSync(watched, False);
#endif
}

}  // namespace platform
