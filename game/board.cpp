// Line finding, the flash and removal of lines, and the full-board test.
#include "game/board.h"

#include "game/draw.h"
#include "game/state.h"
#include "platform/clock.h"
#include "platform/input.h"

namespace {

struct Step {
  int Dx, Dy;
};

Step StepOf(Direction direction) {
  switch (direction) {
    case Direction::Across:
      return {1, 0};
    case Direction::Down:
      return {0, 1};
    case Direction::DownRight:
      return {1, 1};
    case Direction::DownLeft:
      return {-1, 1};
  }
  return {0, 0};
}

bool OnBoard(int x, int y) {
  return x >= 1 && x <= BoardCells && y >= 1 && y <= BoardCells;
}

constexpr int MinLine = 4;
constexpr int FlashCycles = 9;

// The balls must still be in Board here: each cycle draws the cells empty, then draws them again
// from Board. A waiting key ends the flashing after the current cycle.
void Flash(int x, int y, Step step, int n) {
  for (int cycle = 1; cycle <= FlashCycles; ++cycle) {
    for (int t = 0; t < n; ++t) DrawCell(x + t * step.Dx, y + t * step.Dy, EmptyCell);
    platform::Delay(static_cast<unsigned>(FlashDelay));
    for (int t = 0; t < n; ++t) {
      const int cx = x + t * step.Dx, cy = y + t * step.Dy;
      DrawCell(cx, cy, Board[cx][cy]);
    }
    platform::Delay(static_cast<unsigned>(FlashDelay));
    // Only looks: the key stays for the event loop, so later lines flash once as well.
    if (platform::KeyPressed()) break;
  }
}

}  // namespace

int CountRun(int x, int y, Direction direction) {
  const Step step = StepOf(direction);
  int n = 1;
  for (int k = 1;; ++k) {
    const int nx = x + k * step.Dx, ny = y + k * step.Dy;
    // Testing the bounds first keeps the reads of Board below on cells 1 to BoardCells.
    if (!OnBoard(nx, ny)) break;
    if (Board[x][y] == EmptyCell) break;
    if (Board[nx][ny] != Board[x][y]) break;
    ++n;
  }
  return n;
}

bool RemoveLinesAt(int x, int y) {
  // An empty cell starts a run of one in every direction.
  if (Board[x][y] == EmptyCell) return false;
  bool removed = false;
  // Once a line is removed, (x, y) is empty and CountRun gives 1 for the directions left, so one
  // call removes at most one line, and the earlier direction wins where two start here.
  for (Direction direction :
       {Direction::Across, Direction::Down, Direction::DownRight, Direction::DownLeft}) {
    const int n = CountRun(x, y, direction);
    if (n < MinLine) continue;
    const Step step = StepOf(direction);
    // The whole run counts, not just four balls: a run of 5 earns 50.
    AddToScore(10 * n);
    DrawScoreLine();
    Flash(x, y, step, n);
    for (int t = 0; t < n; ++t) {
      const int cx = x + t * step.Dx, cy = y + t * step.Dy;
      Board[cx][cy] = EmptyCell;
      DrawCell(cx, cy, EmptyCell);
    }
    removed = true;
  }
  return removed;
}

bool RemoveAllLines() {
  bool any = false;
  // Going down the rows and left to right reaches a run's start cell before its other cells, in
  // all four directions. A run of 5 is therefore met at its full length, not as the 4 that follow
  // its first ball.
  for (int y = 1; y <= BoardCells; ++y) {
    for (int x = 1; x <= BoardCells; ++x) {
      if (RemoveLinesAt(x, y)) any = true;
    }
  }
  return any;
}

void TestBoardFull() {
  // Full until the first empty cell proves otherwise, which also ends the search.
  BoardFull = true;
  for (int y = 1; y <= BoardCells; ++y) {
    for (int x = 1; x <= BoardCells; ++x) {
      if (Board[x][y] == EmptyCell) {
        BoardFull = false;
        return;
      }
    }
  }
}
