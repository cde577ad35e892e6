// The cursor of keyboard play and the ball it carries. The cursor is an outline in the
// gaps around a cell or a tool button, where nothing else is ever drawn, so the board's
// own drawing never has to know of it.
#include "game/keyboard_play.h"

#include <algorithm>
#include <iterator>

#include "game/ball_drop.h"
#include "game/carried_ball.h"
#include "game/draw.h"
#include "game/main_screen.h"
#include "game/state.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "toolkit/application.h"
#include "toolkit/services.h"

namespace {

constexpr std::uint8_t SpaceKey = ' ', EnterKey = 13, EscapeKey = 27;
// The tool bar's buttons are the first views of the main screen.
constexpr int ToolButtons = static_cast<int>(std::size(ToolButtonX));
constexpr int CursorColour = 0;
constexpr int GapColour = 7;  // the play area and the tool bar behind the buttons

bool IsArrow(std::uint8_t scanCode) {
  return scanCode == platform::Scan::Up || scanCode == platform::Scan::Down ||
         scanCode == platform::Scan::Left || scanCode == platform::Scan::Right;
}

bool IsArrowKey(const Event& event) {
  return event.CharCode == 0 && IsArrow(event.ScanCode);
}

bool IsSelectKey(const Event& event) {
  return event.CharCode == SpaceKey || event.CharCode == EnterKey;
}

// Two nested rectangles, two pixels out from the view's own bounds.
void Outline(int x1, int y1, int x2, int y2, int colour) {
  DrawRect(x1 - 2, y1 - 2, x2 + 2, y2 + 2, colour);
  DrawRect(x1 - 1, y1 - 1, x2 + 1, y2 + 1, colour);
}

}  // namespace

bool KeyboardPlay::HandleKey(Event& event, const Event& left, Application& app) {
  if (event.What != EvKey || !(IsArrowKey(event) || IsSelectKey(event))) return false;
  if (!shown_) {
    // The first key shows where the cursor is.
    Show();
    event = left;
    return false;
  }
  if (IsArrowKey(event)) {
    Walk(event.ScanCode, false);
    event = left;
    return false;
  }
  if (onToolBar_) {
    Press(event, app);
  } else {
    Carry(event);
  }
  return true;
}

void KeyboardPlay::Show() {
  shown_ = true;
  DrawCursor(CursorColour);
}

void KeyboardPlay::Hide() {
  if (!shown_) return;
  DrawCursor(GapColour);
  shown_ = false;
}

void KeyboardPlay::DrawCursor(int colour) {
  HideMouse();
  const int kept = platform::GetColor();
  if (onToolBar_) {
    const int x = ToolButtonX[tool_];
    Outline(x, ToolButtonY, x + ToolButtonSize, ToolButtonY + ToolButtonSize, colour);
  } else {
    Outline(CellLeft(column_), CellTop(row_), CellLeft(column_) + CellSize,
            CellTop(row_) + CellSize, colour);
  }
  platform::SetColor(kept);
  ShowMouse();
}

void KeyboardPlay::Walk(int scanCode, bool carrying) {
  int column = column_, row = row_, tool = tool_;
  bool onToolBar = onToolBar_;
  if (onToolBar) {
    if (scanCode == platform::Scan::Left) tool = std::max(tool - 1, 0);
    if (scanCode == platform::Scan::Right) tool = std::min(tool + 1, ToolButtons - 1);
    if (scanCode == platform::Scan::Down) onToolBar = false;
  } else {
    if (scanCode == platform::Scan::Left) column = std::max(column - 1, 1);
    if (scanCode == platform::Scan::Right) column = std::min(column + 1, int{BoardCells});
    if (scanCode == platform::Scan::Down) row = std::min(row + 1, int{BoardCells});
    if (scanCode == platform::Scan::Up) {
      // A carried ball stays on the board.
      if (row > 1)
        --row;
      else if (!carrying)
        onToolBar = true;
    }
  }
  if (column == column_ && row == row_ && tool == tool_ && onToolBar == onToolBar_) return;
  DrawCursor(GapColour);
  column_ = column;
  row_ = row;
  tool_ = tool;
  onToolBar_ = onToolBar;
  DrawCursor(CursorColour);
}

void KeyboardPlay::Press(Event& event, Application& app) {
  // As Enter on a focused button: the button plays its press and leaves its command.
  View* button = app.At(tool_ + 1);
  if (button == nullptr) return;
  event.What = EvActivate;
  button->HandleEvent(event);
}

void KeyboardPlay::Carry(Event& event) {
  const int c = column_, r = row_;
  if (Board[c][r] == EmptyCell) {
    event.What = EvNothing;  // as a click on an empty cell
    return;
  }
  int tc = c, tr = r;
  {
    CarriedBall ball(c, r);
    for (;;) {
      platform::Pace(platform::PaceKind::Poll);
      if (!platform::KeyPressed()) {
        platform::QuietUntil(platform::QuietForever);  // until a key
        continue;
      }
      const std::uint8_t code = platform::ReadKey();
      const std::uint8_t scan = code == 0 ? platform::ReadKey() : 0;
      if (code == 0 && IsArrow(scan)) {
        const int column = column_, row = row_;
        Walk(scan, true);
        // The ball follows the cursor, as it follows the pointer in a drag.
        if (column != column_ || row != row_) ball.FloatAt(CellCentreX(column_), CellCentreY(row_));
      } else if (code == SpaceKey || code == EnterKey) {
        tc = column_;
        tr = row_;
        break;
      } else if (code == EscapeKey) {
        break;
      }
    }
    ball.Remove();
  }
  DropBall(c, r, tc, tr, event);
}
