// The keys the window keeps for itself and never hands to the program: F12 saves a
// screenshot, Alt+Enter switches full screen.
#pragma once

#include <SDL_keyboard.h>

namespace platform {

enum class WindowKey { None, Screenshot, Fullscreen };

inline WindowKey WindowKeyOf(const SDL_Keysym& key) {
  if (key.sym == SDLK_F12) return WindowKey::Screenshot;
  if ((key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) && (key.mod & KMOD_ALT) != 0)
    return WindowKey::Fullscreen;
  return WindowKey::None;
}

// A key that only changes what other keys mean.
inline bool IsModifierKey(SDL_Keycode sym) {
  return (sym >= SDLK_LCTRL && sym <= SDLK_RGUI) || sym == SDLK_MODE || sym == SDLK_CAPSLOCK ||
         sym == SDLK_NUMLOCKCLEAR || sym == SDLK_SCROLLLOCK;
}

}  // namespace platform
