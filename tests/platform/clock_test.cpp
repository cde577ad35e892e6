// The program clock: what delays, pacing and drawing cost, and which of them are wait
// points for the back-end.
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/backend.h"
#include "support/platform_reset.h"

namespace {

class RecordingBackend : public platform::Backend {
 public:
  void ClockAdvanced(std::uint64_t nowUs) override { Advances.push_back(nowUs); }
  void WaitPoint() override { ++WaitPoints; }
  void WaitForInput() override {}

  std::vector<std::uint64_t> Advances;
  int WaitPoints = 0;
};

class ClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ResetPlatform();
    platform::InstallBackend(&backend_);
  }
  void TearDown() override { testsupport::ResetPlatform(); }

  RecordingBackend backend_;
};

TEST_F(ClockTest, DelaysAndPacingAreWaitPoints) {
  platform::Delay(50);
  EXPECT_EQ(platform::NowUs(), 50'000u);
  EXPECT_EQ(platform::NowMs(), 50u);
  platform::Pace(platform::PaceKind::EventTurn);
  platform::Pace(platform::PaceKind::Poll);
  platform::Delay(0);
  const std::uint64_t end = 50'000 + platform::EventTurnUs + platform::PollUs;
  EXPECT_EQ(platform::NowUs(), end);
  EXPECT_EQ(platform::NowMs(), end / 1000);
  EXPECT_EQ(backend_.Advances,
            (std::vector<std::uint64_t>{50'000, 50'000 + platform::EventTurnUs, end, end}));
  EXPECT_EQ(backend_.WaitPoints, 4);
}

TEST_F(ClockTest, DrawingCostAddsUpToTheNanosecondWithoutWaiting) {
  // 20 us per operation and 1.5 us per pixel: three one-pixel operations are 64.5 us.
  for (int i = 0; i < 3; ++i) platform::ChargeDrawing(1);
  EXPECT_EQ(platform::NowUs(), 64u);
  platform::ChargeDrawing(1);  // the half microsecond left over is not lost
  EXPECT_EQ(platform::NowUs(), 86u);
  EXPECT_EQ(backend_.WaitPoints, 0);
  EXPECT_EQ(backend_.Advances.back(), 86u);

  platform::ChargeDrawing(640u * 480u);
  EXPECT_EQ(platform::NowUs(), 86u + 20u + 460'800u);

  platform::ResetClock();
  EXPECT_EQ(platform::NowUs(), 0u);
  platform::ChargeDrawing(1);  // the reset dropped the remainder as well
  EXPECT_EQ(platform::NowUs(), 21u);
}

}  // namespace
