// The pointer's events in the order the hand made them: a polling program sees a quick
// click down and up where it was made, and a program that does not look is not held up.
#include "platform/pointer_input_queue.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/input.h"
#include "support/platform_reset.h"

namespace {

using platform::MouseDriverState;
using platform::PointerInputQueue;

class PointerInputQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ResetPlatform();
    platform::MouseReset();
  }

  void Move(int x, int y, std::uint64_t atUs) {
    queue_.Take([x, y] { platform::MouseMoveTo(x, y); }, atUs);
  }
  void Buttons(int buttons, std::uint64_t atUs) {
    queue_.Take([buttons] { platform::MouseSetButtons(buttons); }, atUs);
  }
  // What the program reads at `atUs`, after the back-end's turn at that moment.
  MouseDriverState ReadAt(std::uint64_t atUs) {
    queue_.Deliver(atUs);
    return platform::MouseReadState();
  }

  PointerInputQueue queue_;
};

void ExpectState(const MouseDriverState& s, int buttons, int x, int y) {
  EXPECT_EQ(s.Buttons, buttons);
  EXPECT_EQ(s.X, x);
  EXPECT_EQ(s.Y, y);
}

TEST_F(PointerInputQueueTest, AQuickClickIsReadDownAndUpWhereItWasMade) {
  // Between two reads: to the button, a click, and away.
  Move(110, 15, 1000);
  Buttons(1, 1000);
  Buttons(0, 1000);
  Move(600, 300, 1000);
  ExpectState(ReadAt(2000), 1, 110, 15);
  ExpectState(ReadAt(3500), 0, 110, 15);
  ExpectState(ReadAt(5000), 0, 600, 300);
  EXPECT_EQ(queue_.Waiting(), 0u);

  // A drag: the moves after the press wait for one read, then go straight through.
  Buttons(1, 6000);
  Move(200, 200, 6000);
  ExpectState(ReadAt(6000), 1, 600, 300);
  ExpectState(ReadAt(7500), 1, 200, 200);
  Move(210, 200, 8000);
  EXPECT_EQ(platform::MouseState().X, 210);
}

TEST_F(PointerInputQueueTest, AProgramThatDoesNotLookIsHeldUpOnceAtMost) {
  struct Case {
    const char* what;
    std::uint64_t deliverAtUs;
    int buttons, x;
  };
  const std::uint64_t last = 1000 + PointerInputQueue::MaxWaitUs - 1;
  const Case cases[] = {
      {"before the longest wait: only the press", last, 1, 0},
      {"after it: all of it, the second click too", last + 1, 0, 50},
      {"the clock started again: all of it", 10, 0, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    queue_ = {};
    platform::MouseMoveTo(0, 0);
    Buttons(1, 1000);
    Buttons(0, 1000);
    Buttons(1, 1000);
    Buttons(0, 1000);
    Move(50, 0, 1000);
    queue_.Deliver(c.deliverAtUs);
    const MouseDriverState s = platform::MouseState();  // looked at by no program
    EXPECT_EQ(s.Buttons, c.buttons);
    EXPECT_EQ(s.X, c.x);
  }
}

// An event that comes while others wait goes behind them, whether the wait has just ended
// (a read, the longest wait, a new clock) or not: the program reads the hand's states in
// order and ends where the hand did.
TEST_F(PointerInputQueueTest, LaterEventsNeverOvertakeTheWaitingOnes) {
  using States = std::vector<std::vector<int>>;
  struct Case {
    const char* what;
    bool readsThePress;
    std::uint64_t laterAtUs;
    States reads;
  };
  const std::uint64_t unread = 1000 + PointerInputQueue::MaxWaitUs;
  const Case cases[] = {
      {"the program reads the press", true, 1500, {{0, 50, 10}, {0, 60, 10}}},
      {"the longest wait passes unread", false, unread, {{0, 60, 10}}},
      {"the clock started again", false, 10, {{0, 60, 10}}},
      {"still waiting", false, 1500, {{1, 10, 10}, {0, 50, 10}, {0, 60, 10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    queue_ = {};
    Move(10, 10, 1000);
    Buttons(1, 1000);
    Move(50, 10, 1000);  // these two wait for a read of the press
    Buttons(0, 1000);
    if (c.readsThePress) ExpectState(platform::MouseReadState(), 1, 10, 10);
    Move(60, 10, c.laterAtUs);
    States reads;
    for (std::uint64_t at = c.laterAtUs; at <= c.laterAtUs + 2000; at += 500) {
      const MouseDriverState s = ReadAt(at);
      const std::vector<int> state = {s.Buttons, s.X, s.Y};
      if (reads.empty() || reads.back() != state) reads.push_back(state);
    }
    EXPECT_EQ(reads, c.reads);
  }
}

// A program that let the longest wait pass is waited for again once it reads the buttons:
// its next quick click is read down and up.
TEST_F(PointerInputQueueTest, AProgramThatReadsAgainIsWaitedForAgain) {
  Buttons(1, 1000);
  Buttons(0, 1000);
  queue_.Deliver(1000 + PointerInputQueue::MaxWaitUs);  // unread: both went through
  ExpectState(ReadAt(200'000), 0, 320, 240);
  Buttons(1, 201'000);
  Buttons(0, 201'000);
  ExpectState(ReadAt(202'000), 1, 320, 240);
  ExpectState(ReadAt(203'000), 0, 320, 240);
}

TEST_F(PointerInputQueueTest, LettingGoElsewhereForgetsWhatWaits) {
  Buttons(1, 1000);
  Move(300, 300, 1000);
  queue_.Clear();
  platform::MouseSetButtons(0);
  ExpectState(ReadAt(2000), 0, 320, 240);
  Move(10, 10, 3000);
  ExpectState(ReadAt(3000), 0, 10, 10);
}

}  // namespace
