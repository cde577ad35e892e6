// Dialog windows: drawing with save-under, the close box, and dragging by the title bar
// with an exclusive-or outline.
#include "toolkit/window.h"

#include <memory>

#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/heap.h"
#include "toolkit/application.h"

Window::Window(int x, int y, int w, int h, const std::string& title, int titleColor,
               int titleBarColor, int font, int charSize, int titleDY, bool shadow)
    : TitleBarColor(static_cast<std::int16_t>(titleBarColor)),
      Title(CutText(" " + title + " ", 255)),
      Shadow(shadow),
      Font(static_cast<std::int16_t>(font)),
      CharSize(static_cast<std::int16_t>(charSize)),
      TitleDY(static_cast<std::int16_t>(titleDY)) {
  Color = static_cast<std::int16_t>(titleColor);
  X = static_cast<std::int16_t>(x);
  Y = static_cast<std::int16_t>(y);
  W = static_cast<std::int16_t>(w);
  H = static_cast<std::int16_t>(h);
  Visible = true;
  // Built before the screen buffer is taken, so nothing can fail while holding it.
  auto closeBox = std::make_unique<Button>(W - 19, 3, 11, 11, "x", EvEndModal, 0, 1, 0, true, false,
                                           "closewin");
  SavedArea = AllocImage(X - 1, Y - 1, X + W, Y + H);
  CloseBox = InsertNew(*this, std::move(closeBox));
}

Window::~Window() {
  HideMouse();
  DestroyChildren();
  if (areaCaptured_) {
    RestoreUnder(SavedArea, X - 1, Y - 1, X + W, Y + H);
  } else if (SavedArea != nullptr) {
    // Never drawn: the buffer holds no screen yet, and nothing needs putting back.
    platform::HeapFree(SavedArea, platform::ImageSize(X - 1, Y - 1, X + W, Y + H));
    SavedArea = nullptr;
  }
  ShowMouse();
}

void Window::Draw() {
  HideMouse();
  if (SavedArea != nullptr) {
    platform::GetImage(X - 1, Y - 1, X + W, Y + H, SavedArea);
    areaCaptured_ = true;
  }
  platform::SetFillStyle(platform::SolidFill, 7);
  platform::Bar(X - 1, Y - 1, X + W - 4, Y + H - 4);
  DrawFrame3D(X - 1, Y - 1, X + W - 4, Y + H - 4, 8, 15);
  DrawFrame3D(X + 1, Y + 1, X + W - 6, Y + 16, 15, 8);
  platform::SetFillStyle(platform::SolidFill, TitleBarColor);
  platform::Bar(X + 2, Y + 2, X + W - 7, Y + 15);
  platform::SetTextStyle(Font, platform::HorizDir, CharSize);
  platform::SetColor(Color);
  platform::OutTextXY(X + 22, Y + 5 + TitleDY, Title);
  DrawCube(X + 5, Y + 6, 8, 1, 12, 9, 10);
  DrawChildren();
  if (Shadow) {
    DrawShadow(X + 4, Y + H - 3, X + W, Y + H);
    DrawShadow(X + W - 3, Y + 4, X + W, Y + H - 4);
  }
  ShowMouse();
}

bool Window::InDragZone(int x, int y) const {
  return x >= X + 25 && x <= X + W - 25 && y >= Y && y <= Y + 14;
}

void Window::HandleEvent(Event& event) {
  if (event.What == EvKey && event.CharCode == 27) event.What = EvEndModal;
  MouseState mouse;
  ReadMouse(mouse);
  if (mouse.Buttons == 1 && InDragZone(mouse.X, mouse.Y)) Drag(mouse.X, mouse.Y);
  Group::HandleEvent(event);
}

void Window::DrawOutline() {
  DrawRect(X - 4, Y - 4, X + W + 4, Y + H + 4, 13);
}

void Window::Drag(int px, int py) {
  const int startX = px, startY = py;
  int lastX = px, lastY = py;
  // The pointer keeps its offset inside the window, so the outline stays on the screen.
  SetMouseRange(px - X + 4, py - Y + 4, MaxX - (X + W - px) - 4, MaxY - (Y + H - py) - 4);

  HideMouse();
  platform::SetWriteMode(platform::XorPut);
  DrawOutline();
  ShowMouse();

  for (;;) {
    platform::Pace(platform::PaceKind::Poll);
    MouseState mouse;
    ReadMouse(mouse);
    if (mouse.X != lastX || mouse.Y != lastY) {
      const int dx = mouse.X - lastX, dy = mouse.Y - lastY;
      lastX = mouse.X;
      lastY = mouse.Y;
      HideMouse();
      DrawOutline();  // drawn twice in exclusive-or: erased
      X = static_cast<std::int16_t>(X + dx);
      Y = static_cast<std::int16_t>(Y + dy);
      DrawOutline();
      ShowMouse();
    }
    if (mouse.Buttons != 1) break;
    platform::QuietUntil(platform::QuietForever);  // until the pointer or the button
  }

  HideMouse();
  DrawOutline();
  platform::SetWriteMode(platform::CopyPut);
  const int tx = lastX - startX, ty = lastY - startY;
  // Moves the children only: the window's own origin has followed the pointer already.
  MoveBy(tx, ty);
  if (SavedArea != nullptr)
    platform::PutImage(X - 1 - tx, Y - 1 - ty, SavedArea, platform::CopyPut);
  Draw();
  SetMouseRange(0, 0, MaxX, MaxY);
  ShowMouse();
}
