// Keyboard and mouse driver as the program sees them: a FIFO of 8-bit key codes with
// two-read extended keys, and a mouse driver with reset, show/hide nesting, state reads
// and range confinement.
#pragma once

#include <cstdint>

namespace platform {

// --- Keyboard -------------------------------------------------------------------------
// Keys without a character arrive as two codes: 0, then the scan code.
namespace Scan {
constexpr std::uint8_t Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79, Down = 80,
                       PgDn = 81, Delete = 83, F1 = 59, F10 = 68;
}
constexpr int KeyBufferCodes = 64;  // room for 32 two-code keys

bool KeyPressed();       // never blocks
std::uint8_t ReadKey();  // waits for the next code (a wait point)

// Back-end side of the keyboard: false when the buffer is full and the key is dropped.
bool PushKeyCode(std::uint8_t code);
bool PushExtendedKey(std::uint8_t scanCode);  // both codes or neither
void ClearKeyboard();

// --- Mouse driver ---------------------------------------------------------------------
struct MouseDriverState {
  int Buttons;  // bit 0 left, bit 1 right
  int X, Y;
};

// Driver functions 0, 1, 2, 3, 7 and 8. Reset returns non-zero when a mouse is present,
// puts the pointer at the screen centre, resets the range to the whole screen and
// leaves the pointer hidden until it is shown once.
int MouseReset();
void MouseShow();
void MouseHide();
void MouseRead(int& buttons, int& x, int& y);
void MouseSetXRange(int min, int max);
void MouseSetYRange(int min, int max);
// Function 3 as one value (held in registers, for the callers that read it every turn).
MouseDriverState MouseReadState();

// Back-end side of the driver.
void SetMouseAvailable(bool available);  // what the next reset reports (default: present)
bool MouseCursorVisible();               // the show/hide nesting says shown
int MouseHideLevel();                    // 0 = shown; negative while hidden
void MouseMoveTo(int x, int y);          // clamped to the range
void MouseSetButtons(int buttons);
MouseDriverState MouseState();
void MouseGetRange(int& minX, int& maxX, int& minY, int& maxY);
void ResetMouseDriver();  // back to power-on state (not reset, nothing shown)

}  // namespace platform
