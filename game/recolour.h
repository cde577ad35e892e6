// The recolouring rule of a long move: what a ball becomes when another jumps over it.
#pragma once

// The colour a ball of colour `passed` takes when a ball of colour `mover` jumps over it.
constexpr int RecolouredBy(int passed, int mover) {
  return (passed > mover ? passed - mover : mover - passed) + 8;
}
