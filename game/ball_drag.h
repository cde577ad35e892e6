// Picking a ball up with the mouse and dropping it: onto a neighbouring empty cell, or
// farther along its row, column or diagonal over an unbroken run of balls.
#pragma once

#include "toolkit/event.h"

// Runs the whole drag for the cell command in event.What and leaves EvDropBalls when the
// ball moved, 0 when nothing happened (an empty cell, or the ball went back).
void DragBall(Event& event);

// While a ball is carried with the mouse the pointer stays over the board's cells.
void ConfineToBoard();
// The board column and row under a screen point (outside 1..8 off the board).
int BoardColumnAt(int x);
int BoardRowAt(int y);
