#include "support/platform_reset.h"

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/heap.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/speaker.h"

namespace testsupport {

void ResetPlatform() {
  platform::InstallBackend(nullptr);
  if (platform::GraphicsOpen()) platform::CloseGraph();
  platform::NoSound();
  platform::ResetClock();
  platform::ClearToneLog();
  platform::ClearKeyboard();
  platform::ResetMouseDriver();
  platform::SetMouseAvailable(true);
  platform::HeapReset();
  platform::HeapSetBudget(platform::DefaultHeapBudget);
  platform::testing::ClearFaults();
  platform::SetRandSeed(0);
}

}  // namespace testsupport
