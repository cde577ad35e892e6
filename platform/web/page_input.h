// The page's input: the browser's keys, mouse and touch into the keyboard buffer and the
// mouse driver, through the pacer; one finger is the left button. Used by the page
// back-end only.
#pragma once

#include "platform/pacer.h"
#include "platform/pointer_tracker.h"
#include "platform/web/page_screen.h"

namespace platform {

class PageInput {
 public:
  // Listens to the page's events until destroyed. While a recording is watched, the
  // player's keys and pointer reach no program (the page's viewer controls take them).
  PageInput(PageScreen& screen, Pacer& pacer, bool watching = false);
  ~PageInput();
  PageInput(const PageInput&) = delete;
  PageInput& operator=(const PageInput&) = delete;

  // Dispatch from the browser's event handlers.
  bool Key(const char* key, bool alt, bool ctrl, bool meta, bool repeat);
  void Press(int bit, int windowX, int windowY);
  void Release(int bit);
  void Moved(int windowX, int windowY);
  void HandLeft();
  void TouchStarted(long finger, int windowX, int windowY);
  void TouchMoved(long finger, int windowX, int windowY, bool lifted);
  void Relayout();
  void FocusLost();
  // As the program runs: a pointer the range of a drag held back goes to the hand once the
  // buttons are up and the program has ended that range (the drag's drop).
  void FollowHand();

 private:
  void Place(int windowX, int windowY);

  PageScreen& screen_;
  Pacer& pacer_;
  PointerTracker tracker_;
  bool resync_ = true;  // the next pointer event places the pointer under the hand
  int lastX_ = 0, lastY_ = 0;
  long finger_ = -1;  // the touch that acts as the left button
  bool watching_;
  bool followingHand_ = false;  // the pointer's way to the hand waits in the pacer
};

}  // namespace platform
