// Two instances of the game sharing one score table: processes entering their scores at
// the same moments never lose an entry, and a third that reads meanwhile always finds a
// whole table.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/scores.h"
#include "game/state.h"
#include "game_fixture.h"
#include "platform/runtime_error.h"

namespace {

constexpr int Rounds = 20;
constexpr int EntriesPerInstance = 5;

// Runs `work` in a child process; its exit code says whether it went well.
pid_t Start(const std::function<bool()>& work) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    bool ok = false;
    try {
      ok = work();
    } catch (const platform::RuntimeFailure& failure) {
      std::fprintf(stderr, "%s\n", failure.what());
    }
    ::_exit(ok ? 0 : 1);
  }
  return pid;
}

bool Succeeded(pid_t pid) {
  int status = 0;
  return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

class ScoreRaceTest : public gametest::GameTest {};

TEST_F(ScoreRaceTest, TwoInstancesBothKeepEveryEntry) {
  for (int round = 0; round < Rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::remove("vortel.res");
    CreateScoreFile();  // ten defaults of 10: every entry below beats them
    auto enter = [](char who) {
      return [who] {
        for (int i = 0; i < EntriesPerInstance; ++i) {
          Score = static_cast<std::int16_t>((who == 'A' ? 100 : 200) + i);
          PlayerName = std::string(1, who) + std::to_string(i);
          InsertScore();
        }
        return true;
      };
    };
    const pid_t reader = Start([] {
      for (int i = 0; i < 200; ++i) ReadScoreTable();  // a short table would stop it
      return true;
    });
    const pid_t a = Start(enter('A'));
    const pid_t b = Start(enter('B'));
    EXPECT_TRUE(Succeeded(a));
    EXPECT_TRUE(Succeeded(b));
    EXPECT_TRUE(Succeeded(reader));

    std::set<std::pair<std::string, int>> found;
    for (const ScoreRecord& record : ReadScoreRecords()) found.insert({record.Name, record.Score});
    std::set<std::pair<std::string, int>> expected;
    for (int i = 0; i < EntriesPerInstance; ++i) {
      expected.insert({"A" + std::to_string(i), 100 + i});
      expected.insert({"B" + std::to_string(i), 200 + i});
    }
    EXPECT_EQ(found, expected);
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(".")) ++files;
    EXPECT_EQ(files, 1u) << "only the table is left";
  }
}

}  // namespace
