// The game's folders outside a game folder of its own: the player's score table, found
// from XDG_DATA_HOME or HOME when they are absolute paths, else from the password file; and
// which files a recording may never be written over.
#include "game/game_folders.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "support/work_dir.h"

namespace {

// Sets an environment variable (nullptr: unsets it) until the end of the scope.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value != nullptr ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  ~ScopedEnvironment() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(GameFoldersTest, ThePlayersTableIsFoundFromAbsolutePathsOnly) {
  testsupport::ScopedWorkDir dir;  // no data files: not a game folder of its own
  const std::string passwdHome = getpwuid(getuid())->pw_dir;
  const struct {
    const char* xdg;
    const char* home;
    std::string table;
  } cases[] = {
      {"/data", "/home/kim", "/data/vortel/vortel.res"},
      {nullptr, "/home/kim", "/home/kim/.local/share/vortel/vortel.res"},
      {"relative/data", "/home/kim", "/home/kim/.local/share/vortel/vortel.res"},
      {"", "/home/kim", "/home/kim/.local/share/vortel/vortel.res"},
      // A relative HOME is no folder of the player's, wherever the game is started.
      {nullptr, "relative/home", passwdHome + "/.local/share/vortel/vortel.res"},
      {nullptr, "", passwdHome + "/.local/share/vortel/vortel.res"},
      {nullptr, nullptr, passwdHome + "/.local/share/vortel/vortel.res"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + ", " + (c.home ? c.home : "(unset)"));
    const ScopedEnvironment xdg("XDG_DATA_HOME", c.xdg), home("HOME", c.home);
    const GameFolders folders = FindGameFolders("");
    EXPECT_EQ(folders.ScoreTable, c.table);
    EXPECT_EQ(folders.PlayerFolder + "/vortel.res", c.table);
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
