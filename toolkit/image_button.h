// Picture button: a push button that also shows a picture loaded from a picture file.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/button.h"
#include "toolkit/services.h"

class ImageButton : public Button {
 public:
  ImageButton(int x, int y, int w, int h, const std::string& fileName, const std::string& caption,
              int command, int font, int charSize, int textDY, bool pressable, bool selectable,
              const std::string& hintKey);
  ~ImageButton() override;  // gives the picture back with the size it was taken with

  void DrawImage() override;  // the picture at (X + 1, Y + 1)

  ImageBuffer Image = nullptr;  // owned; nullptr when the file could not be opened
  std::uint8_t ImageW = 0;      // picture width - 1
  std::uint8_t ImageH = 0;      // picture height - 1
};
