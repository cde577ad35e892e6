// Picture view: one picture from a picture file, exactly as large as the picture, that
// turns a click into its command at once.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/button.h"
#include "toolkit/services.h"

class Picture : public Button {
 public:
  // The view covers X ... X + w and Y ... Y + h, w + 1 and h + 1 being the picture's size.
  Picture(int x, int y, const std::string& fileName, int command, const std::string& hintKey);
  ~Picture() override;  // gives the picture back

  void Draw() override;  // the picture at (X, Y); nothing without one

  ImageBuffer Image = nullptr;  // owned; nullptr when the file could not be opened

 private:
  struct Loaded;
  Picture(int x, int y, Loaded&& loaded, int command, const std::string& hintKey);

  std::uint8_t imageW_ = 0;  // the size the buffer was taken for
  std::uint8_t imageH_ = 0;
};
