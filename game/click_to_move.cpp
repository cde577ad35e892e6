// The loop of click to move: the picking click's button is let go, the ball follows the
// pointer until the next press, and that press's button is let go before the ball comes
// down, so that the click does not reach a cell again.
#include "game/click_to_move.h"

#include <cstdint>

#include "game/ball_drag.h"
#include "game/ball_drop.h"
#include "game/carried_ball.h"
#include "game/commands.h"
#include "game/state.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "toolkit/application.h"
#include "toolkit/services.h"

namespace {

constexpr std::uint8_t EscapeKey = 27;

// Esc among the keys typed since the last look; the others mean nothing here.
bool EscapeTyped() {
  bool escape = false;
  while (platform::KeyPressed()) {
    const std::uint8_t code = platform::ReadKey();
    if (code == 0) {
      platform::ReadKey();
    } else if (code == EscapeKey) {
      escape = true;
    }
  }
  return escape;
}

}  // namespace

void MoveBallByClicks(Event& event) {
  int c, r;
  CellOfCommand(event.What, c, r);
  if (Board[c][r] == EmptyCell) {
    event.What = 0;
    return;
  }
  int tc = c, tr = r;
  {
    CarriedBall ball(c, r);
    ConfineToBoard();
    MouseState previous, current;
    ReadMouse(previous);
    bool picked = false;  // the picking click's button is up
    for (;;) {
      platform::Pace(platform::PaceKind::Poll);
      ReadMouse(current);
      if (current.X != previous.X || current.Y != previous.Y) {
        ball.FloatAt(ball.CentreX() + current.X - previous.X,
                     ball.CentreY() + current.Y - previous.Y);
        previous = current;
      }
      if (!picked) {
        picked = current.Buttons == 0;
        platform::QuietUntil(platform::QuietForever);  // until the hand
        continue;
      }
      if (EscapeTyped() || (current.Buttons & 2) != 0) break;
      if (current.Buttons == 1) {
        tc = BoardColumnAt(current.X);
        tr = BoardRowAt(current.Y);
        break;
      }
      platform::QuietUntil(platform::QuietForever);
    }
    // The ball stays where the click found it until the button is up.
    do {
      platform::Pace(platform::PaceKind::Poll);
      ReadMouse(current);
      if (current.Buttons != 0) platform::QuietUntil(platform::QuietForever);
    } while (current.Buttons != 0);
    ball.Remove();
  }
  SetMouseRange(0, 0, MaxX, MaxY);
  DropBall(c, r, tc, tr, event);
}
