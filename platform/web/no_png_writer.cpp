// The page has no zlib: screenshots, which only input scripts take, cannot be written there.
#include "platform/png_writer.h"

namespace platform {

bool WritePalettePng(const std::string&, int, int, const std::uint8_t*,
                     const std::vector<std::uint32_t>&) {
  return false;
}

}  // namespace platform
