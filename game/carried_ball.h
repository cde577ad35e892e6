// A ball picked up from its cell to be carried to another: the legend explains its colour,
// and once it moves it floats, lifted and with its shadow, over the board, while only the
// box around it is put back and drawn again. The mouse drag, click to move and keyboard
// play all carry a ball this way.
#pragma once

#include <cstdint>

class CarriedBall {
 public:
  // Picks up the ball of cell (column, row), which must hold one. The cell goes on showing
  // its ball until the ball first floats.
  CarriedBall(int column, int row);
  ~CarriedBall();  // gives the box's buffer back
  CarriedBall(const CarriedBall&) = delete;
  CarriedBall& operator=(const CarriedBall&) = delete;

  // The ball floats centred on (cx, cy): what it covered before is put back (the first
  // time, this shows its cell empty).
  void FloatAt(int cx, int cy);
  // Whatever the floating ball covers is put back; the ball no longer shows anywhere.
  void Remove();

  int Colour() const { return colour_; }
  int CentreX() const { return cx_; }
  int CentreY() const { return cy_; }

 private:
  void Capture();
  void PutBack();

  int colour_;
  int cx_, cy_;  // where the ball is centred now
  std::uint32_t size_;
  std::uint8_t* buffer_;
};
