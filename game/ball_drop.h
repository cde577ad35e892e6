// Where a carried ball comes down: a neighbouring empty cell takes it, a cell farther along
// its row, column or diagonal takes it over an unbroken run of balls (recolouring them),
// and anything else puts it back. The one rule for the drag, click to move and keyboard
// play.
#pragma once

#include "toolkit/event.h"

// The ball of (column, row), lifted off its cell, is let go over cell (toColumn, toRow),
// which may lie off the board. Leaves EvDropBalls in event.What when the ball moved, 0
// when it went back.
void DropBall(int column, int row, int toColumn, int toRow, Event& event);
