// The keys the window keeps for itself and never hands to the program: F12 saves a
// screenshot, Alt+Enter switches full screen, Ctrl+M the colour marks, Ctrl+K keyboard
// play, Ctrl+T click (or tap) to move, Ctrl+F filling the window. A Ctrl combination
// gives the program nothing, so taking them changes nothing for a player who never
// presses them.
#pragma once

#include <SDL_keyboard.h>

namespace platform {

enum class WindowKey { None, Screenshot, Fullscreen, Marks, Keyboard, ClickToMove, Fill };

inline WindowKey WindowKeyOf(const SDL_Keysym& key) {
  if (key.sym == SDLK_F12) return WindowKey::Screenshot;
  if ((key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) && (key.mod & KMOD_ALT) != 0)
    return WindowKey::Fullscreen;
  // Ctrl with Alt is AltGr, which types.
  if ((key.mod & KMOD_CTRL) != 0 && (key.mod & (KMOD_ALT | KMOD_GUI)) == 0) {
    switch (key.sym) {
      case SDLK_m:
        return WindowKey::Marks;
      case SDLK_k:
        return WindowKey::Keyboard;
      case SDLK_t:
        return WindowKey::ClickToMove;
      case SDLK_f:
        return WindowKey::Fill;
      default:
        break;
    }
  }
  return WindowKey::None;
}

// A key that only changes what other keys mean.
inline bool IsModifierKey(SDL_Keycode sym) {
  return (sym >= SDLK_LCTRL && sym <= SDLK_RGUI) || sym == SDLK_MODE || sym == SDLK_CAPSLOCK ||
         sym == SDLK_NUMLOCKCLEAR || sym == SDLK_SCROLLLOCK;
}

}  // namespace platform
