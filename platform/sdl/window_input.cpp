// SDL's input events into the keyboard buffer and the mouse driver.
#include "platform/sdl/window_input.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/key_map.h"

namespace platform {

namespace {

int ButtonBit(Uint8 button) {
  if (button == SDL_BUTTON_LEFT) return 1;
  if (button == SDL_BUTTON_RIGHT) return 2;
  return 0;
}

}  // namespace

WindowInput::WindowInput(SdlScreen& screen, Pacer& pacer)
    : screen_(screen), pacer_(pacer), tracker_(screen.Scaler()) {}

WindowKey WindowInput::Key(const SDL_KeyboardEvent& e) {
  const WindowKey windowKey = WindowKeyOf(e.keysym);
  if (windowKey != WindowKey::None) return windowKey;
  // The key the layout gives, by its USB usage; with Num Lock off the keypad is the cursor
  // block, with it on its digits arrive as text.
  const KeyId key =
      KeyFromUsage(SDL_GetScancodeFromKey(e.keysym.sym), (e.keysym.mod & KMOD_NUM) != 0);
  if (key != KeyId::None) pacer_.Take([key] { PushKey(key); });
  return WindowKey::None;
}

void WindowInput::Text(const char* utf8) {
  for (const char c : Utf8ToCp437(utf8))
    pacer_.Take([c] { PushKeyCode(static_cast<std::uint8_t>(c)); });
}

void WindowInput::Pointer(const SDL_Event& e) {
  pacer_.TakePointer([this, e] { Apply(e); });
}

void WindowInput::Apply(const SDL_Event& e) {
  if (e.type == SDL_MOUSEMOTION) {
    Place(e.motion.x, e.motion.y);
    return;
  }
  const int bit = ButtonBit(e.button.button);
  if (bit == 0) return;
  if (e.type == SDL_MOUSEBUTTONDOWN) {
    Place(e.button.x, e.button.y);
    pacer_.Press(bit);
  } else {
    pacer_.Release(bit);
  }
}

void WindowInput::Place(int windowX, int windowY) {
  followingHand_ = false;
  handInside_ = true;
  hand_ = {windowX, windowY};
  tracker_.Place(static_cast<int>(windowX * screen_.OutputPerWindowX()),
                 static_cast<int>(windowY * screen_.OutputPerWindowY()));
}

void WindowInput::KeepHandWithPointer() {
  if (!handInside_) return;
  switch (tracker_.Held(pacer_.Buttons())) {
    case PointerTracker::Hold::Dropped:
      return;  // the system pointer stays with the hand
    case PointerTracker::Hold::Ended:
      if (!followingHand_) {
        followingHand_ = true;
        pacer_.TakePointer([this, hand = hand_] { Place(hand.X, hand.Y); });
      }
      return;
    case PointerTracker::Hold::None:
    case PointerTracker::Hold::Range:
      break;
  }
  const MouseDriverState pointer = MouseState();
  // A hand over a bar beside the picture agrees with a pointer at the picture's edge, so
  // that the system pointer stays free to leave the window. A hand past the window's edge
  // (only while a button is held) is brought back to the edge, so that the way back has
  // no dead zone.
  const FrameScaler& scaler = screen_.Scaler();
  const double outX = hand_.X * screen_.OutputPerWindowX() + 0.5;
  const double outY = hand_.Y * screen_.OutputPerWindowY() + 0.5;
  double x = std::floor(scaler.ToFrameX(outX)), y = std::floor(scaler.ToFrameY(outY));
  if (outX >= 0 && outY >= 0 && outX < scaler.WindowWidth() && outY < scaler.WindowHeight()) {
    x = std::clamp(x, 0.0, ScreenWidth - 1.0);
    y = std::clamp(y, 0.0, ScreenHeight - 1.0);
  }
  if (x == pointer.X && y == pointer.Y) return;
  const FramePoint there = screen_.WindowPointOf(pointer.X, pointer.Y);
  if (there == hand_) return;  // as close as the window's pixels allow
  hand_ = there;
  screen_.WarpPointer(there);
}

}  // namespace platform
