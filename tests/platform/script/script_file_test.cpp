// Script files travel as bug reports: only a regular file of a sane size is read, at once,
// and anything else is one line on stderr. A recording cut short replays its whole lines,
// one of another version replays with a warning.
#include "platform/script/script_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/clock.h"
#include "platform/headless/scripted_run.h"
#include "platform/input.h"
#include "platform/script/input_recorder.h"
#include "platform/script/recording_title.h"
#include "support/platform_reset.h"
#include "support/work_dir.h"

namespace {

using platform::LoadScriptFile;

TEST(ScriptFileTest, OnlyARegularFileOfASaneSizeIsRead) {
  testsupport::ScopedWorkDir dir;
  testsupport::WriteFileBytes("good.script", {'w', 'a', 'i', 't', ' ', '5', '\n'});
  ASSERT_EQ(::mkfifo("pipe.script", 0600), 0);  // nobody writes it: a read would wait forever
  std::filesystem::create_directory("folder.script");
  testsupport::WriteFileBytes("huge.script", {});
  ASSERT_EQ(::truncate("huge.script", static_cast<off_t>(platform::ScriptByteLimit + 1)), 0);

  const auto good = LoadScriptFile("vortel-replay", "good.script", "vortel test");
  ASSERT_TRUE(good.has_value());
  EXPECT_EQ(good->EndUs, 5000u);

  const struct {
    const char* File;
    const char* Reason;
  } refused[] = {{"pipe.script", "not a regular file"},
                 {"folder.script", "not a regular file"},
                 {"huge.script", "file too large"},
                 {"missing.script", "file not found"}};
  for (const auto& c : refused) {
    SCOPED_TRACE(c.File);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(LoadScriptFile("vortel-replay", c.File, "vortel test").has_value());
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, std::string("vortel-replay: cannot read '") + c.File + "': " + c.Reason + "\n");
  }
}

// What a program sees of a replay of `script`: each key and pointer change at its moment.
std::string Replayed(const platform::InputScript& script) {
  std::ostringstream seen;
  platform::MouseDriverState last{};
  platform::RunScripted(script, [&]() -> int {
    platform::MouseReset();
    for (;;) {
      platform::Delay(1);
      while (platform::KeyPressed())
        seen << platform::NowUs() << " key " << platform::ReadKey() << "\n";
      const platform::MouseDriverState now = platform::MouseState();
      if (now.X != last.X || now.Y != last.Y || now.Buttons != last.Buttons) {
        seen << platform::NowUs() << " pointer " << now.X << " " << now.Y << " " << now.Buttons
             << "\n";
        last = now;
      }
    }
  });
  return seen.str();
}

std::string Loaded(const platform::InputScript& script) {
  std::ostringstream text;
  text << "seed " << script.Seed << " table " << script.HasTable << " "
       << script.Table.value_or("none").size() << " end " << script.EndUs << "\n";
  for (const platform::ScriptAction& a : script.Actions)
    text << a.What << " " << a.AtUs << " " << a.A << " " << a.B << "\n";
  return text.str();
}

// A recording cut at any byte (a crash of the copy, a truncated attachment) replays as its
// whole lines, never as the half of its last one, which may read as something else (the
// "wait 1" of "wait 1500"); one line says it was cut.
TEST(ScriptFileTest, ARecordingCutAtAnyByteReplaysItsWholeLines) {
  testsupport::ScopedWorkDir dir;
  testsupport::ResetPlatform();
  const std::string title = "# " + platform::RecordingTitle("vortel 1.2.0");
  {
    std::string error;
    auto recorder = platform::InputRecorder::Create(
        "whole.rec", platform::RecordingTitle("vortel 1.2.0"), error);
    ASSERT_NE(recorder, nullptr) << error;
    recorder->Begin(4242, std::string(20, '\x07'));
    platform::AddInputListener(recorder.get());
    platform::MouseReset();
    platform::Delay(1500);
    platform::PushKeyCode(13);
    platform::Delay(9000);
    platform::MouseMoveTo(123, 45);
    platform::MouseSetButtons(1);
    platform::Delay(40);
    platform::MouseSetButtons(0);
    platform::Delay(12345);
    platform::PushExtendedKey(platform::Scan::F1);
    platform::PushKeyCode(200);
    recorder->End();
  }
  testsupport::ResetPlatform();
  const std::string whole = testsupport::ReadFileText("whole.rec");
  ASSERT_EQ(whole.substr(0, title.size() + 1), title + "\n");

  for (std::size_t cut = 0; cut <= whole.size(); ++cut) {
    SCOPED_TRACE("cut after " + std::to_string(cut) + " bytes");
    const std::string text = whole.substr(0, cut);
    std::ofstream("cut.rec", std::ios::binary | std::ios::trunc) << text;
    const std::string lines = whole.substr(0, text.rfind('\n') + 1);  // the whole lines
    // Until its first line is there it is no recording: a comment, and nothing to do.
    const bool inLine = cut >= title.size() && lines.size() != cut;

    ::testing::internal::CaptureStderr();
    const auto script = LoadScriptFile("vortel-replay", "cut.rec", "vortel 1.2.0");
    const std::string said = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(script.has_value()) << said;
    EXPECT_EQ(said, inLine ? "vortel-replay: 'cut.rec' was cut off inside its last line, which "
                             "is left out\n"
                           : "");
    EXPECT_EQ(script->CutShort, inLine);
    const platform::InputScript want = platform::ParseScript(lines);
    EXPECT_EQ(Loaded(*script), Loaded(want));
    if (cut + 120 >= whole.size()) {  // its last lines, replayed
      EXPECT_EQ(Replayed(*script), Replayed(want));
    }
  }
}

// A hand-written script has no first line of the recorder's: its last line counts without
// a line end. A recording of another version replays, with one line that says so.
TEST(ScriptFileTest, ScriptsKeepTheirLastLineAndOtherVersionsAreNamed) {
  testsupport::ScopedWorkDir dir;
  const std::string other = "# " + platform::RecordingTitle("vortel 1.1.0") + "\n";
  struct Case {
    const char* Name;
    std::string Text;
    std::size_t Actions;
    const char* Said;
  };
  const Case cases[] = {
      {"a script without its last line end", "wait 5\nkey a", 1, ""},
      {"a script with a comment first", "# my bug\nwait 5\nkey a", 1, ""},
      {"a recording of this version", "# " + platform::RecordingTitle("vortel 1.2.0") + "\nkey a\n",
       1, ""},
      {"a recording of another version", other + "key a\n", 1,
       "vortel: 'x.rec' was recorded by vortel 1.1.0, not vortel 1.2.0; it may replay "
       "differently\n"},
      {"another version, cut", other + "key a\nkey b", 1,
       "vortel: 'x.rec' was cut off inside its last line, which is left out\n"
       "vortel: 'x.rec' was recorded by vortel 1.1.0, not vortel 1.2.0; it may replay "
       "differently\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::ofstream("x.rec", std::ios::binary | std::ios::trunc) << c.Text;
    ::testing::internal::CaptureStderr();
    const auto script = LoadScriptFile("vortel", "x.rec", "vortel 1.2.0");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.Said);
    ASSERT_TRUE(script.has_value());
    EXPECT_EQ(script->Actions.size(), c.Actions);
  }
}

// Every recording the recorder writes is one the readers take: with the limit they read,
// the recorder's last byte is within it.
TEST(ScriptFileTest, ARecordingAtTheReadersLimitIsRead) {
  testsupport::ScopedWorkDir dir;
  testsupport::ResetPlatform();
  std::string error;
  auto recorder =
      platform::InputRecorder::Create("full.rec", platform::RecordingTitle("vortel 1.2.0"), error);
  ASSERT_NE(recorder, nullptr) << error;
  bool cut = false;
  recorder->Limit(platform::ScriptByteLimit, [&] { cut = true; });
  recorder->Begin(1, std::string(platform::ScriptTableLimit, 'x'));
  platform::AddInputListener(recorder.get());
  ::testing::internal::CaptureStderr();
  for (int i = 0; !cut && i < 2'000'000; ++i) {
    platform::Delay(16);
    platform::MouseMoveTo(i % 640, i % 480);
  }
  ::testing::internal::GetCapturedStderr();
  recorder.reset();
  ASSERT_TRUE(cut);
  const std::string text = testsupport::ReadFileText("full.rec");
  EXPECT_LE(text.size(), platform::ScriptByteLimit);
  EXPECT_GT(text.size() + 100, platform::ScriptByteLimit) << "cut long before its limit";
  ::testing::internal::CaptureStderr();
  const auto script = LoadScriptFile("vortel-replay", "full.rec", "vortel 1.2.0");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  ASSERT_TRUE(script.has_value());
  EXPECT_GT(script->Actions.size(), 500'000u);
  testsupport::ResetPlatform();
}

}  // namespace
