// The window's title: "VORTEL", and while the program waits for something outside it the
// status note after it, so that a player sees why nothing happens. Used by the window
// back-end only.
#pragma once

struct SDL_Window;

namespace platform {

class WindowTitle {
 public:
  // Listens to the status note from now on.
  explicit WindowTitle(SDL_Window* window);
  ~WindowTitle();  // stops listening (the window goes next)
  WindowTitle(const WindowTitle&) = delete;
  WindowTitle& operator=(const WindowTitle&) = delete;

 private:
  SDL_Window* window_;
};

}  // namespace platform
