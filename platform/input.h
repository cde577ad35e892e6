// Keyboard and mouse driver as the program sees them: a FIFO of 8-bit key codes with
// two-read extended keys, and a mouse driver with reset, show/hide nesting, state reads
// and range confinement.
#pragma once

#include <array>
#include <cstdint>

#include "platform/graphics.h"

namespace platform {

// --- Keyboard -------------------------------------------------------------------------
// Keys without a character arrive as two codes: 0, then the scan code.
namespace Scan {
constexpr std::uint8_t Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79, Down = 80,
                       PgDn = 81, Delete = 83, F1 = 59, F10 = 68;
}
constexpr int KeyBufferCodes = 64;  // room for 32 two-code keys

namespace detail {
// The buffer itself, here so that the poll before every view's turn is inline.
struct KeyBuffer {
  std::array<std::uint8_t, KeyBufferCodes> Codes{};
  int Head = 0;   // next code to read
  int Count = 0;  // codes waiting
};
extern KeyBuffer keyBuffer;
}  // namespace detail

inline bool KeyPressed() {  // never blocks
  return detail::keyBuffer.Count > 0;
}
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

namespace detail {
// The driver's state, here so that the reads every view makes every turn are inline.
struct MouseDriver {
  bool Available = true;   // what a reset finds
  bool Installed = false;  // reset found a mouse: the driver functions work
  int HideLevel = -1;      // 0 shown; below 0 hidden
  int Buttons = 0;
  bool ButtonsRead = true;  // the program has read the buttons since they last changed
  int X = ScreenWidth / 2, Y = ScreenHeight / 2;
  int MinX = 0, MaxX = ScreenWidth - 1, MinY = 0, MaxY = ScreenHeight - 1;
};
extern MouseDriver mouseDriver;
}  // namespace detail

// Driver functions 0, 1, 2, 3, 7 and 8. Reset returns non-zero when a mouse is present,
// puts the pointer at the screen centre, resets the range to the whole screen and
// leaves the pointer hidden until it is shown once.
int MouseReset();
void MouseShow();
void MouseHide();
void MouseRead(int& buttons, int& x, int& y);
void MouseSetXRange(int min, int max);
void MouseSetYRange(int min, int max);
// Function 3 as one value.
inline MouseDriverState MouseReadState() {
  detail::MouseDriver& driver = detail::mouseDriver;
  if (!driver.Installed) return {0, 0, 0};
  driver.ButtonsRead = true;
  return {driver.Buttons, driver.X, driver.Y};
}

// The same, without counting as the program's read of the buttons: a real-time back-end
// keeps the pointer's later events waiting until the program reads them (see
// PointerInputQueue), so a click looked at this way is still there for that read.
inline MouseDriverState MousePeekState() {
  const detail::MouseDriver& driver = detail::mouseDriver;
  if (!driver.Installed) return {0, 0, 0};
  return {driver.Buttons, driver.X, driver.Y};
}

// Back-end side of the driver.
void SetMouseAvailable(bool available);  // what the next reset reports (default: present)
bool MouseCursorVisible();               // the show/hide nesting says shown
int MouseHideLevel();                    // 0 = shown; negative while hidden
void MouseMoveTo(int x, int y);          // clamped to the range
void MouseSetButtons(int buttons);
inline bool MouseButtonsRead() {  // the program has read the buttons since they changed
  return detail::mouseDriver.ButtonsRead;
}
inline MouseDriverState MouseState() {
  return {detail::mouseDriver.Buttons, detail::mouseDriver.X, detail::mouseDriver.Y};
}
void MouseGetRange(int& minX, int& maxX, int& minY, int& maxY);
void ResetMouseDriver();  // back to power-on state (not reset, nothing shown)

}  // namespace platform
