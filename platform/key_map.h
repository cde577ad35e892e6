// The keys that reach the program without a character, in one table: the codes each puts
// into the keyboard buffer (one code for Enter, Esc, Tab and Backspace, two, 0 and the scan
// code, for the cursor, editing and function keys), its name in input scripts, its name
// in the browser and the USB usage by which window systems know it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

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

struct KeyInfo {
  KeyId Id;
  KeyCodes Codes;
  std::string_view ScriptName;  // "key NAME" in an input script (any case is read)
  std::string_view DomName;     // the browser's KeyboardEvent.key
  std::string_view DomAlias;    // what older browsers call it, or empty
  bool PageKeeps;               // the page keeps it from the browser (focus, scrolling)
  std::uint16_t Usage;          // USB HID usage of the key
  std::uint16_t KeypadUsage;    // the keypad key that gives it too, or 0
  bool KeypadNeedsNumLockOff;   // ... only while Num Lock is off (else it types a digit)
};

std::span<const KeyInfo> KeyTable();
// nullptr for KeyId::None.
const KeyInfo* FindKey(KeyId key);

KeyCodes CodesForKey(KeyId key);
// KeyId::None for anything not in the table.
KeyId KeyFromScriptName(std::string_view name);
KeyId KeyFromDomName(std::string_view name);
KeyId KeyFromUsage(unsigned usage, bool numLock);
// The key whose codes are these (one code, or 0 and `code`), or nullptr.
const KeyInfo* KeyOfCodes(std::uint8_t code, bool extended);

// Puts the key's codes into the keyboard buffer, both codes of a two-code key or neither.
// False when the key gives nothing or the buffer is full.
bool PushKey(KeyId key);

}  // namespace platform
