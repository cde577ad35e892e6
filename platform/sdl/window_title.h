// The window's title: "VORTEL", then what the window has to say for the moment: while the
// program waits for something outside it the status note (why nothing happens), else a
// short notice (what a window key changed). Used by the window back-end only.
#pragma once

#include <string>

namespace platform {

class SdlScreen;

class WindowTitle {
 public:
  // Listens to the status note from now on.
  explicit WindowTitle(SdlScreen& screen);
  ~WindowTitle();  // stops listening (the window goes next)
  WindowTitle(const WindowTitle&) = delete;
  WindowTitle& operator=(const WindowTitle&) = delete;

  // Shows `text` after the name until NoticeOver (while there is no status note).
  void Notice(const std::string& text);
  void NoticeOver();

 private:
  void Show();

  SdlScreen& screen_;
  std::string notice_;
};

}  // namespace platform
