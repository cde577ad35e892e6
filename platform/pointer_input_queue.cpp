// The pointer's events held behind button changes the program has not read.
#include "platform/pointer_input_queue.h"

namespace platform {

bool PointerInputQueue::MustWait(std::uint64_t nowUs) {
  if (!waiting_) return false;
  if (MouseButtonsRead()) {
    waiting_ = false;
    return false;
  }
  // A clock started again (now before the change) waits no longer either.
  if (nowUs >= changedAtUs_ && nowUs - changedAtUs_ < MaxWaitUs) return true;
  waiting_ = false;
  notLooking_ = true;
  return false;
}

void PointerInputQueue::Deliver(std::uint64_t nowUs) {
  while (!events_.empty() && !MustWait(nowUs)) {
    std::function<void()> event = std::move(events_.front());
    events_.pop_front();
    Apply(event, nowUs);
  }
}

}  // namespace platform
