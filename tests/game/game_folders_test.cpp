// The game's folders outside a game folder of its own: where the player's score table goes,
// and which files a recording may never be written over.
#include "game/game_folders.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "support/work_dir.h"

namespace {

// An environment variable set (or unset, for nullptr) for a scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    Set(value);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  ~ScopedEnv() { Set(old_ ? old_->c_str() : nullptr); }

 private:
  void Set(const char* value) {
    if (value != nullptr) {
      setenv(name_, value, 1);
    } else {
      unsetenv(name_);
    }
  }
  const char* name_;
  std::optional<std::string> old_;
};

// Only an absolute XDG_DATA_HOME is taken: a relative one would put the table wherever the
// game happens to start.
TEST(GameFoldersTest, TheTableGoesToAnAbsoluteDataHomeOrUnderHome) {
  const testsupport::ScopedWorkDir empty;  // no data files: not a game folder
  const ScopedEnv home("HOME", "/home/kim");
  const struct {
    const char* What;
    const char* DataHome;
    const char* Table;
  } cases[] = {
      {"absolute", "/data/kim", "/data/kim/vortel/vortel.res"},
      {"relative", "data/kim", "/home/kim/.local/share/vortel/vortel.res"},
      {"empty", "", "/home/kim/.local/share/vortel/vortel.res"},
      {"unset", nullptr, "/home/kim/.local/share/vortel/vortel.res"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const ScopedEnv dataHome("XDG_DATA_HOME", c.DataHome);
    const GameFolders folders = FindGameFolders("");
    EXPECT_EQ(folders.ScoreTable, c.Table);
    EXPECT_EQ(folders.PlayerFolder, std::filesystem::path(c.Table).parent_path().string());
  }
}

TEST(GameFoldersTest, GameFilesAreKnownByNameInAnyFolderAndTheTableAsItself) {
  const testsupport::ScopedWorkDir dir;
  testsupport::WriteFileBytes("scores", {1});
  const struct {
    const char* Name;
    bool Game;
  } cases[] = {
      {"vortel.res", true},    {"elsewhere/vortel.res", true},
      {"vortel.dat", true},    {"/tmp/x/vortel.hlp", true},
      {"vortel_e.put", true},  {"rowmant.jhf", true},
      {"fonts/any.jhf", true}, {"./scores", true},  // the table under another name
      {"my-bug.rec", false},   {"vortel.res.rec", false},
      {"jhf", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsGameFile(c.Name, "scores"), c.Game) << c.Name;
  }
}

}  // namespace
