// The pacer with a fake wall clock: the program clock held to the wall clock (run-ahead,
// stalls, the lag given up, a restart), input only at the first advance to a moment, the
// rest of a quiet program, the wait for a key, a picture held back for the pointer, the
// buttons on focus loss, the seed.
#include "platform/pacer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "support/platform_reset.h"

namespace {

using platform::Pacer;
using platform::PacerSettings;

// A back-end whose wall clock moves only when it sleeps or the test moves it.
class FakeHost : public platform::PacerHost {
 public:
  std::int64_t WallUs() override { return wall; }
  std::uint64_t EpochUs() override { return epoch; }
  void ClockMapped(std::int64_t offset) override { mapped.push_back(offset); }
  void ClockRestarted() override { ++restarts; }
  void NewMoment(std::uint64_t nowUs) override {
    moments.push_back(nowUs);
    if (keyAtUs != 0 && nowUs >= keyAtUs) {
      platform::PushKeyCode('k');
      keyAtUs = 0;
    }
  }
  void Service(std::int64_t) override {
    ++services;
    serviced.push_back(platform::NowUs());
    if (eventsWaiting && pacer != nullptr) {
      eventsWaiting = false;
      pacer->Take([] { platform::PushKeyCode('e'); });
    }
  }
  Rested RestUntil(std::int64_t untilWallUs) override {
    rests.push_back(untilWallUs);
    if (declineRests) return Rested::Declined;
    if (inputAtWall >= 0 && (untilWallUs == NoWallTime || inputAtWall < untilWallUs)) {
      wall = std::max(wall, inputAtWall);
      inputAtWall = -1;
      if (heldDuringRest) {  // as the page: its handlers run while it sleeps
        const Pacer::Away away(*pacer);
        pacer->Take([] { platform::PushKeyCode('h'); });
      } else {
        eventsWaiting = true;
      }
      return Rested::Input;
    }
    if (untilWallUs == NoWallTime) {
      stopping = true;  // nothing would ever come
      return Rested::Timeout;
    }
    wall = std::max(wall, untilWallUs);
    return Rested::Timeout;
  }
  bool Sleep(std::int64_t aheadUs) override {
    const std::int64_t slept = std::min(aheadUs, sliceUs);
    sleeps.push_back(slept);
    wall += slept;
    return inputInSleep;
  }
  void Woke(std::int64_t) override {}
  void SleepForInput() override { ++inputSleeps; }
  bool Stopping() override { return stopping; }
  void InputHeld() override { ++inputsHeld; }

  std::int64_t wall = 1'000'000;
  std::uint64_t epoch = 0x1234'5678'9abc'def0;
  std::int64_t sliceUs = 50000;
  bool inputInSleep = false;
  bool stopping = false;
  std::uint64_t keyAtUs = 0;  // a key comes in at the first moment from then on
  std::vector<std::int64_t> mapped, sleeps;
  std::vector<std::uint64_t> moments;
  int restarts = 0, services = 0, inputSleeps = 0;
  // Rests (declined unless a test rests): each one's end on the wall clock; input comes
  // during one at inputAtWall (-1: none), waits like a window event and comes in at the
  // next service.
  bool declineRests = true;
  std::int64_t inputAtWall = -1;
  bool eventsWaiting = false;
  bool heldDuringRest = false;
  int inputsHeld = 0;
  std::vector<std::int64_t> rests;
  std::vector<std::uint64_t> serviced;  // the program time at each service
  Pacer* pacer = nullptr;
};

// The back-end the program clock talks to while a test runs.
class PacedBackend : public platform::Backend {
 public:
  explicit PacedBackend(Pacer& pacer) : pacer_(pacer) {}
  void ClockAdvanced(std::uint64_t nowUs) override { pacer_.ClockAdvanced(nowUs); }
  void WaitForInput() override { pacer_.WaitForInput(); }
  void QuietUntil(std::uint64_t momentUs) override { pacer_.QuietUntil(momentUs); }

 private:
  Pacer& pacer_;
};

PacerSettings Window() {
  return {};  // the defaults are the window's
}

PacerSettings Page() {
  return {.RunAheadUs = 2000, .WaitDownToUs = 2000, .InputEndsWait = false, .MaxCatchUpPolls = 64};
}

class PacerTest : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::ResetPlatform(); }
  void TearDown() override { testsupport::ResetPlatform(); }

  // A pacer started at program time 0 and installed behind the program clock.
  Pacer& Start(const PacerSettings& settings) {
    pacer_.emplace(host_, settings);
    host_.pacer = &*pacer_;
    backend_.emplace(*pacer_);
    platform::InstallBackend(&*backend_);
    pacer_->Start();
    return *pacer_;
  }
  std::int64_t Ahead() const { return pacer_->Ahead(platform::NowUs(), host_.wall); }
  // Event-loop turns, each quiet until `quietUntilUs` while no key is there, until a key
  // comes or `turns` have run. The program time of the turn that saw the key (0: none).
  std::uint64_t RunTurns(int turns, std::uint64_t quietUntilUs) {
    for (int i = 0; i < turns && !host_.stopping; ++i) {
      platform::Pace(platform::PaceKind::EventTurn);
      if (platform::KeyPressed()) return platform::NowUs();
      platform::QuietUntil(quietUntilUs);
    }
    return 0;
  }

  FakeHost host_;
  std::optional<Pacer> pacer_;
  std::optional<PacedBackend> backend_;
};

TEST_F(PacerTest, InputComesInOnlyAtTheFirstAdvanceToEachMoment) {
  Pacer& pacer = Start(Window());
  pacer.ClockAdvanced(1000);
  pacer.ClockAdvanced(1000);  // the same moment again: no new moment, no service
  {
    const Pacer::Away away(pacer);
    pacer.Take([] { platform::PushKeyCode('a'); });
    pacer.ClockAdvanced(1000);
    EXPECT_FALSE(platform::KeyPressed());  // held while the back-end is away
  }
  pacer.ClockAdvanced(1000);
  EXPECT_FALSE(platform::KeyPressed());  // ... until the next moment
  pacer.ClockAdvanced(2000);
  EXPECT_TRUE(platform::KeyPressed());
  EXPECT_EQ(host_.moments, (std::vector<std::uint64_t>{1000, 2000}));
  EXPECT_EQ(host_.services, 2);
  pacer.Take([] { platform::PushKeyCode('b'); });  // not away: at once
  EXPECT_EQ(platform::ReadKey(), 'a');
  EXPECT_EQ(platform::ReadKey(), 'b');
}

TEST_F(PacerTest, TheProgramWaitsOnlyWhenFarEnoughAhead) {
  struct Case {
    const char* Name;
    PacerSettings Settings;
    std::int64_t SliceUs;
    bool InputInSleep;
    std::uint64_t ProgramUs;  // the program's time when the wall clock has not moved
    std::vector<std::int64_t> Sleeps;
    double Speed = 1;  // program time against the wall clock's
  };
  const Case cases[] = {
      {"window, within the run-ahead", Window(), 50000, false, 20000, {}},
      {"window, past it: down to the wall", Window(), 50000, false, 30000, {30000}},
      {"window, in slices", Window(), 12000, false, 30000, {12000, 12000, 6000}},
      {"window, input ends it within the run-ahead", Window(), 12000, true, 30000, {12000}},
      {"window, input in a long delay",
       Window(),
       12000,
       true,
       80000,
       {12000, 12000, 12000, 12000, 12000}},
      {"page, within the run-ahead", Page(), 10000, false, 2000, {}},
      {"page, until 2 ms ahead at most", Page(), 10000, false, 25000, {10000, 10000, 5000}},
      {"page, input does not end it", Page(), 10000, true, 25000, {10000, 10000, 5000}},
      {"window at 2x: half the program time on the wall",
       Window(),
       50000,
       false,
       60000,
       {30000},
       2},
      {"window at 16x, within the run-ahead", Window(), 50000, false, 320000, {}, 16},
      {"window at 1/2x: twice the program time", Window(), 50000, false, 15000, {30000}, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    testsupport::ResetPlatform();
    host_ = FakeHost{};
    host_.sliceUs = c.SliceUs;
    host_.inputInSleep = c.InputInSleep;
    Pacer& pacer = Start(c.Settings);
    pacer.SetSpeed(c.Speed);
    pacer.ClockAdvanced(c.ProgramUs);
    EXPECT_EQ(host_.sleeps, c.Sleeps);
    EXPECT_LE(pacer.Ahead(c.ProgramUs, host_.wall),
              c.InputInSleep && c.Settings.InputEndsWait
                  ? c.Settings.RunAheadUs
                  : std::max(c.Settings.WaitDownToUs, c.Settings.RunAheadUs));
  }
}

TEST_F(PacerTest, AStallIsCaughtUpAndALongLagGivenUp) {
  Pacer& pacer = Start(Window());
  ASSERT_EQ(host_.mapped.size(), 1u);
  // A stall shorter than the longest lag: the program is behind and catches up, at once,
  // while it waits for a key.
  host_.wall += 60000;
  platform::Delay(1);
  EXPECT_EQ(Ahead(), -59000);
  EXPECT_TRUE(host_.sleeps.empty());
  EXPECT_EQ(host_.mapped.size(), 1u);
  pacer.WaitForInput();
  EXPECT_GE(Ahead(), -static_cast<std::int64_t>(platform::PollUs));
  EXPECT_LT(Ahead(), static_cast<std::int64_t>(platform::PollUs));
  EXPECT_EQ(host_.inputSleeps, 1);

  // A lag beyond it: the time lost is given up, the clock mapped anew.
  host_.wall += 2'000'000;
  platform::Delay(1);
  EXPECT_EQ(Ahead(), -pacer.Settings().MaxLagUs);
  ASSERT_EQ(host_.mapped.size(), 2u);
  EXPECT_EQ(host_.mapped[1],
            static_cast<std::int64_t>(platform::NowUs()) - host_.wall + pacer.Settings().MaxLagUs);
}

TEST_F(PacerTest, AWaitForAKeyCatchesUpInBoundedStepsAndEndsWithTheKey) {
  struct Case {
    const char* Name;
    PacerSettings Settings;
    std::uint64_t KeyAtUs;  // 0: none
    std::uint64_t ProgramUsAfter;
    int InputSleeps;
  };
  const auto polls = [](int n) { return static_cast<std::uint64_t>(n) * platform::PollUs; };
  const Case cases[] = {
      {"window: caught up, then asleep", Window(), 0, polls(150), 1},
      {"page: 64 polls, then asleep", Page(), 0, polls(64), 1},
      {"a key ends the wait at its moment", Window(), polls(10), polls(10), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    testsupport::ResetPlatform();
    host_ = FakeHost{};
    host_.keyAtUs = c.KeyAtUs;
    Pacer& pacer = Start(c.Settings);
    host_.wall += 50000;  // the program is 50 ms behind
    platform::ActiveBackend().WaitForInput();
    EXPECT_EQ(platform::NowUs(), c.ProgramUsAfter);
    EXPECT_EQ(host_.inputSleeps, c.InputSleeps);
    EXPECT_EQ(platform::KeyPressed(), c.KeyAtUs != 0);
    (void)pacer;
  }
}

TEST_F(PacerTest, AQuietProgramRestsUntilItsMomentOrInputAndThenKeepsTime) {
  constexpr std::uint64_t Turn = platform::EventTurnUs;
  constexpr std::uint64_t Hint = 500 * Turn;  // a hint's moment, from program time 0
  constexpr std::int64_t Wall0 = 1'000'000;   // the fake wall clock's start
  struct Case {
    const char* Name;
    std::uint64_t QuietUntil;
    std::int64_t InputAfterUs;  // on the wall clock from the start; -1: none
    bool Held;                  // the input was held by the pacer, not left in a queue
    std::vector<std::int64_t> Rests;
    std::uint64_t KeySeenAt;  // 0: no key
    std::int64_t AheadAfter;
  };
  const Case cases[] = {
      // Nothing counted meanwhile: the slept time is given up, the key comes in at once.
      {"quiet for good, a key after 5 s",
       platform::QuietForever,
       5'000'000,
       false,
       {platform::PacerHost::NoWallTime},
       2 * Turn,
       0},
      // The turns up to the hint run when the rest ends, and the hint is on time.
      {"quiet until the hint, no input", Hint, -1, false, {Wall0 + Hint}, 0, 0},
      // The turns up to the moment the key came run first: the key is seen there.
      {"quiet until the hint, a key at 0.3 s", Hint, 300'000, false, {Wall0 + Hint}, 300'000, 0},
      {"the same key held while away", Hint, 300'000, true, {Wall0 + Hint}, 300'000, 0},
      // A key before the program's own time comes in at once.
      {"a key while still ahead", Hint, 1000, false, {Wall0 + Hint}, 2 * Turn, 2000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    testsupport::ResetPlatform();
    host_ = FakeHost{};
    host_.inputAtWall = c.InputAfterUs < 0 ? -1 : Wall0 + c.InputAfterUs;
    host_.heldDuringRest = c.Held;
    host_.declineRests = false;
    host_.wall = Wall0;
    Start(Window());
    const std::uint64_t seen =
        RunTurns(c.QuietUntil == platform::QuietForever ? 10 : 501, c.QuietUntil);
    EXPECT_EQ(host_.rests, c.Rests);
    EXPECT_EQ(seen, c.KeySeenAt);
    EXPECT_TRUE(host_.sleeps.empty());
    if (c.KeySeenAt == 0) {
      // The turn at the hint's moment is the first one serviced after the rest.
      ASSERT_GE(host_.serviced.size(), 3u);
      EXPECT_EQ(host_.serviced[1], 2 * Turn);
      EXPECT_EQ(host_.serviced[2], Hint);
      EXPECT_EQ(pacer_->Ahead(Hint, host_.wall), c.AheadAfter);
    } else {
      EXPECT_EQ(host_.serviced.back(), c.KeySeenAt);
      EXPECT_EQ(Ahead(), c.AheadAfter);
      EXPECT_EQ(host_.inputsHeld, c.Held ? 1 : 0);
    }
  }
}

TEST_F(PacerTest, NoRestWhileInputMayBeUnseenOrTheHostDeclines) {
  host_.declineRests = false;
  Pacer& pacer = Start(Window());
  platform::MouseReset();
  // Input during the turn may have come after the program looked: its word does not hold.
  platform::Pace(platform::PaceKind::EventTurn);
  pacer.Take([] { platform::MouseMoveTo(5, 5); });
  platform::QuietUntil(platform::QuietForever);
  platform::Pace(platform::PaceKind::EventTurn);
  EXPECT_TRUE(host_.rests.empty());
  // The word holds for one advance only.
  platform::QuietUntil(1'000'000);
  platform::Delay(1);
  ASSERT_EQ(host_.rests.size(), 1u);
  platform::Delay(1);
  EXPECT_EQ(host_.rests.size(), 1u);
  // Pointer events still waiting behind an unread press: the program goes on.
  pacer.TakePointer([&] { pacer.Press(1); });
  pacer.TakePointer([] { platform::MouseMoveTo(9, 9); });
  platform::QuietUntil(platform::QuietForever);  // the program had not looked yet
  platform::QuietUntil(platform::QuietForever);
  platform::Delay(1);
  EXPECT_EQ(host_.rests.size(), 1u);
  EXPECT_EQ(pacer.PointerEventsWaiting(), 1u);

  // A host that declines: the program is paced as without a word from it.
  testsupport::ResetPlatform();
  host_ = FakeHost{};
  host_.declineRests = true;
  Start(Window());
  platform::Pace(platform::PaceKind::EventTurn);
  platform::QuietUntil(platform::QuietForever);
  platform::Delay(30);
  EXPECT_EQ(host_.rests.size(), 1u);
  EXPECT_EQ(host_.sleeps, (std::vector<std::int64_t>{30000 + platform::EventTurnUs}));
}

TEST_F(PacerTest, AWaitForAKeyRestsAndTheKeyComesAtTheNextPoll) {
  host_.declineRests = false;
  Pacer& pacer = Start(Window());
  pacer.Take([] { platform::MouseMoveTo(3, 3); });  // input the program did not wait for
  platform::Delay(10);
  host_.wall += 10000;
  host_.inputAtWall = host_.wall + 2'000'000;
  platform::ActiveBackend().WaitForInput();
  EXPECT_EQ(host_.rests, (std::vector<std::int64_t>{platform::PacerHost::NoWallTime}));
  EXPECT_TRUE(platform::KeyPressed());
  EXPECT_EQ(platform::NowUs(), 10000u + platform::PollUs);  // the wait's time given up
  EXPECT_EQ(host_.serviced.back(), platform::NowUs());
  EXPECT_EQ(host_.inputSleeps, 0);
}

TEST_F(PacerTest, ARestartedClockIsMappedAnewAndAnUnpacedOneNeverWaits) {
  // Started at program time 0 or later, the clock started again is a new start.
  for (const unsigned startMs : {0u, 500u}) {
    SCOPED_TRACE(startMs);
    testsupport::ResetPlatform();
    host_ = FakeHost{};
    platform::Delay(startMs);
    Start(Window());
    platform::Delay(700);
    host_.wall += 300000;
    platform::ResetClock();
    platform::Delay(1);
    EXPECT_EQ(host_.restarts, 1);
    EXPECT_EQ(Ahead(), 0);
  }

  testsupport::ResetPlatform();
  host_ = FakeHost{};
  PacerSettings unpaced = Window();
  unpaced.Paced = false;
  Start(unpaced);
  platform::Delay(10000);  // far ahead of the wall clock
  platform::ActiveBackend().WaitForInput();
  EXPECT_TRUE(host_.sleeps.empty());
  EXPECT_EQ(host_.inputSleeps, 0);
  EXPECT_EQ(platform::NowUs(), 10'000'000u + platform::PollUs);
}

TEST_F(PacerTest, FocusLostLetsTheButtonsGoAndForgetsWhatWaits) {
  Pacer& pacer = Start(Window());
  platform::MouseReset();
  pacer.TakePointer([&] { pacer.Press(1); });
  EXPECT_EQ(platform::MouseState().Buttons, 1);
  // The program has not read the press: a move and the release wait behind it.
  pacer.TakePointer([] { platform::MouseMoveTo(10, 10); });
  pacer.TakePointer([&] { pacer.Release(1); });
  EXPECT_EQ(pacer.PointerEventsWaiting(), 2u);
  pacer.FocusLost();
  EXPECT_EQ(pacer.PointerEventsWaiting(), 0u);
  EXPECT_EQ(platform::MouseState().Buttons, 0);
  EXPECT_EQ(pacer.Buttons(), 0);
  EXPECT_EQ(platform::MouseState().X, platform::ScreenWidth / 2);  // the move was dropped
  // Back in focus, a press is a press again.
  pacer.TakePointer([&] { pacer.Press(2); });
  EXPECT_EQ(platform::MouseState().Buttons, 2);
}

TEST_F(PacerTest, APictureWaitsForThePointerAtMostItsLongestWait) {
  Pacer& pacer = Start(Window());
  platform::MouseReset();
  platform::MouseShow();
  EXPECT_TRUE(pacer.MayPresent(0, true));  // the pointer is there
  platform::MouseHide();
  EXPECT_TRUE(pacer.MayPresent(0, false));  // it was not in the last picture either
  EXPECT_EQ(pacer.HeldUntil(), -1);
  EXPECT_FALSE(pacer.MayPresent(1000, true));  // away for a draw
  EXPECT_EQ(pacer.HeldUntil(), 1000 + pacer.Settings().MaxPointerWaitUs);
  EXPECT_FALSE(pacer.MayPresent(1000 + pacer.Settings().MaxPointerWaitUs - 1, true));
  EXPECT_TRUE(pacer.MayPresent(1000 + pacer.Settings().MaxPointerWaitUs, true));  // stays away
  pacer.PresentSettled();
  EXPECT_EQ(pacer.HeldUntil(), -1);
}

TEST_F(PacerTest, TheSeedIsTakenOnceOrFixed) {
  Pacer& pacer = Start(Window());
  const std::uint32_t seed = pacer.Seed();
  EXPECT_EQ(seed, 0x12345678u ^ 0x9abcdef0u);
  host_.epoch += 1;
  EXPECT_EQ(pacer.Seed(), seed);
  pacer.FixSeed(7);
  EXPECT_EQ(pacer.Seed(), 7u);
}

}  // namespace
