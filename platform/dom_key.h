// The browser's key names (KeyboardEvent.key) beyond the key table's (KeyFromDomName): the
// names the page back-end turns into typed text, and the keys it keeps from the browser.
#pragma once

#include <string_view>

namespace platform {

// The code page 437 character a key with a character types (its name is that one
// character), or -1 for every other name (Shift, Dead, "ArrowUp", a character the code
// page has no code for).
int DomKeyCharacter(std::string_view key);

// True for the keys the page keeps from the browser while the game has the keyboard:
// Tab, Enter, Esc, Backspace, the cursor block and space (they would move the focus,
// scroll or leave the page).
bool DomKeyKeptFromBrowser(std::string_view key);

}  // namespace platform
