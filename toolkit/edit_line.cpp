// The line editor: its loop, the key table, caret drawing and blinking.
#include "toolkit/edit_line.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "toolkit/services.h"

namespace {

// Runs an edit as a closed loop: each turn blinks the caret, polls one key, reads the mouse and
// applies both to the text and the caret. BlinkCaret returns with the caret erased, so the text
// can change without leaving half of an exclusive-or pair on the screen. The caret counts from 1
// up to length + 1, behind the last character, which is why string offsets are caret - 1 or caret
// - 2. NoKey lies outside the range of insertable codes, so a turn without a key changes nothing
// by keyboard.
constexpr std::uint8_t NoKey = 255;

// Poll `poll` of a caret phase: true when a key is waiting or a mouse button is down;
// always asks both. It only looks at the mouse: whether a click is the editor's is decided
// after. Until the phase's last poll nothing changes without input.
bool InputWaiting(int poll) {
  MouseState mouse;
  PeekMouse(mouse);
  if (!platform::KeyPressed() && mouse.Buttons == 0)
    platform::QuietUntil(platform::NowUs() +
                         std::uint64_t{static_cast<unsigned>(CaretPhasePolls - poll)} *
                             platform::PollUs);
  platform::Pace(platform::PaceKind::Poll);
  const bool key = platform::KeyPressed();
  PeekMouse(mouse);
  return key || mouse.Buttons != 0;
}

void DrawText(const std::string& text, int x0, int y0, int dy, int textColor, int backColor) {
  HideMouse();
  DrawTextBox(text, x0, y0 + dy, textColor, backColor);
  ShowMouse();
}

}  // namespace

std::uint8_t PollKey() {
  return platform::KeyPressed() ? platform::ReadKey() : NoKey;
}

// Compares dx with the widths of growing prefixes. With characters 8 pixels wide, dx = 20 lies
// between 16 and 24, so the result is 3, the caret before the third character. Empty and
// one-character texts skip the loop and give 1.
int CaretFromX(const std::string& text, int dx) {
  const int length = static_cast<int>(text.size());
  for (int i = 1; i <= length - 1; ++i) {
    const int left = platform::TextWidth(std::string_view(text).substr(0, i));
    const int right = platform::TextWidth(std::string_view(text).substr(0, i + 1));
    if (left <= dx && dx < right) return i + 1;
  }
  return 1;
}

void DrawCaret(const std::string& text, int caret, const CaretPlace& place) {
  // The lower bound keeps a caret of 0 from turning into a huge unsigned prefix length.
  const std::size_t before = static_cast<std::size_t>(std::max(caret - 1, 0));
  const int cx = place.X0 + platform::TextWidth(std::string_view(text).substr(0, before));
  // With a text height of 8, CaretH is 12 and cb is Y0 + 10: the lines run from Y0 + 9 up to Y0 -
  // 2, before DY is added.
  const int cb = place.Y0 + platform::TextHeight(text) + 2;
  HideMouse();
  platform::SetColor(place.BackColor);
  platform::Line(cx, cb - 1 + place.DY, cx, cb - place.CaretH + place.DY);
  platform::Line(cx + 1, cb - 1 + place.DY, cx + 1, cb - place.CaretH + place.DY);
  ShowMouse();
}

void BlinkCaret(const std::string& text, int caret, const CaretPlace& place) {
  platform::SetWriteMode(platform::XorPut);
  DrawCaret(text, caret, place);
  for (int poll = 0; poll < CaretPhasePolls; ++poll) {
    if (InputWaiting(poll)) {
      DrawCaret(text, caret, place);
      platform::SetWriteMode(platform::CopyPut);
      return;
    }
  }
  DrawCaret(text, caret, place);
  for (int poll = 0; poll < CaretPhasePolls; ++poll) {
    if (InputWaiting(poll)) {
      platform::SetWriteMode(platform::CopyPut);
      return;
    }
  }
}

EditResult EditLine(std::string& text, int caretPos, int x0, int y0, int w, int maxLen,
                    int textColor, int backColor, int font, int charSize, int dy) {
  platform::SetWriteMode(platform::CopyPut);
  HideMouse();
  platform::SetTextStyle(font, platform::HorizDir, charSize);
  const int th = platform::TextHeight(text);
  const CaretPlace place{x0, y0, dy, backColor, th / 2 + th};
  // A caret from outside the text would make an insertion or deletion miss it.
  int caret = std::clamp(caretPos, 1, static_cast<int>(text.size()) + 1);

  DrawTextBox(text, x0, y0 + dy, textColor, backColor);
  ShowMouse();

  EditResult result;
  for (;;) {
    BlinkCaret(text, caret, place);
    int key = PollKey();
    const int length = static_cast<int>(text.size());

    MouseState mouse;
    PeekMouse(mouse);
    const bool onLine = mouse.X >= x0 && mouse.X <= x0 + w && mouse.Y > y0 && mouse.Y < y0 + th;
    const bool ending = mouse.Buttons == 2 || (mouse.Buttons == 1 && !onLine);
    if (ending) {
      // The click ends the edit like Tab; an extended key read with it goes whole. The
      // click itself is the dialog's: left unread for its views.
      if (key == 0 && platform::KeyPressed()) platform::ReadKey();
      key = 9;
      result.Clicked = true;
    } else {
      ReadMouse(mouse);  // the editor's own: the same state, now read
    }

    // Caret placement by the pointer; the later rule wins.
    if (mouse.Buttons == 1 && mouse.Y >= y0 && mouse.Y <= y0 + th) {
      const int textW = platform::TextWidth(text);
      const int firstW = platform::TextWidth(std::string_view(text).substr(0, 1));
      if (mouse.X >= x0 + textW && mouse.X <= x0 + w) caret = length + 1;
      if (mouse.X >= x0 && mouse.X < x0 + textW) caret = CaretFromX(text, mouse.X - x0);
      if (mouse.X >= x0 && mouse.X <= x0 + firstW) caret = 1;
    }

    if (key == 8) {
      if (caret > 1) {
        text.erase(static_cast<std::size_t>(caret - 2), 1);
        --caret;
        // One space more covers the character cell that has become free.
        DrawText(text + " ", x0, y0, dy, textColor, backColor);
      }
    } else if (key == 0) {
      const std::uint8_t scan = platform::ReadKey();
      if (scan == platform::Scan::Left) {
        if (caret > 1) --caret;
      } else if (scan == platform::Scan::Right) {
        if (caret < length + 1) ++caret;
      } else if (scan == platform::Scan::Delete) {
        if (caret < length + 1) {
          text.erase(static_cast<std::size_t>(caret - 1), 1);
          DrawText(text + " ", x0, y0, dy, textColor, backColor);
        }
      } else if (scan == platform::Scan::Home) {
        caret = 1;
      } else if (scan == platform::Scan::End) {
        caret = length + 1;
      } else {
        result = EditResult{0, scan};
        break;
      }
    } else if (key == 9 || key == 13 || key == 27) {
      result = EditResult{static_cast<std::uint8_t>(key), 0, result.Clicked};
      break;
    } else if (key >= 32 && key <= 254) {
      if (length < maxLen && platform::TextWidth(text) < w - 5) {
        text.insert(static_cast<std::size_t>(caret - 1), 1, static_cast<char>(key));
        DrawText(text, x0, y0, dy, textColor, backColor);
        ++caret;
      }
    }
  }
  platform::SetWriteMode(platform::CopyPut);
  return result;
}
