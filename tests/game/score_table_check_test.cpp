// The check of the score table's place before the game starts: the player's data folder
// made owner-only with its missing parents, the places refused with their report without
// a file changed (a folder without room for a rewrite, a read-only table), links followed
// to where the table is, and the temporary tables of stopped instances swept away.
// (Folder permissions mean nothing to root; the installed game's test covers read-only
// folders and unreadable tables as another user.)
#include "game/score_table_check.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/files.h"
#include "platform/runtime_error.h"
#include "support/small_file_system.h"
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

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

const testsupport::Bytes Table(150, 3);

// The id of a process that has just ended.
pid_t EndedProcess() {
  const pid_t pid = fork();
  if (pid == 0) _exit(0);
  waitpid(pid, nullptr, 0);
  return pid;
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

// A folder with no room for the rewrite at the end of a game is found before the game,
// for a table there or one a link points to; nothing there is changed.
TEST(ScoreTableCheckTest, AFolderWithoutRoomForARewriteIsRefusedAtTheStart) {
  testsupport::ScopedWorkDir dir;
  const testsupport::SmallFileSystem disk(dir.Path() / "disk", 64 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << "no right to mount a small file system here";
  fs::create_directory("disk/vortel");
  testsupport::WriteFileBytes("disk/vortel/vortel.res", Table);
  fs::create_symlink("disk/vortel/vortel.res", "vortel.res");
  GameFolders inPlayerFolder, throughLink;
  inPlayerFolder.PlayerFolder = (dir.Path() / "disk" / "vortel").string();
  inPlayerFolder.ScoreTable = inPlayerFolder.PlayerFolder + "/vortel.res";
  throughLink.ScoreTable = "vortel.res";
  EXPECT_EQ(Check(inPlayerFolder), "");
  EXPECT_EQ(Check(throughLink), "");

  disk.Fill();
  EXPECT_EQ(Check(inPlayerFolder), "vortel: runtime error 5: file access denied in '" +
                                       inPlayerFolder.ScoreTable + "' (No space left on device)");
  EXPECT_EQ(Check(throughLink), "vortel: runtime error 5: file access denied in '" +
                                    (dir.Path() / "vortel.res").string() +
                                    "' (No space left on device)");
  EXPECT_EQ(testsupport::ReadFileBytes("disk/vortel/vortel.res"), Table);
  EXPECT_EQ(Names("disk/vortel"), std::set<std::string>{"vortel.res"});
  EXPECT_TRUE(fs::is_symlink("vortel.res"));
}

// The same through the file layer's faults, wherever the trial write fails.
TEST(ScoreTableCheckTest, AFailingTrialWriteIsRefusedWithTheSystemsReason) {
  using platform::testing::FileOp;
  for (const FileOp op : {FileOp::Open, FileOp::Write, FileOp::Sync, FileOp::Close}) {
    SCOPED_TRACE(platform::testing::FileOpName(op));
    testsupport::ScopedWorkDir dir;
    GameFolders folders;
    folders.ScoreTable = "vortel.res";
    platform::testing::FailNth(op, 1, ENOSPC);
    EXPECT_EQ(Check(folders), "vortel: runtime error 5: file access denied in '" +
                                  (dir.Path() / "vortel.res").string() +
                                  "' (No space left on device)");
    platform::testing::ClearFaults();
    EXPECT_TRUE(fs::is_empty("."));
  }
}

// A table the player made read-only is not replaced behind their back (a rename would
// need only the folder's permission), whoever plays; its other modes are the player's.
TEST(ScoreTableCheckTest, AReadOnlyTableIsRefusedAndKept) {
  const struct {
    int mode;
    bool refused;
  } cases[] = {{0444, true}, {0400, true}, {0600, false}, {0640, false}, {0664, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    testsupport::ScopedWorkDir dir;
    testsupport::WriteFileBytes("vortel.res", Table);
    ASSERT_EQ(chmod("vortel.res", static_cast<mode_t>(c.mode)), 0);
    GameFolders folders;
    folders.ScoreTable = "vortel.res";
    EXPECT_EQ(Check(folders), c.refused ? "vortel: runtime error 5: file access denied in '" +
                                              (dir.Path() / "vortel.res").string() +
                                              "' (Permission denied)"
                                        : "");
    EXPECT_EQ(Mode("vortel.res"), c.mode);
    EXPECT_EQ(testsupport::ReadFileBytes("vortel.res"), Table);
    EXPECT_EQ(Names("."), std::set<std::string>{"vortel.res"});
  }
}

// A killed instance leaves its temporary table; the next start removes it, but never one
// that a running instance is writing, nor a file that only looks like one.
TEST(ScoreTableCheckTest, TemporaryTablesOfInstancesNoLongerRunningAreRemoved) {
  testsupport::ScopedWorkDir dir;
  testsupport::WriteFileBytes("vortel.res", Table);
  const pid_t live = fork();
  if (live == 0) {
    pause();
    _exit(0);
  }
  const std::string dead = std::to_string(EndedProcess()), alive = std::to_string(live),
                    own = std::to_string(getpid());
  const std::set<std::string> kept = {"vortel.res",
                                      "vortel.res.tmp-" + alive + "-1",
                                      "vortel.res.tmp-" + own + "-7",
                                      "vortel.res.tmp-" + dead,
                                      "vortel.res.tmp-" + dead + "-2x",
                                      "vortel.res.tmp--" + dead + "-1",
                                      "other.res.tmp-" + dead + "-1"};
  for (const std::string& name : kept) {
    if (name != "vortel.res") testsupport::WriteFileBytes(name, {1});
  }
  testsupport::WriteFileBytes("vortel.res.tmp-" + dead + "-1", {1});
  testsupport::WriteFileBytes("vortel.res.tmp-" + dead + "-12", {1});
  GameFolders folders;
  folders.ScoreTable = "vortel.res";
  EXPECT_EQ(Check(folders), "");
  kill(live, SIGKILL);
  waitpid(live, nullptr, 0);
  EXPECT_EQ(Names("."), kept);
}

}  // namespace
