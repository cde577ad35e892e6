// The window's input: SDL's key, text and pointer events into the keyboard buffer and the
// mouse driver, through the pacer, and the system pointer kept where the program's pointer
// is. Used by the window back-end only.
#pragma once

#include <SDL_events.h>

#include "platform/frame_scaler.h"
#include "platform/pacer.h"
#include "platform/pointer_tracker.h"
#include "platform/sdl/sdl_screen.h"
#include "platform/sdl/window_keys.h"

namespace platform {

class WindowInput {
 public:
  WindowInput(SdlScreen& screen, Pacer& pacer);
  WindowInput(const WindowInput&) = delete;
  WindowInput& operator=(const WindowInput&) = delete;

  // A key went down. A window key is the window's to act on; any other goes to the program.
  WindowKey Key(const SDL_KeyboardEvent& e);
  void Text(const char* utf8);
  // A motion or a button.
  void Pointer(const SDL_Event& e);
  // Out there the hand is not the window's: the pointer stays where it left.
  void HandLeft() { handInside_ = false; }
  void FocusLost() { pacer_.FocusLost(); }
  // The player's pointer is where the system pointer is: when the program has put it
  // elsewhere (a reset centres it, a range stops it), the system pointer goes there too.
  // A range in force while a button was held ends for the system pointer when the buttons
  // go up (a drag's drop): from then on it holds only the program's pointer, which goes to
  // the hand once the program has ended the range as well.
  void KeepHandWithPointer();

 private:
  void Apply(const SDL_Event& e);
  void Place(int windowX, int windowY);

  SdlScreen& screen_;
  Pacer& pacer_;
  PointerTracker tracker_;
  // Where the system pointer is over the window (window coordinates), while it is.
  bool handInside_ = false;
  FramePoint hand_{0, 0};
  bool followingHand_ = false;  // the pointer's way back to the hand waits in the pacer
};

}  // namespace platform
