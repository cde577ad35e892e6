// Picture files (.put): an image buffer of the graphics surface stored byte for byte,
// loaded into a heap block owned by the view that shows it.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/services.h"

// Reads `fileName` into a new heap block of ImageSize(0, 0, imageW, imageH) bytes. A file
// that cannot be opened gives no picture (image nullptr, both sizes 0). A file too short
// for its header or its announced size stops the program with the runtime error report,
// or gives no picture while a TolerantPictureLoads exists.
void LoadPicture(const std::string& fileName, ImageBuffer& image, std::uint8_t& imageW,
                 std::uint8_t& imageH);

// While one exists, a picture file that cannot be read whole loads as no picture rather
// than stopping the program: the dialogs are built so, since one may stand between the
// player and a score not yet saved, and shows without a damaged picture.
class TolerantPictureLoads {
 public:
  TolerantPictureLoads();
  TolerantPictureLoads(const TolerantPictureLoads&) = delete;
  TolerantPictureLoads& operator=(const TolerantPictureLoads&) = delete;
  ~TolerantPictureLoads();
};

// The size of the buffer LoadPicture takes for a picture of imageW + 1 by imageH + 1.
std::uint32_t PictureBufferSize(std::uint8_t imageW, std::uint8_t imageH);

// Gives a loaded picture back to the heap (nothing for none) and sets the link to none.
void FreePicture(ImageBuffer& image, std::uint8_t imageW, std::uint8_t imageH);
