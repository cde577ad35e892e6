// Mouse driver calls, the beep and the composite shapes of the toolkit. The save-under
// buffers live in save_under.cpp.
#include "toolkit/services.h"

#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/speaker.h"

bool MousePresent = false;
bool MouseLookOnly = false;

void ResetMouse() {
  MousePresent = platform::MouseReset() != 0;
  MouseLookOnly = false;
}

void ShowMouse() {
  if (MousePresent) platform::MouseShow();
}

void HideMouse() {
  if (MousePresent) platform::MouseHide();
}

void SetMouseRange(int x1, int y1, int x2, int y2) {
  if (!MousePresent) return;
  platform::MouseSetXRange(x1, x2);
  platform::MouseSetYRange(y1, y2);
}

bool MouseButtonDown() {
  MouseState state;
  ReadMouse(state);
  return state.Buttons != 0;
}

void Beep(unsigned hz, unsigned ms) {
  platform::Sound(hz);
  platform::Delay(ms);
  platform::NoSound();
}

void DrawBall(int x, int y, int r, int colour) {
  platform::SetColor(colour);
  platform::Circle(x, y, r);
  platform::SetFillStyle(platform::SolidFill, colour);
  platform::FloodFill(x, y, colour);
}

void DrawRect(int x1, int y1, int x2, int y2, int colour) {
  // Plain lines in the current style and write mode: twice in XOR puts the screen back.
  platform::SetColor(colour);
  platform::Line(x1, y1, x2, y1);
  platform::Line(x2, y1, x2, y2);
  platform::Line(x1, y2, x2, y2);
  platform::Line(x1, y1, x1, y2);
}

void DrawFrame3D(int x1, int y1, int x2, int y2, int dark, int light) {
  platform::SetColor(light);
  platform::Line(x1, y1, x2, y1);
  platform::Line(x1, y1, x1, y2);
  platform::SetColor(dark);
  platform::Line(x1, y2, x2, y2);
  platform::Line(x2, y1, x2, y2);
}

void DrawTextBox(std::string_view text, int x, int y, int textColour, int fillColour) {
  platform::SetWriteMode(platform::CopyPut);
  platform::SetFillStyle(platform::SolidFill, fillColour);
  platform::Bar(x - 1, y - 1, x + platform::TextWidth(text) + 7,
                y + platform::TextHeight(text) + 2);
  platform::SetColor(textColour);
  platform::OutTextXY(x, y, text);
}

void DrawCube(int x, int y, int s, int outline, int frontColour, int topColour, int sideColour) {
  using platform::PointType;
  auto point = [](int px, int py) {
    return PointType{static_cast<std::int16_t>(px), static_cast<std::int16_t>(py)};
  };
  // A missing face colour hides every outline: an empty user pattern draws nothing.
  if (frontColour <= 0 || topColour <= 0 || sideColour <= 0)
    platform::SetLineStyle(platform::UserBitLn, 0, 1);
  else
    platform::SetLineStyle(platform::SolidLn, 0, 1);
  DrawRect(x, y, x + s, y + s, outline);

  const int hx = x + s / 2;
  const int rx = x + s + s / 2;
  const int ty = y - s / 2 + s / 4;
  const int by = y + s / 2 + s / 4;

  const PointType top[4] = {point(x, y), point(hx, ty), point(rx, ty), point(x + s, y)};
  platform::SetFillStyle(platform::SolidFill, topColour);
  platform::FillPoly(4, top);

  const PointType side[4] = {point(x + s, y), point(rx, ty), point(rx, by), point(x + s, y + s)};
  platform::SetFillStyle(platform::SolidFill, sideColour);
  platform::FillPoly(4, side);

  // The front goes last and covers the edges it shares with the other two faces.
  const PointType front[4] = {point(x, y), point(x + s, y), point(x + s, y + s), point(x, y + s)};
  platform::SetFillStyle(platform::SolidFill, frontColour);
  platform::FillPoly(4, front);

  platform::SetLineStyle(platform::SolidLn, 0, 1);
}

int ShadowColour(int colour) {
  if (colour >= 2 && colour <= 7) return 8;
  if (colour >= 9 && colour <= 15) return colour - 8;
  return 0;  // black, blue and dark grey (and anything outside the palette)
}

void DrawShadow(int x1, int y1, int x2, int y2) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) platform::PutPixel(x, y, ShadowColour(platform::GetPixel(x, y)));
}

int CenterX(int w) {
  return (platform::GetMaxX() - w) / 2;
}

int CenterY(int h) {
  return (platform::GetMaxY() - h) / 2;
}
