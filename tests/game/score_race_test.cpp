// Two instances of the game sharing one score table: processes entering their scores at
// the same moments never lose an entry, and a third that reads meanwhile always finds a
// whole table. An instance that holds the table's lock for seconds is waited for.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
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
#include "platform/folder_lock.h"
#include "platform/runtime_error.h"
#include "platform/status_note.h"
#include "support/lock_holder.h"
#include "support/work_dir.h"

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

using testsupport::LockHolder;

class ScoreRaceTest : public gametest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    platform::ListenToStatusNote([this](const std::string& note) { notes_.push_back(note); });
  }
  std::vector<std::string> notes_;
};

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

// Longer than any rewrite, and than the lock was once waited for: the entry is stored as
// soon as the other instance lets go, and the window's title says meanwhile why nothing
// happens.
TEST_F(ScoreRaceTest, ALockHeldForSecondsIsWaitedForAndTheEntryStoredAfter) {
  CreateScoreFile();
  {
    LockHolder holder(6000);
    Score = 75;
    PlayerName = "Eve";
    InsertScore();
  }
  EXPECT_EQ(ReadScoreRecords()[0].Name, "Eve");
  EXPECT_EQ(notes_,
            (std::vector<std::string>{"waiting for vortel.res, which another instance holds", ""}));
  EXPECT_EQ(platform::StatusNote(), "");
}

// An instance that never lets go (stopped, hung) is given up on: the report says what the
// system says and what is lost, and the table stays as it was.
TEST_F(ScoreRaceTest, ALockNeverGivenBackStopsTheEntryWithItsReport) {
  CreateScoreFile();
  const auto before = testsupport::ReadFileBytes("vortel.res");
  platform::testing::SetLockPatience(std::chrono::milliseconds(300));
  LockHolder holder(0);
  Score = 75;
  PlayerName = "Eve";
  try {
    InsertScore();
    ADD_FAILURE() << "no runtime error";
  } catch (const platform::RuntimeFailure& failure) {
    EXPECT_EQ(failure.Code, 5);
    EXPECT_STREQ(failure.what(),
                 "vortel: runtime error 5: file access denied in 'vortel.res' (locked by another "
                 "instance: Resource temporarily unavailable); the score 75 of 'Eve' is not "
                 "stored");
  }
  EXPECT_EQ(testsupport::ReadFileBytes("vortel.res"), before);
  EXPECT_EQ(platform::StatusNote(), "");
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(".")) ++files;
  EXPECT_EQ(files, 1u);
}

}  // namespace
