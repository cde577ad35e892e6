#include "platform/service_reset.h"

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/heap.h"
#include "platform/input.h"
#include "platform/play_modes.h"
#include "platform/random.h"
#include "platform/speaker.h"

namespace platform {

void ResetServices() {
  NoSound();
  ResetClock();
  ClearToneLog();
  ClearKeyboard();
  ResetMouseDriver();
  SetMouseAvailable(true);
  HeapReset();
  HeapSetBudget(DefaultHeapBudget);
  testing::ClearFaults();
  SetRandSeed(0);
  ResetPlayModes();
}

}  // namespace platform
