// The mouse driver: the pointer the back-end moves, the buttons it sets (both told to
// whoever listens to the input), and the driver functions the program calls (reset,
// show/hide nesting, read, range confinement).
#include <algorithm>
#include <utility>

#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/input_listener.h"

namespace platform {

namespace detail {
// One shared driver state sits between two sides: the back-end moves the pointer and sets the
// buttons, and the program resets, shows, hides, confines and reads it. Show, hide and range calls
// do nothing until MouseReset has found the driver available and marked it installed, while moves
// and buttons are recorded regardless. Moves and range changes end in Confine, so the position
// stays inside the current range.
MouseDriver mouseDriver;
}  // namespace detail

namespace {

using detail::MouseDriver;

inline MouseDriver& Driver() {
  return detail::mouseDriver;
}

// A range is kept on the screen, so the pointer can never leave the frame.
void SetRange(int min, int max, int screenSize, int& outMin, int& outMax) {
  // Confine needs the lower limit first, since std::clamp is undefined with crossed bounds: 300 to
  // 100 becomes 100 to 300.
  if (min > max) std::swap(min, max);
  outMin = std::clamp(min, 0, screenSize - 1);
  outMax = std::clamp(max, 0, screenSize - 1);
}

void Confine(MouseDriver& driver) {
  driver.X = std::clamp(driver.X, driver.MinX, driver.MaxX);
  driver.Y = std::clamp(driver.Y, driver.MinY, driver.MaxY);
}

}  // namespace

int MouseReset() {
  MouseDriver& driver = Driver();
  // A change made by SetMouseAvailable takes effect for the program only here, at its next reset.
  driver.Installed = driver.Available;
  if (!driver.Installed) return 0;
  // Hidden by one level: the first MouseShow brings it to 0, which is visible.
  driver.HideLevel = -1;
  driver.MinX = 0;
  driver.MaxX = ScreenWidth - 1;
  driver.MinY = 0;
  driver.MaxY = ScreenHeight - 1;
  driver.X = ScreenWidth / 2;
  driver.Y = ScreenHeight / 2;
  return 0xFFFF;
}

void MouseShow() {
  MouseDriver& driver = Driver();
  // Shows stop at 0 and cannot be saved up, but two hides need two shows.
  if (driver.Installed && driver.HideLevel < 0) ++driver.HideLevel;
}

void MouseHide() {
  MouseDriver& driver = Driver();
  if (driver.Installed) --driver.HideLevel;
}

void MouseRead(int& buttons, int& x, int& y) {
  const MouseDriverState read = MouseReadState();
  buttons = read.Buttons;
  x = read.X;
  y = read.Y;
}

void MouseSetXRange(int min, int max) {
  MouseDriver& driver = Driver();
  if (!driver.Installed) return;
  SetRange(min, max, ScreenWidth, driver.MinX, driver.MaxX);
  Confine(driver);
}

void MouseSetYRange(int min, int max) {
  MouseDriver& driver = Driver();
  if (!driver.Installed) return;
  SetRange(min, max, ScreenHeight, driver.MinY, driver.MaxY);
  Confine(driver);
}

void SetMouseAvailable(bool available) {
  Driver().Available = available;
}

bool MouseCursorVisible() {
  const MouseDriver& driver = Driver();
  return driver.Installed && driver.HideLevel == 0;
}

int MouseHideLevel() {
  return Driver().HideLevel;
}

void MouseMoveTo(int x, int y) {
  MouseDriver& driver = Driver();
  const int wasX = driver.X, wasY = driver.Y;
  driver.X = x;
  driver.Y = y;
  Confine(driver);
  // Compared after confining, so pushing against the edge of the range tells nothing.
  if (driver.X != wasX || driver.Y != wasY) TellPointerMoved(driver.X, driver.Y);
}

void MouseSetButtons(int buttons) {
  MouseDriver& driver = Driver();
  const int was = driver.Buttons;
  // Only the two low bits are kept: 5 becomes 1.
  driver.Buttons = buttons & 3;
  if (driver.Buttons != was) driver.ButtonsRead = false;
  if (driver.Buttons != was) TellButtonsChanged(was, driver.Buttons);
}

void MouseGetRange(int& minX, int& maxX, int& minY, int& maxY) {
  const MouseDriver& driver = Driver();
  minX = driver.MinX;
  maxX = driver.MaxX;
  minY = driver.MinY;
  maxY = driver.MaxY;
}

void ResetMouseDriver() {
  MouseDriver& driver = Driver();
  const bool available = driver.Available;
  driver = MouseDriver{};
  driver.Available = available;
}

}  // namespace platform
