// PNG encoding of palette images: signature, IHDR, PLTE, one zlib IDAT and IEND, with the
// chunk CRCs from zlib.
#include "platform/png_writer.h"

#include <zlib.h>

#include "platform/file_replace.h"

namespace platform {

namespace {

// PNG stores its numbers with the highest byte first: 300 becomes 00 00 01 2C.
void PutBigEndian32(std::vector<unsigned char>& out, std::uint32_t value) {
  out.push_back(static_cast<unsigned char>(value >> 24));
  out.push_back(static_cast<unsigned char>(value >> 16));
  out.push_back(static_cast<unsigned char>(value >> 8));
  out.push_back(static_cast<unsigned char>(value));
}

// The length counts the data alone, without type or CRC. The type's fifth char is the string's
// closing zero and is not written.
void PutChunk(std::vector<unsigned char>& out, const char type[5],
              const std::vector<unsigned char>& data) {
  PutBigEndian32(out, static_cast<std::uint32_t>(data.size()));
  // Kept as an index, since the inserts below may move the vector's storage and leave a pointer
  // dangling.
  const std::size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  // The CRC covers the type and the data.
  const uLong crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(out.size() - typeAt));
  PutBigEndian32(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

bool WritePalettePng(const std::string& fileName, int width, int height, const std::uint8_t* pixels,
                     const std::vector<std::uint32_t>& palette) {
  if (width <= 0 || height <= 0 || palette.empty() || palette.size() > 256) return false;

  std::vector<unsigned char> header;
  PutBigEndian32(header, static_cast<std::uint32_t>(width));
  PutBigEndian32(header, static_cast<std::uint32_t>(height));
  header.insert(header.end(), {8, 3, 0, 0, 0});  // depth 8, palette, deflate, filter, no interlace

  std::vector<unsigned char> colours;
  for (const std::uint32_t rgb : palette) {
    colours.insert(colours.end(),
                   {static_cast<unsigned char>(rgb >> 16), static_cast<unsigned char>(rgb >> 8),
                    static_cast<unsigned char>(rgb)});
  }

  // Each row is preceded by its filter type, 0 (none).
  const std::size_t w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
  std::vector<unsigned char> raw;
  raw.reserve(h * (w + 1));
  for (std::size_t y = 0; y < h; ++y) {
    raw.push_back(0);
    raw.insert(raw.end(), pixels + y * w, pixels + (y + 1) * w);
  }
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<unsigned char> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()),
                Z_BEST_COMPRESSION) != Z_OK) {
    return false;
  }
  packed.resize(packedSize);

  std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  PutChunk(png, "IHDR", header);
  PutChunk(png, "PLTE", colours);
  PutChunk(png, "IDAT", packed);
  PutChunk(png, "IEND", {});

  // A picture is there whole or not at all, also on a full disk.
  return ReplaceFile(fileName, static_cast<std::uint32_t>(png.size()),
                     [&](RecordFile& file) { return file.Write(png.data(), IoCheck::Off); }) == 0;
}

}  // namespace platform
