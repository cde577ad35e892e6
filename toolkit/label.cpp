// Labels: drawing, the focus frame and the click code.
#include "toolkit/label.h"

#include "platform/graphics.h"
#include "toolkit/services.h"

Label::Label(int x, int y, const std::string& text, int color, int font, int direction,
             int charSize, bool selectable)
    : View(x, y, 0, 0, 0, selectable),
      Text(CutText(text, 255)),
      Font(static_cast<std::int16_t>(font)),
      Direction(static_cast<std::int16_t>(direction)),
      CharSize(static_cast<std::int16_t>(charSize)) {
  Color = static_cast<std::int16_t>(color);
  W = static_cast<std::int16_t>(platform::TextWidth("A") * static_cast<int>(Text.size()));
  H = static_cast<std::int16_t>(platform::TextHeight("A"));
  InertAway = true;  // both its tests need the pointer on it
}

void Label::Draw() {
  HideMouse();
  platform::SetTextStyle(Font, Direction, CharSize);
  platform::SetColor(Color);
  platform::OutTextXY(X, Y, Text);
  ShowMouse();
}

void Label::DrawFocusFrame(int colour) {
  if (!Visible || !Selectable) return;
  HideMouse();
  // The bottom edge lies on the label's last row.
  DrawRect(X - 2, Y - 2, X + W + 2, Y + H, colour);
  ShowMouse();
}

void Label::Focus() {
  DrawFocusFrame(0);
}

// Overdraws the black frame instead of restoring pixels, so it vanishes only on a background of
// colour 7, such as a window's panel.
void Label::Unfocus() {
  DrawFocusFrame(7);
}

void Label::HandleEvent(Event& event) {
  // Must come first: on a left click it sets EvActivate, which the check below replaces with
  // EvLabelClick.
  TrackMouse(event);
  MouseState mouse;
  ReadMouse(mouse);
  // Both edges count, so W = 40 accepts 41 columns.
  if (mouse.Buttons == 1 && mouse.X >= X && mouse.X <= X + W && mouse.Y >= Y && mouse.Y <= Y + H)
    event.What = EvLabelClick;
}
