// The keys that reach the program without a character, and the key codes each one puts
// into the keyboard buffer: one code for Enter, Esc, Tab and Backspace, two (0 and the
// scan code) for the cursor, editing and function keys.
#pragma once

#include <cstdint>

namespace platform {

enum class KeyId {
  None,
  Enter,
  Escape,
  Tab,
  Backspace,
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  PageUp,
  PageDown,
  Delete,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
};

struct KeyCodes {
  int Count;  // 0: the key gives nothing
  std::uint8_t Codes[2];
};

KeyCodes CodesForKey(KeyId key);

// Puts the key's codes into the keyboard buffer, both codes of a two-code key or neither.
// False when the key gives nothing or the buffer is full.
bool PushKey(KeyId key);

}  // namespace platform
