// The player's settings file: where it is, what is read from it (a damaged line is one
// line on stderr, the rest counts), how it is written (a new file renamed over the old,
// never half a file), and that the keeper writes only what the player changed.
#include "platform/player_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "support/platform_reset.h"
#include "support/work_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::PlayerSettings;
using platform::PlayMode;

// Sets an environment variable for one scope, or unsets it (nullopt).
class ScopedEnv {
 public:
  // The old value is copied into a string before the environment changes, because setenv or
  // unsetenv may invalidate the pointer that getenv returned. Only the pointer to the name is
  // kept, so the name must outlive the object; the string literals used here do.
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* was = std::getenv(name)) was_ = was;
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  // An empty was_ means the variable did not exist, which differs from an existing empty value, so
  // it is removed again instead of being set to "".
  ~ScopedEnv() {
    if (was_)
      setenv(name_, was_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> was_;
};

// The stream is a temporary, so it is flushed and closed at the end of the statement and a read
// that follows finds the whole text. Binary mode keeps bytes such as "\r\n" as given.
void Write(const std::string& name, const std::string& text) {
  fs::create_directories(fs::path(name).parent_path());
  std::ofstream(name, std::ios::binary) << text;
}

class PlayerSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::ResetPlatform(); }
  void TearDown() override { testsupport::ResetPlatform(); }
  // Must stay declared before file_: members are initialised in declaration order, and file_ is
  // built from this folder's path.
  testsupport::ScopedWorkDir workDir_;
  const std::string file_ = (workDir_.Path() / "config" / "vortel" / "settings").string();
};

TEST_F(PlayerSettingsTest, TheFileIsInTheConfigFolderOrUnderHome) {
  const std::string here = workDir_.Path().string();
  {
    ScopedEnv xdg("XDG_CONFIG_HOME", here + "/xdg");
    ScopedEnv home("HOME", here);
    EXPECT_EQ(platform::SettingsFileName(), here + "/xdg/vortel/settings");
  }
  // With the variable unset or holding a relative path, the name falls back to .config under HOME.
  for (const std::optional<std::string>& xdg :
       {std::optional<std::string>(), std::optional<std::string>("relative")}) {
    ScopedEnv config("XDG_CONFIG_HOME", xdg);
    ScopedEnv home("HOME", here);
    EXPECT_EQ(platform::SettingsFileName(), here + "/.config/vortel/settings");
  }
}

TEST_F(PlayerSettingsTest, ADamagedOrUnknownLineIsOneLineOnStderrAndTheRestCounts) {
  Write(file_,
        "# a comment\n"
        "marks on\n"
        "keyboard maybe\n"
        "\n"
        "colour blue\n"
        "click-to-move on\r\n"
        "window 1280\n"
        "window 100 100\n"
        "fill on extra\n"
        "fill on\n"
        "window 1024 768\n"
        "\xff\xfe\n");
  testing::internal::CaptureStderr();
  const PlayerSettings settings = platform::ReadSettings(file_);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(settings.On(PlayMode::Marks));
  EXPECT_FALSE(settings.On(PlayMode::Keyboard));
  EXPECT_TRUE(settings.On(PlayMode::ClickToMove));
  EXPECT_TRUE(settings.Fill);
  EXPECT_EQ(settings.WindowWidth, 1024);
  EXPECT_EQ(settings.WindowHeight, 768);
  // One line for each line left out, naming the file and the line.
  std::istringstream lines(said);
  std::string line;
  std::vector<std::string> starts;
  while (std::getline(lines, line)) starts.push_back(line.substr(0, line.find(" left out: ")));
  // If a message lacks " left out: ", find gives npos and substr keeps the whole line, so the
  // comparison with these starts fails.
  std::vector<std::string> expected;
  for (int number : {3, 5, 7, 8, 9, 12})
    expected.push_back("vortel: settings '" + file_ + "', line " + std::to_string(number));
  EXPECT_EQ(starts, expected) << said;
  EXPECT_NE(said.find("unknown setting 'colour'"), std::string::npos) << said;
  EXPECT_NE(said.find("unknown setting '?\?'"), std::string::npos) << said;
}

TEST_F(PlayerSettingsTest, NoFileIsTheDefaultsAndAFileOfAnotherKindIsOneLine) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(platform::ReadSettings(file_), PlayerSettings{});
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  fs::create_directories(file_);  // a folder where the file would be
  testing::internal::CaptureStderr();
  EXPECT_EQ(platform::ReadSettings(file_), PlayerSettings{});
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

TEST_F(PlayerSettingsTest, WrittenSettingsReadBackAndTheOldFileIsReplacedWhole) {
  PlayerSettings settings;
  settings.Set(PlayMode::Keyboard, true);
  settings.Fill = true;
  settings.WindowWidth = 1366;
  settings.WindowHeight = 700;
  ASSERT_TRUE(platform::WriteSettings(file_, settings));  // the folder is made
  EXPECT_EQ(platform::ReadSettings(file_), settings);
  // The modes that were never set are written too, as "off", so the file holds every setting and
  // not just the changed ones.
  EXPECT_EQ(testsupport::ReadFileText(file_),
            "# VORTEL's settings, kept when they are changed in the game's window\n"
            "marks off\nkeyboard on\nclick-to-move off\nfill on\nwindow 1366 700\n");

  // A write that fails leaves the old file as it was, and nothing beside it.
  const std::string before = testsupport::ReadFileText(file_);
  // The settings must now differ from the file, or a write that wrongly went through would leave
  // the same text and pass unnoticed.
  settings.Set(PlayMode::Marks, true);
  for (const auto op : {platform::testing::FileOp::Open, platform::testing::FileOp::Write,
                        platform::testing::FileOp::Rename}) {
    SCOPED_TRACE(platform::testing::FileOpName(op));
    platform::testing::FailNth(op, 1);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(platform::WriteSettings(file_, settings));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    platform::testing::ClearFaults();
    EXPECT_EQ(testsupport::ReadFileText(file_), before);
    // Counts the folder's entries: 1 is the settings file alone, and a temporary file left behind
    // would make it 2.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(fs::path(file_).parent_path()))
      ++files;
    EXPECT_EQ(files, 1);
  }
}

TEST_F(PlayerSettingsTest, TheKeeperWritesWhatThePlayerChangedAndNothingElse) {
  PlayerSettings saved;
  saved.Set(PlayMode::Marks, true);
  // The keeper starts from settings that are not on disk, so a file can appear only through a
  // write of its own.
  platform::SettingsKeeper keeper(file_, saved);
  // Nothing is written before a change, nor for one that changes nothing.
  keeper.ModeChanged(PlayMode::Marks, true);
  EXPECT_FALSE(fs::exists(file_));
  // The first real change writes the full settings: marks, on from the start, must be read back
  // along with fill.
  keeper.FillChanged(true);
  PlayerSettings expected = saved;
  expected.Fill = true;
  EXPECT_EQ(platform::ReadSettings(file_), expected);
  keeper.ModeChanged(PlayMode::ClickToMove, true);
  keeper.WindowSized(900, 700);
  expected.Set(PlayMode::ClickToMove, true);
  expected.WindowWidth = 900;
  expected.WindowHeight = 700;
  EXPECT_EQ(platform::ReadSettings(file_), expected);
  // What the keeper holds as saved must keep step with the file after several changes.
  EXPECT_EQ(keeper.Saved(), expected);
}

}  // namespace
