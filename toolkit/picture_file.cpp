// Loading of picture files: header words first, then the whole buffer in one record; once
// a picture has loaded, later loads copy it from memory.
#include "toolkit/picture_file.h"

#include <cstring>

#include "platform/data_file_cache.h"
#include "platform/data_folder.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/heap.h"

namespace {

int tolerantScopes = 0;

}  // namespace

TolerantPictureLoads::TolerantPictureLoads() {
  ++tolerantScopes;
}

TolerantPictureLoads::~TolerantPictureLoads() {
  --tolerantScopes;
}

std::uint32_t PictureBufferSize(std::uint8_t imageW, std::uint8_t imageH) {
  return platform::ImageSize(0, 0, imageW, imageH);
}

void FreePicture(ImageBuffer& image, std::uint8_t imageW, std::uint8_t imageH) {
  if (image == nullptr) return;
  platform::HeapFree(image, PictureBufferSize(imageW, imageH));
  image = nullptr;
}

void LoadPicture(const std::string& fileName, ImageBuffer& image, std::uint8_t& imageW,
                 std::uint8_t& imageH) {
  using platform::IoCheck;
  const std::string path = platform::DataFilePath(fileName);
  image = nullptr;
  imageW = 0;
  imageH = 0;
  const IoCheck check = tolerantScopes > 0 ? IoCheck::Off : IoCheck::On;

  // A picture that loaded once is copied from memory: its file can fail no more.
  if (const std::string* kept = platform::KeptDataFile(path)) {
    const auto w = static_cast<std::uint8_t>((*kept)[0]);
    const auto h = static_cast<std::uint8_t>((*kept)[2]);
    auto* buffer = static_cast<ImageBuffer>(platform::HeapGet(PictureBufferSize(w, h)));
    std::memcpy(buffer, kept->data(), kept->size());
    image = buffer;
    imageW = w;
    imageH = h;
    return;
  }

  std::uint8_t word[2][2] = {};
  {
    platform::RecordFile header;
    if (header.Open(path, 2, IoCheck::Off) != 0) return;
    if (header.Read(word[0], check) != 0 || header.Read(word[1], check) != 0 ||
        header.Close(check) != 0)
      return;
  }
  // Pictures are at most 256 x 256: only the low bytes count.
  const std::uint8_t w = word[0][0];
  const std::uint8_t h = word[1][0];

  const std::uint32_t size = PictureBufferSize(w, h);
  auto* buffer = static_cast<ImageBuffer>(platform::HeapGet(size));
  try {
    platform::RecordFile body;
    if (body.Open(path, size, IoCheck::Off) != 0) {
      platform::HeapFree(buffer, size);
      return;
    }
    if (body.Read(buffer, check) != 0 || body.Close(check) != 0) {
      platform::HeapFree(buffer, size);
      return;
    }
  } catch (...) {
    platform::HeapFree(buffer, size);
    throw;
  }
  // The buffer's own size words must describe the block it sits in, or drawing it would
  // read past its end: a file whose words say more than 255 is cut to their low bytes.
  buffer[0] = w;
  buffer[1] = 0;
  buffer[2] = h;
  buffer[3] = 0;
  platform::KeepDataFile(path, std::string(reinterpret_cast<const char*>(buffer), size));

  image = buffer;
  imageW = w;
  imageH = h;
}
