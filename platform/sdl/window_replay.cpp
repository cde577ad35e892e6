// Watching a recording in the window: the viewer's keys and the title.
#include "platform/sdl/window_replay.h"

#include <SDL.h>

#include "platform/sdl/window_keys.h"

namespace platform {

WindowReplay::WindowReplay(const InputScript& script) : viewer_(script) {}

bool WindowReplay::Intercept(const SDL_Event& e, bool& stop) {
  switch (e.type) {
    case SDL_KEYDOWN: {
      // A window key leaves before escapes_ is touched, so a screenshot between two Esc presses
      // does not break the row.
      if (WindowKeyOf(e.key.keysym) != WindowKey::None) return false;
      // Alt alone (the start of Alt+Enter) and the like are no key to stop with.
      if (IsModifierKey(e.key.keysym.sym)) return true;
      const SDL_Keycode key = e.key.keysym.sym;
      // Fresh Esc presses count 1, then 2; a repeat or another key that gets this far sets the row
      // back to 0, so holding Esc down never reaches 2.
      escapes_ = key == SDLK_ESCAPE && e.key.repeat == 0 ? escapes_ + 1 : 0;
      switch (key) {
        case SDLK_SPACE:
          if (e.key.repeat == 0) viewer_.TogglePause();
          break;
        // The two arrows also take repeats, so a held key goes on stepping.
        case SDLK_RIGHT:
          viewer_.StepForward();
          break;
        case SDLK_LEFT:
          viewer_.StepBack();
          break;
        case SDLK_HOME:
          if (e.key.repeat == 0) viewer_.ToStart();
          break;
        case SDLK_END:
          if (e.key.repeat == 0) viewer_.ToEnd();
          break;
        case SDLK_PLUS:
        case SDLK_EQUALS:
        case SDLK_KP_PLUS:
          if (e.key.repeat == 0) viewer_.Faster();
          break;
        case SDLK_MINUS:
        case SDLK_KP_MINUS:
          if (e.key.repeat == 0) viewer_.Slower();
          break;
        default:
          // Once the recording is over, one fresh press of a key without a case of its own is
          // enough; before that it takes the second Esc.
          if (e.key.repeat == 0 && (viewer_.AtEnd() || escapes_ >= 2)) stop = true;
          break;
      }
      return true;
    }
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
      return true;
    case SDL_WINDOWEVENT:
      // The buttons belong to the recording.
      return e.window.event == SDL_WINDOWEVENT_FOCUS_LOST;
    default:
      return false;
  }
}

void WindowReplay::ShowPosition(SDL_Window* window) {
  const std::string title = "VORTEL replay: " + viewer_.Position();
  // After ForgetTitle title_ is empty, which no title with this prefix equals, so the title is set
  // again.
  if (title == title_) return;
  title_ = title;
  SDL_SetWindowTitle(window, title.c_str());
}

}  // namespace platform
