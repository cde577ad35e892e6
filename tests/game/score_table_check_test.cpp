// The check of the score table's place before the game starts: the player's data folder
// made owner-only with its missing parents, and the places refused with their report,
// without a file changed. (Permissions mean nothing to root; the installed game's test
// covers read-only folders and unreadable tables as another user.)
#include "game/score_table_check.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/runtime_error.h"
#include "support/work_dir.h"

namespace {

namespace fs = std::filesystem;

// The runtime error report of the check, or "" when it passed.
std::string Check(const GameFolders& folders) {
  try {
    CheckScoreTable(folders);
  } catch (const platform::RuntimeFailure& failure) {
    EXPECT_EQ(failure.Code, 5);
    return failure.what();
  }
  return "";
}

int Mode(const fs::path& path) {
  struct stat info {};
  stat(path.c_str(), &info);
  return static_cast<int>(info.st_mode & 0777);
}

TEST(ScoreTableCheckTest, MakesThePlayersDataFolderOwnerOnly) {
  testsupport::ScopedWorkDir dir;
  const fs::path folder = dir.Path() / "share" / "vortel";
  GameFolders folders;
  folders.PlayerFolder = folder.string();
  folders.ScoreTable = (folder / "vortel.res").string();

  EXPECT_EQ(Check(folders), "");
  EXPECT_EQ(Mode(dir.Path() / "share"), 0700);
  EXPECT_EQ(Mode(folder), 0700);
  // Nothing but the folder: the table is the game's to create.
  EXPECT_TRUE(fs::is_empty(folder));
  // Once there, the folder is taken as it is.
  fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  EXPECT_EQ(Check(folders), "");
  EXPECT_EQ(Mode(folder), 0750);
}

TEST(ScoreTableCheckTest, RefusesPlacesThatCannotHoldTheTable) {
  const struct {
    const char* name;
    void (*arrange)();
    const char* table;   // relative to the work folder
    const char* reason;  // in the report's brackets
  } cases[] = {
      {"a directory", [] { fs::create_directory("vortel.res"); }, "vortel.res", "Is a directory"},
      {"a pipe", [] { ASSERT_EQ(mkfifo("vortel.res", 0600), 0); }, "vortel.res",
       "not a regular file"},
      {"a folder that is a file", [] { std::ofstream("data") << "x"; }, "data/vortel/vortel.res",
       "Not a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::ScopedWorkDir dir;
    c.arrange();
    GameFolders folders;
    folders.ScoreTable = c.table;
    if (std::string(c.table).find('/') != std::string::npos) {
      folders.PlayerFolder = fs::path(c.table).parent_path().string();
    }
    const std::string expected = "vortel: runtime error 5: file access denied in '" +
                                 (dir.Path() / c.table).string() + "' (" + c.reason + ")";
    EXPECT_EQ(Check(folders), expected);
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(".")) ++entries;
    EXPECT_EQ(entries, 1);  // what the case made, and nothing beside it
  }
}

TEST(ScoreTableCheckTest, AnExistingTableIsLeftAsItIs) {
  testsupport::ScopedWorkDir dir;
  testsupport::WriteFileBytes("vortel.res", {1, 2, 3});  // short: the game's business
  GameFolders folders;
  folders.ScoreTable = "vortel.res";
  EXPECT_EQ(Check(folders), "");
  EXPECT_EQ(testsupport::ReadFileBytes("vortel.res"), (testsupport::Bytes{1, 2, 3}));
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(".")) ++entries;
  EXPECT_EQ(entries, 1);
}

}  // namespace
