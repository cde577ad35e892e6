// The speaker: tones logged with their stamps and lengths, and each change handed to the
// back-end.
#include "platform/speaker.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/clock.h"
#include "support/platform_reset.h"

namespace {

// Keeps the reported changes as (time, frequency) pairs in arrival order; clock and input calls do
// nothing here.
class SpeakerBackend : public platform::Backend {
 public:
  void ClockAdvanced(std::uint64_t) override {}
  void WaitForInput() override {}
  void SpeakerChanged(std::uint64_t atUs, unsigned hz) override { Changes.emplace_back(atUs, hz); }
  std::vector<std::pair<std::uint64_t, unsigned>> Changes;
};

class SpeakerTest : public ::testing::Test {
 protected:
  // The reset has to come first, because it removes the installed back-end and would take this one
  // away again.
  void SetUp() override {
    testsupport::ResetPlatform();
    platform::InstallBackend(&backend_);
  }
  // Uninstalls backend_ before the fixture that owns it is destroyed.
  void TearDown() override { testsupport::ResetPlatform(); }

  // Turns the log into plain number lists {start, length, Hz}, which EXPECT_EQ can compare and
  // print directly.
  static std::vector<std::vector<std::uint64_t>> Logged() {
    std::vector<std::vector<std::uint64_t>> log;
    for (const platform::Tone& tone : platform::ToneLog()) {
      log.push_back({tone.StartUs, tone.LengthUs, tone.Hz});
    }
    return log;
  }

  SpeakerBackend backend_;
};

TEST_F(SpeakerTest, TonesAreLoggedWithTheirLengths) {
  platform::Delay(10);
  platform::Sound(440);
  platform::Delay(5);
  platform::Sound(880);  // ends the first tone
  platform::Delay(20);
  platform::NoSound();
  platform::NoSound();  // already silent: no change
  platform::Delay(1);
  platform::Sound(1000);
  platform::Delay(3);
  // A sounding tone is logged with its length so far.
  using Tones = std::vector<std::vector<std::uint64_t>>;
  // The stamps are the summed delays: 10 ms, then 10 + 5 = 15 ms, then 15 + 20 + 1 = 36 ms.
  EXPECT_EQ(Logged(), (Tones{{10'000, 5'000, 440}, {15'000, 20'000, 880}, {36'000, 3'000, 1000}}));
  platform::Sound(0);  // silence
  // Silence ends the tone but adds no entry with frequency 0.
  EXPECT_EQ(Logged().back(), (std::vector<std::uint64_t>{36'000, 3'000, 1000}));
  // Moving from 440 to 880 is one change with no zero between, and the repeated NoSound at 35'000
  // adds none.
  EXPECT_EQ(backend_.Changes,
            (std::vector<std::pair<std::uint64_t, unsigned>>{
                {10'000, 440}, {15'000, 880}, {35'000, 0}, {36'000, 1000}, {39'000, 0}}));

  platform::ClearToneLog();
  EXPECT_TRUE(platform::ToneLog().empty());
}

// The log after a clear holds only time since the clear: a tone sounding through it counts
// from the clear, and one started again after it from its new start.
TEST_F(SpeakerTest, AClearLogsTheSoundingToneFromThenOn) {
  using Tones = std::vector<std::vector<std::uint64_t>>;
  platform::Delay(10);
  platform::Sound(440);
  platform::Delay(5);
  platform::ClearToneLog();
  platform::Delay(2);
  EXPECT_EQ(Logged(), (Tones{{15'000, 2'000, 440}}));
  platform::Sound(440);  // started again
  platform::Delay(3);
  platform::NoSound();
  EXPECT_EQ(Logged(), (Tones{{15'000, 2'000, 440}, {17'000, 3'000, 440}}));

  platform::ClearToneLog();
  platform::Delay(1);
  platform::Sound(880);
  platform::Delay(4);
  EXPECT_EQ(Logged(), (Tones{{21'000, 4'000, 880}}));
  // The back-end heard every change once, whatever the log kept.
  EXPECT_EQ(backend_.Changes, (std::vector<std::pair<std::uint64_t, unsigned>>{
                                  {10'000, 440}, {17'000, 440}, {20'000, 0}, {21'000, 880}}));
}

}  // namespace

namespace {

TEST(SpeakerLogTest, KeepsOnlyTheLatestTones) {
  testsupport::ResetPlatform();
  const unsigned total = static_cast<unsigned>(platform::ToneLogLimit) + 10;
  // The frequency doubles as a sequence number, so with ten tones too many 1 to 10 drop out and 11
  // is the oldest left.
  for (unsigned i = 1; i <= total; ++i) {
    platform::Sound(i);
    platform::NoSound();
  }
  const std::vector<platform::Tone> log = platform::ToneLog();
  ASSERT_EQ(log.size(), platform::ToneLogLimit);
  EXPECT_EQ(log.front().Hz, 11u);
  EXPECT_EQ(log.back().Hz, total);
  testsupport::ResetPlatform();
}

}  // namespace
