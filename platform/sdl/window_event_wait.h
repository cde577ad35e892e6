// Sleeping until the window system has something for the program: on X11 a poll of the
// display connection itself (and of the stop signals' pipe), elsewhere SDL's own wait.
// Used by the window back-end only.
#pragma once

#include <SDL_events.h>

#include <cstdint>

struct SDL_Window;

namespace platform {

class WindowEventWait {
 public:
  // Finds the window's display connection, where SDL can tell it.
  explicit WindowEventWait(SDL_Window* window);

  enum class Woken {
    Timeout,
    EventsWaiting,  // for SDL_PollEvent to fetch
    FirstTaken,     // `first` holds the first event, the rest wait for SDL_PollEvent
  };
  // Sleeps until events come or `ms` milliseconds passed (a signal may end it early).
  Woken Wait(int ms, SDL_Event& first);
  // Sleeps until events wait (left for SDL_PollEvent), a stop signal came or `timeoutUs`
  // passed (-1: no limit). Where the display connection cannot be watched SDL's wait
  // takes LongestBlindWaitMs at most, since it does not see the signals. False when the
  // sleep ended without either.
  bool Ready(std::int64_t timeoutUs);
  static constexpr int LongestBlindWaitMs = 50;

 private:
  void* display_ = nullptr;  // the X11 Display, when there is one
  int fd_ = -1;
};

}  // namespace platform
