// Picture files: any bytes as a .put file through LoadPicture, the loaded picture drawn
// and given back. Only the runtime error report of a short file may end a load early.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "platform/graphics.h"
#include "platform/heap.h"
#include "platform/runtime_error.h"
#include "toolkit/picture_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using fuzzsupport::Fail;
  fuzzsupport::ResetPlatform();
  fuzzsupport::OpenSurface();
  const std::string name = "fuzz.put";
  fuzzsupport::WriteInputFile(name, data, size);

  ImageBuffer image = reinterpret_cast<ImageBuffer>(1);
  std::uint8_t w = 1, h = 1;
  try {
    LoadPicture(name, image, w, h);
  } catch (const platform::RuntimeFailure& failure) {
    if (platform::HeapUsed() != 0) Fail("a failed load keeps heap memory");
    if (std::string(failure.what()).find(name) == std::string::npos)
      Fail(std::string("the report does not name the file: ") + failure.what());
    return 0;
  }
  if (image == nullptr) Fail("an existing file gave no picture");
  const std::uint32_t bytes = PictureBufferSize(w, h);
  if (size < bytes) Fail("a file shorter than its picture loaded");
  if (platform::HeapUsed() != bytes) Fail("the buffer is not the picture's size");
  if (image[0] != w || image[1] != 0 || image[2] != h || image[3] != 0)
    Fail("the buffer's size words do not describe it");
  // Drawing reads the whole buffer: near the corner, clipped at the edges, and offscreen.
  platform::PutImage(0, 0, image, 0);
  platform::PutImage(600, 450, image, 0);
  platform::PutImage(-100, -100, image, 0);
  FreePicture(image, w, h);
  if (image != nullptr || platform::HeapUsed() != 0) Fail("the picture was not given back");
  return 0;
}
