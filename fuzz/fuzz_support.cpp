#include "fuzz_support.h"

#include <cstdio>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/heap.h"
#include "platform/input.h"
#include "platform/speaker.h"

namespace fuzzsupport {

void ResetPlatform() {
  platform::InstallBackend(nullptr);
  if (platform::GraphicsOpen()) platform::CloseGraph();
  platform::NoSound();
  platform::ResetClock();
  platform::ClearToneLog();
  platform::ClearKeyboard();
  platform::ResetMouseDriver();
  platform::HeapReset();
  platform::HeapSetBudget(platform::DefaultHeapBudget);
  platform::testing::ClearFaults();
}

void WriteInputFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
  std::FILE* f = std::fopen(name.c_str(), "wb");
  if (f == nullptr) return;
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

}  // namespace fuzzsupport
