// Save-under buffers: heap blocks holding a captured screen area, taken before a popup
// or window draws and given back when it closes.
#include "platform/graphics.h"
#include "platform/heap.h"
#include "toolkit/services.h"

ImageBuffer AllocImage(int x1, int y1, int x2, int y2) {
  const std::uint32_t size = platform::ImageSize(x1, y1, x2, y2);
  if (size < platform::HeapMemAvail()) return static_cast<ImageBuffer>(platform::HeapGet(size));

  // Drawn over whatever is there, pointer included, and never taken away again.
  platform::SetFillStyle(platform::SolidFill, 15);
  platform::Bar(100, 100, 200, 140);
  DrawRect(100, 100, 200, 140, 0);  // also makes the text black
  platform::OutTextXY(110, 120, HeapOverflowMessage);
  return nullptr;
}

ImageBuffer SaveUnder(int x1, int y1, int x2, int y2) {
  ImageBuffer buffer = AllocImage(x1, y1, x2, y2);
  if (buffer != nullptr) platform::GetImage(x1, y1, x2, y2, buffer);
  return buffer;
}

void RestoreUnder(ImageBuffer& buffer, int x1, int y1, int x2, int y2) {
  if (buffer == nullptr) return;
  platform::PutImage(x1, y1, buffer, platform::CopyPut);
  platform::HeapFree(buffer, platform::ImageSize(x1, y1, x2, y2));
  buffer = nullptr;
}
