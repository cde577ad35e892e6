// The carried ball's box: captured with the cell empty, so that putting it back lifts the
// ball off its cell.
#include "game/carried_ball.h"

#include "game/colour_marks.h"
#include "game/draw.h"
#include "game/state.h"
#include "platform/graphics.h"
#include "platform/heap.h"
#include "toolkit/services.h"

namespace {

// The outline and the shadow reach at most half - 3 pixels from (cx, cy), so they stay inside the
// captured box and PutBack wipes them completely.
void DrawFloatingBall(int cx, int cy, int colour) {
  const int half = CellSize / 2;
  PaintBall(cx + 2, cy + 2, half - 5, 0);
  PaintBall(cx - 1, cy - 1, half - 5, colour);
  DrawColourMark(cx - 1, cy - 1, colour, MarkSize::Ball);
  platform::SetColor(0);
  platform::Circle(cx - 1, cy - 1, half - 4);
  platform::Circle(cx - 1, cy - 1, half - 5);
}

}  // namespace

CarriedBall::CarriedBall(int column, int row)
    : colour_(Board[column][row]), cx_(CellCentreX(column)), cy_(CellCentreY(row)) {
  DrawColourLegend(colour_);
  HideMouse();
  // Both corners count, so this has room for CellSize + 1 pixels a side; Capture takes 2 * half +
  // 1, which is never more.
  size_ = platform::ImageSize(0, 0, CellSize, CellSize);
  buffer_ = static_cast<std::uint8_t*>(platform::HeapGet(size_));
  DrawCell(column, row, EmptyCell);
  Capture();
  DrawCell(column, row, colour_);
  ShowMouse();
}

CarriedBall::~CarriedBall() {
  platform::HeapFree(buffer_, size_);
}

void CarriedBall::Capture() {
  const int half = CellSize / 2;
  platform::GetImage(cx_ - half, cy_ - half, cx_ + half, cy_ + half, buffer_);
}

void CarriedBall::PutBack() {
  const int half = CellSize / 2;
  platform::PutImage(cx_ - half, cy_ - half, buffer_, platform::CopyPut);
}

void CarriedBall::FloatAt(int cx, int cy) {
  HideMouse();
  // The order matters: the old box goes back while cx_ and cy_ still point at it, and the new one
  // is captured before the ball is drawn over it.
  PutBack();
  cx_ = cx;
  cy_ = cy;
  Capture();
  DrawFloatingBall(cx_, cy_, colour_);
  ShowMouse();
}

// Even a ball that never floated leaves its cell looking empty, while Board keeps it; DropBall
// then draws it where it lands.
void CarriedBall::Remove() {
  HideMouse();
  PutBack();
  ShowMouse();
}
