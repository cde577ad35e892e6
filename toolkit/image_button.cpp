// Picture buttons: the button's face and caption with the picture drawn over them.
#include "toolkit/image_button.h"

#include "platform/graphics.h"
#include "toolkit/picture_file.h"

// Loads the picture once, on construction, draws it whenever Button::Draw reaches DrawImage, and
// frees it with the same width and height that LoadPicture filled in.
ImageButton::ImageButton(int x, int y, int w, int h, const std::string& fileName,
                         const std::string& caption, int command, int font, int charSize,
                         int textDY, bool pressable, bool selectable, const std::string& hintKey)
    : Button(x, y, w, h, caption, command, font, charSize, textDY, pressable, selectable, hintKey) {
  LoadPicture(fileName, Image, ImageW, ImageH);
}

ImageButton::~ImageButton() {
  FreePicture(Image, ImageW, ImageH);
}

void ImageButton::DrawImage() {
  // Without a picture the button still works, showing face and caption alone.
  if (Image != nullptr) platform::PutImage(X + 1, Y + 1, Image, platform::CopyPut);
}
