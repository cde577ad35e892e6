// A runtime error's report on the window's text screen, shown until the player has read
// it: a key or a click ends it, and so do closing the window, a stop signal and a lost
// display. Used by the window back-end only.
#pragma once

#include <functional>
#include <string>

namespace platform {

class SdlScreen;
class WindowEventWait;

// Shows `report` on the text screen in `screen` and handles the window's events until
// the player presses a key (not a modifier, not a repeat) or a mouse button, closes the
// window, or `stopping` says the run is ending anyway (a signal, a lost display). Alt+Enter
// still switches full screen.
void ShowReportUntilRead(SdlScreen& screen, WindowEventWait& wait, const std::string& report,
                         const std::function<bool()>& stopping);

}  // namespace platform
