/*
 * Runs through the services one by one, calling each one's own reset or setting its default.
 */
#include "platform/service_reset.h"

#include "platform/clock.h"
#include "platform/data_file_cache.h"
#include "platform/files.h"
#include "platform/folder_lock.h"
#include "platform/heap.h"
#include "platform/input.h"
#include "platform/play_modes.h"
#include "platform/random.h"
#include "platform/speaker.h"
#include "platform/status_note.h"

namespace platform {

void ResetServices() {
  // Comes before ClearToneLog, which would leave a sounding tone on and log it afresh.
  NoSound();
  ResetClock();
  ClearToneLog();
  ClearKeyboard();
  ResetMouseDriver();
  SetMouseAvailable(true);
  HeapReset();
  HeapSetBudget(DefaultHeapBudget);
  testing::ClearFaults();
  testing::SetLockPatience(FolderLock::Patience);
  // Cleared while the listener is still there, so that it hears the note go.
  SetStatusNote("");
  ListenToStatusNote(nullptr);
  SetRandSeed(0);
  ForgetDataFiles();
  ResetPlayModes();
}

}  // namespace platform
