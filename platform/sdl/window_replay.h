// A recording watched in the window: its input reaches the program on the program clock
// as the headless back-end gives it, the player's own input is kept away from the program,
// and the player's keys work the viewer (platform/script/replay_viewer.h): Space pauses and
// resumes, Right steps to the next move and Left back to the one before, Home goes to the
// start and End to the end, + and - change the speed (1/2x to 16x), Esc twice (or, once
// the recording is over, any other key) stops. The title shows the position.
#pragma once

#include <cstdint>
#include <string>

#include "platform/script/input_script.h"
#include "platform/script/replay_viewer.h"

union SDL_Event;
struct SDL_Window;

namespace platform {

class WindowReplay {
 public:
  explicit WindowReplay(const InputScript& script);

  ReplayViewer& Viewer() { return viewer_; }
  const ReplayViewer& Viewer() const { return viewer_; }

  // True for the player's input, which the program must not get. Sets `stop` when the
  // player asks to stop watching.
  bool Intercept(const SDL_Event& e, bool& stop);
  // Shows the position in the window's title when it changed.
  void ShowPosition(SDL_Window* window);
  // The title was set by someone else: the position goes there again at the next call.
  void ForgetTitle() { title_.clear(); }

 private:
  ReplayViewer viewer_;
  int escapes_ = 0;  // Esc presses in a row
  std::string title_;
};

}  // namespace platform
