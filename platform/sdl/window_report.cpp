// The report screen: the text screen in the window, and the window's own event loop for
// it (the program is gone by then).
#include "platform/sdl/window_report.h"

#include <SDL.h>

#include "platform/sdl/display_guard.h"
#include "platform/sdl/sdl_screen.h"
#include "platform/sdl/window_event_wait.h"
#include "platform/sdl/window_keys.h"
#include "platform/text_screen.h"

namespace platform {

namespace {

// Longest single wait, so that a signal or a lost display is noticed soon.
constexpr int MaxWaitMs = 50;

enum class Read { No, Yes };

// What one event does to the report screen.
Read Handle(SdlScreen& screen, const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
    case SDL_MOUSEBUTTONDOWN:
      return Read::Yes;
    case SDL_KEYDOWN:
      if (e.key.repeat != 0 || IsModifierKey(e.key.keysym.sym)) return Read::No;
      if (WindowKeyOf(e.key.keysym) == WindowKey::Fullscreen) {
        screen.ToggleFullscreen();
        return Read::No;
      }
      return Read::Yes;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          return Read::Yes;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          screen.SizeChanged();
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
          screen.Invalidate();
          break;
        default:
          break;
      }
      return Read::No;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      screen.FrameLost();
      screen.Invalidate();
      return Read::No;
    default:
      return Read::No;
  }
}

}  // namespace

void ShowReportUntilRead(SdlScreen& screen, WindowEventWait& wait, const std::string& report,
                         const std::function<bool()>& stopping) {
  screen.ShowWhileClosed(TextScreen(report));
  while (!stopping()) {
    if (screen.Changed() && !DisplayLost()) screen.Present();
    SDL_Event e;
    if (wait.Wait(MaxWaitMs, e) == WindowEventWait::Woken::FirstTaken &&
        Handle(screen, e) == Read::Yes)
      return;
    while (SDL_PollEvent(&e)) {
      if (Handle(screen, e) == Read::Yes) return;
    }
  }
}

}  // namespace platform
