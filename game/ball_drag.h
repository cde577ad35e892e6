// Picking a ball up with the mouse and dropping it: onto a neighbouring empty cell, or
// farther along its row, column or diagonal over an unbroken run of balls.
#pragma once

#include "toolkit/event.h"

// Runs the whole drag for the cell command in event.What and leaves EvDropBalls when the
// ball moved, 0 when nothing happened (an empty cell, or the ball went back).
void DragBall(Event& event);
