// The browser's key names (KeyboardEvent.key) of the keys without a character, as the keys
// of the key map; the page back-end turns everything else it is given into typed text.
#pragma once

#include <string_view>

#include "platform/key_map.h"

namespace platform {

// KeyId::None for a name that is not one of these keys (a character, a modifier, ...).
KeyId DomKeyId(std::string_view key);

// The code page 437 character a key with a character types (its name is that one
// character), or -1 for every other name (Shift, Dead, "ArrowUp", a character the code
// page has no code for).
int DomKeyCharacter(std::string_view key);

// True for the keys the page keeps from the browser while the game has the keyboard:
// Tab, Enter, Esc, Backspace, the cursor block and space (they would move the focus,
// scroll or leave the page).
bool DomKeyKeptFromBrowser(std::string_view key);

}  // namespace platform
