// The viewer's controls without a back-end: where each command sends the replay (a turn, a
// moment, the end, the start again), when the host holds, runs unpaced or starts again,
// the speeds and the position text.
#include "platform/script/replay_viewer.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/script/input_script.h"

namespace {

using platform::ReplayViewer;

const platform::InputScript Script = platform::ParseScript(
    "seed 9\nwait 1000\ncheck 1 00000001\nwait 1000\ncheck 2 00000002\nwait 1000\n"
    "check 3 00000003\nwait 2000\n");

// The replay plays to `us`, its turns completing on the way as recorded.
void PlayTo(ReplayViewer& viewer, std::uint64_t us) {
  for (std::uint64_t at = viewer.NowUs() + 1000; at <= us; at += 1000) {
    viewer.ClockAdvanced(at);
    if (at <= 3000)
      viewer.TurnCompleted(static_cast<std::uint32_t>(at / 1000),
                           static_cast<std::uint32_t>(at / 1000));
  }
}

TEST(ReplayViewerTest, StepsLandJustAfterTheirTurnsAndGoingBackStartsAgain) {
  ReplayViewer viewer(Script);
  EXPECT_FALSE(viewer.Holding());
  EXPECT_EQ(viewer.Turns(), 3u);
  PlayTo(viewer, 1500);
  viewer.TogglePause();
  EXPECT_TRUE(viewer.Holding());
  EXPECT_EQ(viewer.Position(), "move 1 of 3, 0:00 of 0:05, 1x, paused");

  viewer.StepForward();  // on to just after turn 2, unpaced
  EXPECT_TRUE(viewer.Fast());
  EXPECT_FALSE(viewer.Holding());
  PlayTo(viewer, 2000);
  EXPECT_FALSE(viewer.Fast());
  EXPECT_TRUE(viewer.Holding());
  EXPECT_EQ(viewer.Turn(), 2u);

  viewer.StepBack();  // just after turn 2: back to turn 1, from the start
  EXPECT_TRUE(viewer.StartAgain());
  EXPECT_FALSE(viewer.Holding());
  viewer.Restarted();
  EXPECT_EQ(viewer.Turn(), 0u);
  EXPECT_TRUE(viewer.Fast());
  PlayTo(viewer, 1000);
  EXPECT_TRUE(viewer.Holding());
  EXPECT_EQ(viewer.Turn(), 1u);

  viewer.StepBack();  // before turn 1 there is only the start, paused there
  viewer.Restarted();
  EXPECT_TRUE(viewer.Holding());
  EXPECT_EQ(viewer.Turn(), 0u);
}

TEST(ReplayViewerTest, SeeksTheEndTheStartAndTheSpeeds) {
  ReplayViewer viewer(Script);
  PlayTo(viewer, 2500);
  viewer.SeekTo(4000);  // ahead: on, unpaced, playing after
  EXPECT_FALSE(viewer.StartAgain());
  PlayTo(viewer, 4000);
  EXPECT_FALSE(viewer.Fast());
  EXPECT_FALSE(viewer.Holding());
  viewer.TogglePause();
  viewer.SeekTo(1500);  // back: from the start, paused after as before
  EXPECT_TRUE(viewer.StartAgain());
  viewer.Restarted();
  PlayTo(viewer, 2000);
  EXPECT_TRUE(viewer.Holding());
  EXPECT_EQ(viewer.NowUs(), 2000u);

  viewer.ToEnd();
  EXPECT_TRUE(viewer.Fast());
  viewer.Ended();
  EXPECT_TRUE(viewer.AtEnd());
  EXPECT_FALSE(viewer.Fast());
  viewer.ToStart();  // playing from the beginning
  EXPECT_TRUE(viewer.StartAgain());
  viewer.Restarted();
  EXPECT_FALSE(viewer.AtEnd());
  EXPECT_FALSE(viewer.Holding());

  for (int i = 0; i < 10; ++i) viewer.Faster();
  EXPECT_EQ(viewer.Speed(), 16);
  for (int i = 0; i < 10; ++i) viewer.Slower();
  EXPECT_EQ(viewer.Speed(), 0.5);
  EXPECT_EQ(viewer.Position(), "move 0 of 3, 0:00 of 0:05, 1/2x");
  EXPECT_EQ(platform::ClockText(3'725'000'000), "1:02:05");
}

}  // namespace
