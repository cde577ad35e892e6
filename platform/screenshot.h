// Screenshots: the frame as a 640x480 palette PNG, with the pointer drawn in where the
// player sees it when asked, and the dated screenshots of the screenshot key.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The frame with the pointer's arrow drawn in where the mouse driver shows it (empty
// while graphics are closed).
std::vector<std::uint8_t> ViewedFrame(bool withPointer);

// Writes the frame as a 640x480 palette PNG with the 16 palette colours in order, whole or
// not at all (SaveShot adds where a shot may go and how many a run writes).
bool WriteScreenshot(const std::string& fileName, bool withPointer = false);

// The screenshot key: saves the frame as the player sees it as vortel-YYYYMMDD-HHMMSS.png
// (a number added when that name is taken) in `folder` (empty: the current one), says so
// in one line on stdout and adds a shot line to a recording. False, said on stderr, when
// it cannot (SaveShot).
bool SaveDatedScreenshot(const std::string& folder);

}  // namespace platform
