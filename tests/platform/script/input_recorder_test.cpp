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
#include "support/small_file_system.h"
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

// Records ten keys a millisecond apart with `limit`; what the file holds afterwards.
struct LimitedRecording {
  std::string Text, Said;
  int Cuts = 0;
  bool Recording = true;
};
LimitedRecording RecordTenKeys(std::uint64_t limit) {
  testsupport::ResetPlatform();
  std::remove("session.rec");
  LimitedRecording result;
  std::string error;
  auto recorder = platform::InputRecorder::Create("session.rec", "vortel test", error);
  if (recorder == nullptr) return result;
  recorder->Limit(limit, [&] { ++result.Cuts; });
  platform::AddInputListener(recorder.get());
  ::testing::internal::CaptureStderr();
  for (int i = 0; i < 10; ++i) {
    platform::Delay(1);
    platform::PushKeyCode('a');
  }
  result.Said = ::testing::internal::GetCapturedStderr();
  result.Recording = recorder->Recording();
  recorder.reset();
  result.Text = testsupport::ReadFileText("session.rec");
  for (int i = 0; i < 10; ++i) EXPECT_EQ(platform::ReadKey(), 'a') << "the program lost a key";
  return result;
}

// The limit counts every byte of the file, its first line and the last one that says it
// was cut included: the file never grows past it, so a reader with that limit takes it.
TEST_F(InputRecorderTest, ALimitCutsTheRecordingWithALastLineWithinItAndTheProgramGoesOn) {
  const std::string title = "# vortel test\n", key = "wait 1\nkey a\n";
  auto cutLine = [](int limit) {
    return "# cut here: the recording reached its limit of " + std::to_string(limit) + " bytes\n";
  };
  struct Case {
    int Limit;
    int Kept;  // keys before the cut line; -1: no room even for that line
  };
  // Room is kept for the longest cut line (71 bytes, the one at 24 hours).
  const Case cases[] = {{60, -1}, {69, -1}, {70, 0},  {97, 0}, {98, 1},
                        {110, 1}, {111, 2}, {120, 2}, {214, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE("limit " + std::to_string(c.Limit));
    const LimitedRecording r = RecordTenKeys(c.Limit);
    std::string want = title;
    for (int i = 0; i < c.Kept; ++i) want += key;
    if (c.Kept >= 0) want += cutLine(c.Limit);
    EXPECT_EQ(r.Text, want);
    EXPECT_FALSE(r.Recording);
    EXPECT_EQ(r.Cuts, 1);
    EXPECT_EQ(std::count(r.Said.begin(), r.Said.end(), '\n'), 1) << r.Said;
    EXPECT_EQ(platform::ParseScript(r.Text).Actions.size(),
              static_cast<std::size_t>(std::max(c.Kept, 0)));
  }
  // Every limit on the way: within it, whole lines, and it replays.
  for (int limit = 14; limit <= 260; ++limit) {
    SCOPED_TRACE("limit " + std::to_string(limit));
    const LimitedRecording r = RecordTenKeys(limit);
    EXPECT_LE(r.Text.size(), static_cast<std::size_t>(limit));
    EXPECT_EQ(r.Text.back(), '\n');
    EXPECT_NO_THROW(platform::ParseScript(r.Text));
  }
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

// A disk that fills up takes part of a line: the file goes back to its last whole line,
// one line on stderr says the recording stopped, and the program goes on.
TEST_F(InputRecorderTest, AFullDiskEndsTheRecordingAtItsLastWholeLine) {
  const testsupport::SmallFileSystem disk(workDir_.Path() / "disk", 64 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << "no right to mount a small file system here";
  std::string error;
  auto recorder = platform::InputRecorder::Create("disk/session.rec", "vortel test", error);
  ASSERT_NE(recorder, nullptr) << error;
  // Lines of 218 bytes: the disk's 65536 bytes end in the middle of one.
  const std::string shot = std::string(200, 'x') + ".png";
  ::testing::internal::CaptureStderr();
  int shots = 0;
  for (; shots < 1000 && recorder->Recording(); ++shots) recorder->ShotSaved(shot);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(recorder->Recording());
  EXPECT_EQ(said, "vortel: recording to 'disk/session.rec' stopped: No space left on device\n");
  platform::AddInputListener(recorder.get());
  platform::PushKeyCode('a');
  EXPECT_EQ(platform::ReadKey(), 'a');
  recorder.reset();

  const std::string text = testsupport::ReadFileText("disk/session.rec");
  const std::size_t lines = (text.size() - 14) / 218;
  EXPECT_GT(lines, 250u);
  EXPECT_EQ(text.size(), 14 + 218 * lines) << "a half line was left";
  EXPECT_EQ(static_cast<int>(lines), shots - 1) << "every line but the last went in";
  EXPECT_EQ(platform::ParseScript(text).ShotFiles.size(), lines);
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
