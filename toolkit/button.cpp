// Push buttons: drawing of face, frame and caption, and the click with its press sequence.
#include "toolkit/button.h"

#include "platform/clock.h"
#include "platform/graphics.h"
#include "toolkit/services.h"

Button::Button(int x, int y, int w, int h, const std::string& caption, int command, int font,
               int charSize, int textDY, bool pressable, bool selectable,
               const std::string& hintKey)
    : View(x, y, w, h, command, selectable),
      Pressable(pressable),
      Caption(CutText(caption, 255)),
      Font(static_cast<std::int16_t>(font)),
      CharSize(static_cast<std::int16_t>(charSize)),
      TextDY(static_cast<std::int16_t>(textDY)) {
  HintKey = CutText(hintKey, 12);
  InertAway = true;  // away from the pointer TrackMouse only shows a hint event's hint
}

// Removes the first pair of '~' and keeps their 1-based positions: "~O~K" gives Text "OK",
// RunStart 1 and RunEnd 3. Any further '~' stays in the text.
ShownCaption MarkedCaption(const std::string& caption) {
  ShownCaption shown{caption, 0, 0};
  const std::size_t first = caption.find('~');
  if (first == std::string::npos) return shown;
  const std::size_t second = caption.find('~', first + 1);
  // A lone '~' opens no run: the caption stays as it stands.
  if (second == std::string::npos) return shown;
  shown.RunStart = static_cast<int>(first) + 1;
  shown.RunEnd = static_cast<int>(second) + 1;
  // The later '~' goes first, since erasing the earlier one would shift the index in `second`.
  shown.Text.erase(second, 1);
  shown.Text.erase(first, 1);
  return shown;
}

void Button::Draw() {
  HideMouse();
  const ShownCaption shown = MarkedCaption(Caption);
  platform::SetTextStyle(Font, platform::HorizDir, CharSize);
  platform::SetWriteMode(platform::CopyPut);
  platform::SetFillStyle(platform::SolidFill, 7);
  platform::Bar(X, Y, X + W, Y + H);
  if (Pressed)
    DrawFrame3D(X, Y, X + W, Y + H, 15, 8);
  else
    DrawFrame3D(X, Y, X + W, Y + H, 8, 15);

  if (!shown.Text.empty()) {
    const int tw = platform::TextWidth(shown.Text);
    const int th = platform::TextHeight(shown.Text);
    const int dx = W / 2 - tw / 2 + 1;
    const int dy = H / 2 - th / 2 + 1;
    platform::SetColor(Color);
    if (!Pressed) {
      // For "~O~K" the underline runs from X + dx - 1 to X + dx + 7, one cell under the "O". The
      // pressed face shows its caption without the underline.
      platform::OutTextXY(X + dx, Y + dy + TextDY, shown.Text);
      // Measured in 8-pixel cells and not moved by TextDY.
      if (shown.RunStart != 0)
        platform::Line(X + dx + (shown.RunStart - 1) * 8 - 1, Y + dy + 8,
                       X + dx + (shown.RunEnd - 2) * 8 - 1, Y + dy + 8);
    } else {
      platform::OutTextXY(X + dx + 1, Y + dy + 1 + TextDY, shown.Text);
    }
  }

  if (!Pressed) {
    DrawImage();
  } else {
    // The pressed picture sits one pixel further right and down.
    platform::ViewPortType saved;
    platform::GetViewSettings(saved);
    // Moving the viewport origin to (1, 1) shifts whatever DrawImage draws at viewport
    // coordinates, so an override needs no pressed case of its own.
    platform::SetViewPort(1, 1, platform::GetMaxX(), platform::GetMaxY(), true);
    DrawImage();
    platform::SetViewPort(saved.X1, saved.Y1, saved.X2, saved.Y2, saved.Clip);
  }
  ShowMouse();
}

void Button::DrawImage() {}

// EvActivate may already be set on entry: Group::HandleEvent passes it to the focused child on
// Enter, so keyboard activation runs the same press sequence.
void Button::HandleEvent(Event& event) {
  TrackMouse(event);
  if (event.What != EvActivate) return;
  if (Pressable) {
    HideMouse();
    Pressed = true;
    Beep(10000, 5);
    Draw();
    // Holds the pressed face on screen; the event loop does not go on until the wait is over.
    platform::Delay(200);
    Pressed = false;
    Draw();
    ShowMouse();
  }
  ClearEvent(event);
}

// The command is set last so that it outlives the clearing. With EvEndModal as Command, the
// group's pass stops here and Group::Execute returns this button's position: for the third child,
// ServedPos goes to 4 and 3 is returned.
void Button::ClearEvent(Event& event) {
  View::ClearEvent(event);
  event.What = Command;
}
