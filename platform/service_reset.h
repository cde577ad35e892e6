// Puts the platform services back to their start state (clock, keyboard, mouse driver,
// speaker and its log, tracked heap, file faults, lock patience, status note, random seed,
// kept data files, play modes) without touching the surface or the back-end: for tests,
// fuzz targets and repeated runs in one process.
#pragma once

namespace platform {

void ResetServices();

}  // namespace platform
