// Screenshot files: where a shot may be written, how it is written so that no half-made
// picture is ever left, and how many one run writes.
#pragma once

#include <string>

namespace platform {

// A run writes at most this many shots: far more than any script or player takes, but a
// script cannot fill the disk with them.
constexpr int MaxShotsPerRun = 10000;

// A shot may go to `fileName` when nothing is there yet or an earlier shot is: never under
// the name of one of the game's files (present or not), never over a folder, a link, a
// FIFO or a file that is not a screenshot (the player's own pictures).
bool MayWriteShot(const std::string& fileName);

// Saves the frame as the player sees it (the pointer drawn in when asked) as the shot
// `fileName`, when MayWriteShot allows: written under a temporary name beside it and
// renamed into place when whole; on failure (a full disk) nothing is left. False when the
// shot is not written, said in one line on stderr; once the run has written
// MaxShotsPerRun shots, one line says so and no more are written, silently.
bool SaveShot(const std::string& fileName, bool withPointer);

// The count of shots starts again (for tests and repeated runs in one process).
void ResetShotCount();

namespace testing {
// Test-only: the number of shots a run writes instead of MaxShotsPerRun, until
// ResetShotCount.
void SetShotLimit(int shots);
}  // namespace testing

}  // namespace platform
