// The target of a move and what it does to the board.
#include "game/ball_drop.h"

#include <cstdlib>

#include "game/ball_move.h"
#include "game/commands.h"
#include "game/draw.h"
#include "game/state.h"

namespace {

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

void DropBall(int c, int r, int tc, int tr, Event& event) {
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
