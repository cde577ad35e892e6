// The drag loop: the ball floats with its shadow under the pointer, and only its own box
// is put back and redrawn when the pointer moves.
#include "game/ball_drag.h"

#include <cstdint>
#include <cstdlib>

#include "game/ball_move.h"
#include "game/commands.h"
#include "game/draw.h"
#include "game/state.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/heap.h"
#include "toolkit/application.h"
#include "toolkit/services.h"

namespace {

// The screen under the floating ball; given back however the drag ends.
class BallBox {
 public:
  BallBox()
      : size_(platform::ImageSize(0, 0, CellSize, CellSize)),
        buffer_(static_cast<std::uint8_t*>(platform::HeapGet(size_))) {}
  BallBox(const BallBox&) = delete;
  BallBox& operator=(const BallBox&) = delete;
  ~BallBox() { platform::HeapFree(buffer_, size_); }

  void Capture(int x, int y) {
    x_ = x;
    y_ = y;
    platform::GetImage(x, y, x + 2 * (CellSize / 2), y + 2 * (CellSize / 2), buffer_);
  }
  void PutBack() { platform::PutImage(x_, y_, buffer_, platform::CopyPut); }

 private:
  std::uint32_t size_;
  std::uint8_t* buffer_;
  int x_ = 0, y_ = 0;
};

void DrawFloatingBall(int cx, int cy, int colour) {
  const int half = CellSize / 2;
  PaintBall(cx + 2, cy + 2, half - 5, 0);
  PaintBall(cx - 1, cy - 1, half - 5, colour);
  platform::SetColor(0);
  platform::Circle(cx - 1, cy - 1, half - 4);
  platform::Circle(cx - 1, cy - 1, half - 5);
}

int Sign(int delta) {
  return delta > 0 ? 1 : -1;
}

// A long move from (c, r) to the empty (tc, tr): true when SlideBall took the ball there.
bool TryLongMove(int c, int r, int tc, int tr) {
  MoveDone = false;
  if (c == tc) SlideBall(c, r, tc, tr, SlideColumn, Sign(tr - r), 0);
  if (r == tr) SlideBall(c, r, tc, tr, SlideRow, Sign(tc - c), 0);
  if (std::abs(c - tc) == std::abs(r - tr) && c != tc) {
    SlideBall(c, r, tc, tr, SlideDiagonal, Sign(tc - c), Sign(tr - r));
  }
  return MoveDone;
}

}  // namespace

void DragBall(Event& event) {
  const int n = event.What - 200;
  int r = n / 8 + 1;
  int c = n - 8 * (r - 1);
  if (c == 0) {
    c = 8;
    r -= 1;
  }
  if (Board[c][r] == EmptyCell) {
    event.What = 0;
    return;
  }
  const int colour = Board[c][r];
  DrawColourLegend(colour);

  const int half = CellSize / 2;
  const int pitch = CellSize + 3;
  int cx = BoardLeft + pitch * (c - 1) + 1 + half;
  int cy = BoardTop + pitch * (r - 1) + 1 + half;

  HideMouse();
  BallBox box;
  // The box is captured with the cell empty, so that putting it back lifts the ball.
  DrawCell(c, r, EmptyCell);
  box.Capture(cx - half, cy - half);
  DrawCell(c, r, colour);
  SetMouseRange(BoardLeft + half, BoardTop + half, BoardLeft + 8 * pitch - half,
                BoardTop + 8 * pitch - half);
  ShowMouse();

  MouseState previous, current;
  ReadMouse(previous);
  do {
    platform::Pace(platform::PaceKind::Poll);
    ReadMouse(current);
    if (current.X != previous.X || current.Y != previous.Y) {
      HideMouse();
      box.PutBack();
      // The ball keeps the offset it had from the pointer when it was picked up.
      cx += current.X - previous.X;
      cy += current.Y - previous.Y;
      box.Capture(cx - half, cy - half);
      DrawFloatingBall(cx, cy, colour);
      ShowMouse();
      previous = current;
    }
    if (current.Buttons == 1) platform::QuietUntil(platform::QuietForever);  // until the hand
  } while (current.Buttons == 1);

  HideMouse();
  box.PutBack();
  ShowMouse();

  const int tc = (current.X - BoardLeft) / pitch + 1;
  const int tr = (current.Y - BoardTop) / pitch + 1;
  SetMouseRange(0, 0, MaxX, MaxY);

  if (tc < 1 || tc > BoardCells || tr < 1 || tr > BoardCells || Board[tc][tr] != EmptyCell) {
    DrawCell(c, r, Board[c][r]);
    event.What = 0;
  } else if (std::abs(tc - c) <= 1 && std::abs(tr - r) <= 1) {
    Board[tc][tr] = Board[c][r];
    Board[c][r] = EmptyCell;
    DrawCell(tc, tr, Board[tc][tr]);
    event.What = EvDropBalls;
  } else if (TryLongMove(c, r, tc, tr)) {
    event.What = EvDropBalls;
  } else {
    DrawCell(c, r, Board[c][r]);
    event.What = 0;
  }
}
