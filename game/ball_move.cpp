// The walk of a long move over the balls between source and destination.
#include "game/ball_move.h"

#include "game/draw.h"
#include "game/state.h"
#include "platform/clock.h"

namespace {

bool OnBoard(int x, int y) {
  return x >= 1 && x <= BoardCells && y >= 1 && y <= BoardCells;
}

}  // namespace

void SlideBall(int srcX, int srcY, int dstX, int dstY, int kind, int step, int stepY) {
  int dx = 0, dy = 0;
  switch (kind) {
    case SlideColumn:
      dy = step;
      break;
    case SlideRow:
      dx = step;
      break;
    case SlideDiagonal:
      dx = step;
      dy = stepY;
      break;
    default:
      return;
  }
  if (dx == 0 && dy == 0) return;
  if (!OnBoard(srcX, srcY) || !OnBoard(dstX, dstY)) return;
  // The walk must end on the destination inside the board; a call that does not fit
  // its kind and steps moves nothing rather than walking off the board.
  int between = 0;
  for (int x = srcX + dx, y = srcY + dy; x != dstX || y != dstY; x += dx, y += dy) {
    if (!OnBoard(x, y)) return;
    ++between;
  }

  for (int t = 1; t <= between; ++t) {
    if (Board[srcX + t * dx][srcY + t * dy] == EmptyCell) return;
  }

  const int mover = Board[srcX][srcY];
  for (int t = 1; t <= between; ++t) {
    const int x = srcX + t * dx, y = srcY + t * dy;
    const int old = Board[x][y];
    Board[x][y] = static_cast<std::int16_t>(RecolouredBy(old, mover));
    SpinBall(CellCentreX(x), CellCentreY(y), BallRadius(), old);
    DrawCell(x, y, Board[x][y]);
    platform::Delay(static_cast<unsigned>(StepDelay));
  }
  // The source is not redrawn: the drag already shows it empty.
  Board[dstX][dstY] = Board[srcX][srcY];
  Board[srcX][srcY] = EmptyCell;
  DrawCell(dstX, dstY, Board[dstX][dstY]);
  MoveDone = true;
}
