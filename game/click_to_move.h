// Click to move: a click on a ball picks it up and it follows the pointer without a button
// held; the next click lets it go over the cell under the pointer, where a drag's release
// there would. A click on its own cell, the right button or Esc puts it back.
#pragma once

#include "toolkit/event.h"

// Runs the whole move for the cell command in event.What, as DragBall does: leaves
// EvDropBalls when the ball moved, 0 when nothing happened.
void MoveBallByClicks(Event& event);
