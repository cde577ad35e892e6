// Keyboard play: the arrow keys walk a cursor (an outline) over the board's cells and up
// onto the tool bar; Space or Enter picks up the ball under it, the arrows carry the ball
// and Space or Enter puts it down, where the mouse's drop would (Esc, or its own cell,
// puts it back); on the tool bar Space or Enter presses the button.
#pragma once

#include "toolkit/event.h"

class Application;

class KeyboardPlay {
 public:
  // Acts on a key that the views' pass left in `event`, while keyboard play is on.
  // `left` is the event as the game's handler left it before that pass: a key that only
  // moves the cursor gives the event back as it was, so that it never cuts a drop short.
  // Space or Enter carries a ball (or presses a button, which leaves its command), as a
  // click would; then true is returned, and what the event holds is for the next turn.
  // Any other key is left alone.
  bool HandleKey(Event& event, const Event& left, Application& app);
  // Keyboard play was turned off: the cursor goes from the screen.
  void Hide();

 private:
  void Show();
  void DrawCursor(int colour);
  void Walk(int scanCode, bool carrying);
  void Press(Event& event, Application& app);
  void Carry(Event& event);

  bool shown_ = false;
  bool onToolBar_ = false;
  int column_ = 1, row_ = 1;  // the cell under the cursor, or the last one on the board
  int tool_ = 0;              // the tool bar's button under the cursor, from the left
};
