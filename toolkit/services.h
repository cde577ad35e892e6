// Mouse and screen services of the toolkit: the mouse driver calls, the beep, the
// composite shapes the toolkit is drawn with, and the save-under buffers of popups and
// windows. None of these hides the pointer on its own behalf: callers bracket drawing
// with HideMouse ... ShowMouse.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/input.h"

// Pointer state as read from the driver.
struct MouseState {
  std::int16_t Buttons;  // 1 = left alone, 2 = right alone, 3 = both
  std::int16_t X;
  std::int16_t Y;
};

// A captured screen area in the surface's image format, owned by whoever received it
// until it is handed to RestoreUnder; nullptr is "none".
using ImageBuffer = std::uint8_t*;

extern bool MousePresent;
// While set, ReadMouse only looks (PeekMouse): set when a click ended a line edit, so that
// the click stays for the views of the loop's next turn, which clears it; a quick click,
// whose release a real-time back-end holds only until the click is read, is then pressed
// on the view it was made on as a held button is.
extern bool MouseLookOnly;

void ResetMouse();
void ShowMouse();
void HideMouse();
// Inline: every clickable view reads the mouse every event-loop turn.
inline void ReadMouse(MouseState& state) {
  if (!MousePresent) {
    state = MouseState{0, 0, 0};
    return;
  }
  const platform::MouseDriverState read =
      MouseLookOnly ? platform::MousePeekState() : platform::MouseReadState();
  state = MouseState{static_cast<std::int16_t>(read.Buttons), static_cast<std::int16_t>(read.X),
                     static_cast<std::int16_t>(read.Y)};
}
// Reads the mouse as ReadMouse does, but leaves a click that came since the last read to
// be read again: the line editor looks first whether a click ends the edit.
inline void PeekMouse(MouseState& state) {
  if (!MousePresent) {
    state = MouseState{0, 0, 0};
    return;
  }
  const platform::MouseDriverState read = platform::MousePeekState();
  state = MouseState{static_cast<std::int16_t>(read.Buttons), static_cast<std::int16_t>(read.X),
                     static_cast<std::int16_t>(read.Y)};
}
void SetMouseRange(int x1, int y1, int x2, int y2);
bool MouseButtonDown();

void Beep(unsigned hz, unsigned ms);

void DrawBall(int x, int y, int r, int colour);
void DrawRect(int x1, int y1, int x2, int y2, int colour);
void DrawFrame3D(int x1, int y1, int x2, int y2, int dark, int light);
void DrawTextBox(std::string_view text, int x, int y, int textColour, int fillColour);
void DrawCube(int x, int y, int s, int outline, int frontColour, int topColour, int sideColour);
int ShadowColour(int colour);
void DrawShadow(int x1, int y1, int x2, int y2);
int CenterX(int w);
int CenterY(int h);

// The message drawn when an image buffer does not fit into the heap.
inline constexpr std::string_view HeapOverflowMessage = "SYSTEM ERRROR ! HEAP OVERFLOW !";

ImageBuffer AllocImage(int x1, int y1, int x2, int y2);
ImageBuffer SaveUnder(int x1, int y1, int x2, int y2);
void RestoreUnder(ImageBuffer& buffer, int x1, int y1, int x2, int y2);
