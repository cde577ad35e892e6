// The input recorder: what the back-end hands to the keyboard buffer and the mouse driver
// becomes script lines on the program clock, and a failing disk stops only the recording.
#include "platform/script/input_recorder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/clock.h"
#include "platform/headless/headless_backend.h"
#include "platform/input.h"
#include "platform/play_modes.h"
#include "platform/script/input_script.h"
#include "support/platform_reset.h"
#include "support/work_dir.h"

namespace {

class InputRecorderTest : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::ResetPlatform(); }
  void TearDown() override { testsupport::ResetPlatform(); }
  testsupport::ScopedWorkDir workDir_;
};

TEST_F(InputRecorderTest, InputsBecomeLinesOnTheProgramClock) {
  std::string error;
  auto recorder = platform::InputRecorder::Create("session.rec", "vortel test", error);
  ASSERT_NE(recorder, nullptr) << error;
  recorder->Begin(77, std::string("\x01\xab", 2));
  platform::AddInputListener(recorder.get());
  platform::MouseReset();
  platform::MouseSetXRange(0, 100);

  platform::Delay(5);
  platform::PushKeyCode('a');
  platform::Pace(platform::PaceKind::Poll);
  platform::MouseMoveTo(300, 20);  // kept in the range
  platform::MouseMoveTo(100, 20);  // no change: no line
  platform::MouseSetButtons(1);
  platform::MouseSetButtons(3);
  platform::MouseSetButtons(3);
  platform::MouseSetButtons(0);
  platform::Delay(2);
  platform::PushExtendedKey(platform::Scan::F1);
  platform::PushKeyCode('#');
  platform::PushKeyCode(200);
  recorder->ShotSaved("x.png");
  recorder->End();
  EXPECT_TRUE(recorder->Recording());

  EXPECT_EQ(testsupport::ReadFileText("session.rec"),
            "# vortel test\n"
            "seed 77\n"
            "table 01ab\n"
            "wait 5\n"
            "key a\n"
            "wait 333us\n"
            "move 100 20\n"
            "down left\n"
            "down right\n"
            "up left\n"
            "up right\n"
            "wait 2\n"
            "key f1\n"
            "code 35\n"
            "code 200\n"
            "shot x.png pointer\n"
            "wait 1\n"
            "# the program ended\n");
  // Once it no longer listens nothing is written.
  platform::RemoveInputListener(recorder.get());
  platform::PushKeyCode('b');
  EXPECT_EQ(testsupport::ReadFileText("session.rec").find("key b"), std::string::npos);
}

TEST_F(InputRecorderTest, AStoppedSessionEndsWithItsTimeAndHowItEndedOnOneLine) {
  std::string error;
  auto recorder = platform::InputRecorder::Create("stopped.rec", "vortel test", error);
  ASSERT_NE(recorder, nullptr) << error;
  recorder->Begin(1, std::nullopt);
  platform::AddInputListener(recorder.get());
  platform::Delay(3);
  platform::PushKeyCode('a');
  platform::Delay(1500);
  // Not a second line, whatever the reason holds.
  recorder->Ended(platform::NowUs(), "runtime error 5 in 'x\ny'");
  platform::RemoveInputListener(recorder.get());

  EXPECT_EQ(testsupport::ReadFileText("stopped.rec"),
            "# vortel test\n"
            "seed 1\n"
            "table none\n"
            "wait 3\n"
            "key a\n"
            "wait 1500\n"
            "# ended: runtime error 5 in 'x?y'\n");
}

TEST_F(InputRecorderTest, PlayModesInForceAndTheirChangesAreRecordedAndReplayed) {
  using platform::PlayMode;
  std::string error;
  auto recorder = platform::InputRecorder::Create("modes.rec", "vortel test", error);
  ASSERT_NE(recorder, nullptr) << error;
  platform::SetPlayMode(PlayMode::ClickToMove, true);
  recorder->Begin(5, std::nullopt);
  platform::AddInputListener(recorder.get());
  platform::Delay(3);
  platform::SetPlayMode(PlayMode::Marks, true);
  platform::SetPlayMode(PlayMode::Marks, true);  // no change: no line
  platform::Delay(4);
  platform::SetPlayMode(PlayMode::ClickToMove, false);
  platform::RemoveInputListener(recorder.get());
  const std::string recording = testsupport::ReadFileText("modes.rec");
  EXPECT_EQ(recording,
            "# vortel test\n"
            "seed 5\n"
            "table none\n"
            "click-to-move on\n"
            "wait 3\n"
            "marks on\n"
            "wait 4\n"
            "click-to-move off\n");

  // Played back, each mode changes at its moment.
  testsupport::ResetPlatform();
  platform::HeadlessBackend backend(platform::ParseScript(recording));
  const auto modes = [] {
    return std::string(platform::PlayModeOn(PlayMode::Marks) ? "m" : "-") +
           (platform::PlayModeOn(PlayMode::Keyboard) ? "k" : "-") +
           (platform::PlayModeOn(PlayMode::ClickToMove) ? "c" : "-");
  };
  backend.ClockAdvanced(0);
  EXPECT_EQ(modes(), "--c");
  backend.ClockAdvanced(2999);
  EXPECT_EQ(modes(), "--c");
  backend.ClockAdvanced(3000);
  EXPECT_EQ(modes(), "m-c");
  backend.ClockAdvanced(7000);
  EXPECT_EQ(modes(), "m--");
}

TEST_F(InputRecorderTest, APauseLongerThanAWaitLineIsSeveralLinesAndReplays) {
  std::string error;
  auto recorder = platform::InputRecorder::Create("session.rec", "vortel test", error);
  ASSERT_NE(recorder, nullptr) << error;
  recorder->Begin(1, std::nullopt);
  platform::AddInputListener(recorder.get());
  platform::Delay(2 * 3'600'000 + 1);
  platform::PushKeyCode('a');
  const std::string text = testsupport::ReadFileText("session.rec");
  EXPECT_NE(text.find("wait 3600000\nwait 3600000\nwait 1\nkey a\n"), std::string::npos) << text;
  const platform::InputScript script = platform::ParseScript(text);
  ASSERT_EQ(script.Actions.size(), 1u);
  EXPECT_EQ(script.Actions[0].AtUs, (2 * 3'600'000ull + 1) * 1000);

  // Past a day, the longest a replay plays, the recording is cut and still replays.
  ::testing::internal::CaptureStderr();
  platform::Delay(23 * 3'600'000);
  platform::PushKeyCode('b');
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(recorder->Recording());
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  const std::string cut = testsupport::ReadFileText("session.rec");
  EXPECT_NE(cut.find("\n# cut here: the recording reached 24 hours"), std::string::npos) << cut;
  EXPECT_EQ(platform::ParseScript(cut).Actions.size(), 1u);
}

TEST_F(InputRecorderTest, ALimitCutsTheRecordingWithALastLineAndTheProgramGoesOn) {
  std::string error;
  auto recorder = platform::InputRecorder::Create("session.rec", "vortel test", error);
  ASSERT_NE(recorder, nullptr) << error;
  int cuts = 0;
  recorder->Limit(40, [&] { ++cuts; });
  platform::AddInputListener(recorder.get());
  ::testing::internal::CaptureStderr();
  for (int i = 0; i < 10; ++i) {
    platform::Delay(1);
    platform::PushKeyCode('a');
  }
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(recorder->Recording());
  EXPECT_EQ(cuts, 1);
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  // What was kept is whole lines within the limit, and replays.
  const std::string text = testsupport::ReadFileText("session.rec");
  EXPECT_EQ(text,
            "# vortel test\n"
            "wait 1\nkey a\nwait 1\nkey a\nwait 1\nkey a\n"
            "# cut here: the recording reached its limit of 40 bytes\n");
  EXPECT_EQ(platform::ParseScript(text).Actions.size(), 3u);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(platform::ReadKey(), 'a');
}

TEST_F(InputRecorderTest, AFileThatCannotBeMadeIsRefusedAtOnce) {
  // A FIFO nobody reads would hang the open; a device or a folder is no recording either.
  ASSERT_EQ(::mkfifo("pipe.rec", 0600), 0);
  ASSERT_EQ(::mkdir("folder.rec", 0700), 0);
  for (const char* name : {"no-such-folder/session.rec", "/dev/full", "pipe.rec", "folder.rec"}) {
    SCOPED_TRACE(name);
    std::string error;
    EXPECT_EQ(platform::InputRecorder::Create(name, "vortel test", error), nullptr);
    EXPECT_NE(error.find(name), std::string::npos) << error;
  }
}

TEST_F(InputRecorderTest, AFailedWriteStopsTheRecordingWithOneLine) {
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  platform::InputRecorder recorder(full, "/dev/full");
  platform::AddInputListener(&recorder);
  ::testing::internal::CaptureStderr();
  platform::PushKeyCode('a');
  platform::PushKeyCode('b');
  platform::MouseSetButtons(1);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(recorder.Recording());
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find("/dev/full"), std::string::npos) << said;
  // The program goes on with its input.
  EXPECT_EQ(platform::ReadKey(), 'a');
  EXPECT_EQ(platform::MouseState().Buttons, 1);
}

}  // namespace
