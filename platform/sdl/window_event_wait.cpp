// SDL's wait fetches the window system's queue twice per call, a dozen empty reads of the
// display connection; polling the connection needs none while nothing happens, which is
// most of the time an idle game spends.
#include "platform/sdl/window_event_wait.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>

#include <algorithm>
#include <ctime>

#include "platform/sdl/stop_signals.h"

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

bool WindowEventWait::Ready(std::int64_t timeoutUs) {
  if (PendingStopSignal() != 0) return true;
#if defined(VORTEL_X11) && defined(SDL_VIDEO_DRIVER_X11)
  if (display_ != nullptr) {
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return true;
    // Also what Xlib has read from the connection without making events of it yet: a
    // sleep without a limit would not notice it.
    Display* display = static_cast<Display*>(display_);
    if (XEventsQueued(display, QueuedAfterFlush) > 0) return true;
    pollfd watched[2] = {{fd_, POLLIN, 0}, {StopSignalFd(), POLLIN, 0}};
    const nfds_t count = watched[1].fd >= 0 ? 2 : 1;
    timespec limit{};
    if (timeoutUs >= 0) {
      limit.tv_sec = static_cast<std::time_t>(timeoutUs / 1000000);
      limit.tv_nsec = static_cast<long>(timeoutUs % 1000000) * 1000;
    }
    return ppoll(watched, count, timeoutUs >= 0 ? &limit : nullptr, nullptr) != 0;
  }
#endif
  // SDL's wait does not see the signals: it looks up at least this often.
  const std::int64_t ms =
      timeoutUs < 0 ? LongestBlindWaitMs
                    : std::min<std::int64_t>((timeoutUs + 999) / 1000, LongestBlindWaitMs);
  return SDL_WaitEventTimeout(nullptr, static_cast<int>(ms)) != 0 || PendingStopSignal() != 0;
}

}  // namespace platform
