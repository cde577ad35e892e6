// SDL's wait fetches the window system's queue twice per call, a dozen empty reads of the
// display connection; polling the connection needs none while nothing happens, which is
// most of the time an idle game spends.
#include "platform/sdl/window_event_wait.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>

namespace platform {

WindowEventWait::WindowEventWait(SDL_Window* window) {
#if defined(VORTEL_X11) && defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window != nullptr && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE &&
      info.subsystem == SDL_SYSWM_X11 && info.info.x11.display != nullptr) {
    display_ = info.info.x11.display;
    fd_ = ConnectionNumber(info.info.x11.display);
  }
#else
  (void)window;
#endif
}

WindowEventWait::Woken WindowEventWait::Wait(int ms, SDL_Event& first) {
#if defined(VORTEL_X11) && defined(SDL_VIDEO_DRIVER_X11)
  if (display_ != nullptr) {
    // Events SDL or Xlib read already are no longer on the connection.
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return Woken::EventsWaiting;
    Display* display = static_cast<Display*>(display_);
    if (QLength(display) > 0) return Woken::EventsWaiting;
    XFlush(display);  // requests still buffered may be what the answer waits for
    pollfd connection{fd_, POLLIN, 0};
    return poll(&connection, 1, ms) != 0 ? Woken::EventsWaiting : Woken::Timeout;
  }
#endif
  return SDL_WaitEventTimeout(&first, ms) != 0 ? Woken::FirstTaken : Woken::Timeout;
}

}  // namespace platform
