// The pointer's events of a real-time back-end, handed to a program that polls the driver
// in the order the hand made them. Shared by the window and the page.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

#include "platform/input.h"

namespace platform {

// A polling program sees only the state at its reads: a click whose press and release both
// come between two reads would never be seen, and a release followed by a move away would
// be seen where the hand went. So after a change of the buttons the pointer's later events
// wait until the program has read the buttons, or for at most MaxWaitUs of program time; a
// program that is not looking for the mouse then gets them at once until it reads again.
class PointerInputQueue {
 public:
  static constexpr std::uint64_t MaxWaitUs = 100'000;

  // Applies `event` (a move or a button change for the driver) at program time `nowUs`, or
  // keeps it for later behind a change the program has not read.
  template <class Event>
  void Take(Event&& event, std::uint64_t nowUs) {
    if (events_.empty() && !MustWait(nowUs)) {
      Apply(event, nowUs);
    } else {
      events_.emplace_back(std::forward<Event>(event));
    }
  }
  // At a moment of the program: applies, in order, what may come in now.
  void Deliver(std::uint64_t nowUs);
  // Forgets what waits (the buttons were let go elsewhere).
  void Clear() {
    events_.clear();
    waiting_ = false;
  }
  std::size_t Waiting() const { return events_.size(); }

 private:
  bool MustWait(std::uint64_t nowUs);
  template <class Event>
  void Apply(Event& event, std::uint64_t nowUs) {
    if (MouseButtonsRead()) notLooking_ = false;  // it has read since the last change
    const int before = MouseState().Buttons;
    event();
    if (MouseState().Buttons != before && !notLooking_) {
      waiting_ = true;
      changedAtUs_ = nowUs;
    }
  }

  std::deque<std::function<void()>> events_;
  bool waiting_ = false;     // for the program to read the last change
  bool notLooking_ = false;  // a change went unread for the longest wait
  std::uint64_t changedAtUs_ = 0;
};

}  // namespace platform
