// The drag loop: the ball floats with its shadow under the pointer until the left button
// is let go.
#include "game/ball_drag.h"

#include "game/ball_drop.h"
#include "game/carried_ball.h"
#include "game/commands.h"
#include "game/state.h"
#include "platform/clock.h"
#include "toolkit/application.h"
#include "toolkit/services.h"

void ConfineToBoard() {
  const int half = CellSize / 2;
  const int pitch = CellSize + 3;
  SetMouseRange(BoardLeft + half, BoardTop + half, BoardLeft + 8 * pitch - half,
                BoardTop + 8 * pitch - half);
}

int BoardColumnAt(int x) {
  return (x - BoardLeft) / (CellSize + 3) + 1;
}

int BoardRowAt(int y) {
  return (y - BoardTop) / (CellSize + 3) + 1;
}

void DragBall(Event& event) {
  int c, r;
  CellOfCommand(event.What, c, r);
  if (Board[c][r] == EmptyCell) {
    event.What = 0;
    return;
  }
  MouseState previous, current;
  {
    CarriedBall ball(c, r);
    ConfineToBoard();
    ReadMouse(previous);
    do {
      platform::Pace(platform::PaceKind::Poll);
      ReadMouse(current);
      if (current.X != previous.X || current.Y != previous.Y) {
        // The ball keeps the offset it had from the pointer when it was picked up.
        ball.FloatAt(ball.CentreX() + current.X - previous.X,
                     ball.CentreY() + current.Y - previous.Y);
        previous = current;
      }
      if (current.Buttons == 1) platform::QuietUntil(platform::QuietForever);  // until the hand
    } while (current.Buttons == 1);
    ball.Remove();
  }
  SetMouseRange(0, 0, MaxX, MaxY);
  DropBall(c, r, BoardColumnAt(current.X), BoardRowAt(current.Y), event);
}
