// Watching a recording in the window.
#include "platform/sdl/window_replay.h"

#include <SDL.h>

#include <algorithm>

#include "platform/sdl/window_keys.h"

namespace platform {

namespace {

InputScript WithoutShots(InputScript script) {
  std::erase_if(script.Actions,
                [](const ScriptAction& action) { return action.What == ScriptAction::Shot; });
  return script;
}

}  // namespace

WindowReplay::WindowReplay(const InputScript& script) : player_(WithoutShots(script)) {}

bool WindowReplay::Intercept(const SDL_Event& e, bool& stop) {
  switch (e.type) {
    case SDL_KEYDOWN:
      if (WindowKeyOf(e.key.keysym) != WindowKey::None) return false;
      // Alt alone (the start of Alt+Enter) and the like are no key to stop with.
      if (e.key.repeat != 0 || IsModifierKey(e.key.keysym.sym)) return true;
      escapes_ = e.key.keysym.sym == SDLK_ESCAPE ? escapes_ + 1 : 0;
      if (ended_ || escapes_ >= 2) stop = true;
      return true;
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

}  // namespace platform
