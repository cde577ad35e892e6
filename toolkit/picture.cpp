// Picture views: loaded before the button part is set up, since the picture gives the size.
#include "toolkit/picture.h"

#include "platform/graphics.h"
#include "toolkit/picture_file.h"

// Holds a just-loaded picture until the view has taken it over.
struct Picture::Loaded {
  explicit Loaded(const std::string& fileName) { LoadPicture(fileName, Image, W, H); }
  Loaded(const Loaded&) = delete;
  Loaded& operator=(const Loaded&) = delete;
  ~Loaded() { FreePicture(Image, W, H); }
  ImageBuffer Image = nullptr;
  std::uint8_t W = 0;
  std::uint8_t H = 0;
};

Picture::Picture(int x, int y, const std::string& fileName, int command, const std::string& hintKey)
    : Picture(x, y, Loaded(fileName), command, hintKey) {}

Picture::Picture(int x, int y, Loaded&& loaded, int command, const std::string& hintKey)
    : Button(x, y, loaded.W, loaded.H, "", command, 0, 1, 0, false, true, hintKey),
      Image(loaded.Image),
      imageW_(loaded.W),
      imageH_(loaded.H) {
  loaded.Image = nullptr;
}

Picture::~Picture() {
  FreePicture(Image, imageW_, imageH_);
}

void Picture::Draw() {
  if (Image == nullptr) return;
  HideMouse();
  platform::PutImage(X, Y, Image, platform::CopyPut);
  ShowMouse();
}
