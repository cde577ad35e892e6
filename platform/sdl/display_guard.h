// Keeps the window program on a real display: SDL's invisible drivers are refused unless
// asked for by name (tests do), and the loss of the connection to the X server is noted
// instead of ending the process inside the window system's library.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Before SDL's video start: unless SDL_VIDEODRIVER names a driver, only the window
// system the environment names is tried (the console's own display when it names none).
void ChooseVideoDriver();
// The reason a start failed, for the one line the program ends with: "cannot open a
// window: no display (DISPLAY is not set)", or SDL's reason with the display named.
std::string WindowStartFailure(const std::string& why);
// After SDL's video start: stops SDL and throws std::runtime_error when it fell back to a
// driver that shows nothing although SDL_VIDEODRIVER did not ask for it.
void RequireRealDisplay();

// After the window opened: from now on a lost X connection prints one line on stderr
// and makes DisplayLost() true; the program then ends at its next wait point.
void WatchDisplay(std::uint32_t windowId);
bool DisplayLost();
// Asks the X server for an answer, so that a connection that died since the last event is
// noticed now (DisplayLost() true) and not inside SDL's teardown, which would wait on it
// for ever. Nothing without X, or once the window is gone (UnwatchDisplay).
void ProbeDisplay();
void UnwatchDisplay();

}  // namespace platform
