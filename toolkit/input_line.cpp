// Input lines: the field's drawing, its data record and the start of an edit.
#include "toolkit/input_line.h"

#include <algorithm>
#include <cstring>

#include "platform/graphics.h"
#include "platform/input.h"
#include "toolkit/edit_line.h"
#include "toolkit/services.h"

// Holds one line of text that can be drawn, exchanged with a fixed-size record and edited.
// HandleEvent lets TrackMouse see the event first and treats Up and Down like an activation;
// EditLine then keeps control until the edit ends, working directly on Text. DataLen is the
// maximum length plus one byte for the length itself, so the maximum is held to 255: a maxLen of
// 300 gives a DataLen of 256.
InputLine::InputLine(int x, int y, int w, int h, const std::string& text, int maxLen, int textColor,
                     int backColor, int font, int charSize, int textDY, bool selectable,
                     const std::string& hintKey)
    : View(x, y, w, h, 0, selectable),
      BackColor(static_cast<std::int16_t>(backColor)),
      DataLen(static_cast<std::int16_t>(std::clamp(maxLen, 0, 255) + 1)),
      Font(static_cast<std::int16_t>(font)),
      CharSize(static_cast<std::int16_t>(charSize)),
      TextDY(static_cast<std::int16_t>(textDY)) {
  // The record holds MaxLen characters; a longer text would not fit into it.
  Text = CutText(text, static_cast<std::size_t>(MaxLen()));
  Color = static_cast<std::int16_t>(textColor);
  CaretPos = static_cast<std::int16_t>(Text.size() + 1);
  HintKey = CutText(hintKey, 12);
}

void InputLine::GetData(std::uint8_t* record) {
  // Clears the whole slot, so no old bytes remain behind a short text: "ab" with a DataLen of 6
  // becomes 2, "a", "b", 0, 0, 0.
  std::memset(record, 0, static_cast<std::size_t>(DataLen));
  record[0] = static_cast<std::uint8_t>(Text.size());
  std::memcpy(record + 1, Text.data(), Text.size());
}

void InputLine::SetData(const std::uint8_t* record) {
  // Reads no further than the DataLen bytes that belong to this field.
  const std::size_t length = std::min<std::size_t>(record[0], static_cast<std::size_t>(MaxLen()));
  Text.assign(reinterpret_cast<const char*>(record + 1), length);
  // The old caret position may lie beyond the new text.
  CaretPos = static_cast<std::int16_t>(Text.size() + 1);
}

std::uint16_t InputLine::DataSize() {
  return static_cast<std::uint16_t>(DataLen);
}

void InputLine::Draw() {
  HideMouse();
  platform::SetTextStyle(Font, platform::HorizDir, CharSize);
  platform::SetFillStyle(platform::SolidFill, 15);
  platform::Bar(X - 1, Y - 2, X + W + 4, Y + H + 2 + TextDY);
  DrawFrame3D(X - 1, Y - 2, X + W + 5, Y + H + 2 + TextDY, 15, 8);
  platform::SetColor(Color);
  platform::OutTextXY(X + 2, Y + 2 + TextDY, Text);
  ShowMouse();
}

void InputLine::DrawFocusFrame(int colour) {
  // A group may focus a child that is not selectable when it has no other; such a field shows no
  // frame.
  if (!Visible || !Selectable) return;
  HideMouse();
  DrawRect(X - 2, Y - 3, X + W + 2, Y + H + 2, colour);
  ShowMouse();
}

void InputLine::Focus() {
  DrawFocusFrame(0);
}

void InputLine::Unfocus() {
  // Nothing was saved under the frame; the same rectangle is painted over in colour 7.
  DrawFocusFrame(7);
}

void InputLine::HandleEvent(Event& event) {
  TrackMouse(event);
  if (event.What == EvKey && event.CharCode == 0 &&
      (event.ScanCode == platform::Scan::Down || event.ScanCode == platform::Scan::Up))
    event.What = EvActivate;
  if (event.What != EvActivate) return;

  const EditResult ending = EditLine(Text, CaretPos, X + 2, Y + 2 + TextDY, W, MaxLen(), Color,
                                     BackColor, Font, CharSize, TextDY);
  // The views of this turn only look at a click that ended the edit: it is still there
  // for the next turn, whatever view it was made on.
  if (ending.Clicked) MouseLookOnly = true;
  // Every ending key travels on, Enter and Esc included.
  event.What = EvKey;
  event.CharCode = ending.CharCode;
  event.ScanCode = ending.ScanCode;
  CaretPos = static_cast<std::int16_t>(Text.size() + 1);
}
