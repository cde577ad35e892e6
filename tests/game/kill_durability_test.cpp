// The replay driver stopped by signals at any moment: a game folder's score table, rewritten
// by name entry after name entry, is always whole; SIGINT, SIGTERM and SIGHUP leave no file
// behind, and what a SIGKILL leaves the next start sweeps away; a replay on a recording's
// private table takes that folder with it. VORTEL_KILL_RUNS sets the number of kills
// (1600 for the long run).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "game/scores.h"
#include "support/work_dir.h"

#ifdef VORTEL_REPLAY

namespace {

namespace fs = std::filesystem;

// Starts vortel-replay on `script` in the current folder, with TMPDIR at `tmp`.
pid_t StartReplay(const std::string& script, const fs::path& tmp) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::setenv("TMPDIR", tmp.c_str(), 1);
    ::execl(VORTEL_REPLAY, "vortel-replay", script.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return pid;
}

int Wait(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

// Ten records, best first: a table the game wrote whole.
bool WholeTable(const testsupport::Bytes& bytes) {
  if (bytes.size() != ScoreTableEntries * ScoreRecordSize) return false;
  int previous = 32767;
  for (int i = 0; i < ScoreTableEntries; ++i) {
    ScoreRecordBytes record;
    std::copy_n(bytes.begin() + i * ScoreRecordSize, ScoreRecordSize, record.begin());
    if (record[0] > ScoreNameLength || DecodeScoreRecord(record).Score > previous) return false;
    previous = DecodeScoreRecord(record).Score;
  }
  return true;
}

// A table of ten zero scores: every new game reaches the leader and asks for a name.
testsupport::Bytes ZeroTable() {
  testsupport::Bytes bytes;
  for (int i = 0; i < ScoreTableEntries; ++i) {
    const ScoreRecordBytes record = EncodeScoreRecord({"Old", 0});
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  return bytes;
}

// Twenty new games, each storing a name: twenty rewrites of the table.
std::string NameEntries() {
  std::string script = "move 600 300\nkey enter\nwait 9000\n";
  for (int i = 0; i < 20; ++i) {
    script +=
        "click 60 15\nmove 600 300\nwait 600\nkey enter\nwait 600\nclick 270 230\nwait 100\n"
        "type K" +
        std::to_string(i) + "\nkey enter\nmove 600 300\nwait 1000\n";
  }
  return script;
}

TEST(KillDurabilityTest, TheTableStaysWholeAndStopSignalsLeaveNothingWhereverTheyCome) {
  testsupport::ScopedWorkDir dir(testsupport::ScopedWorkDir::Contents::DataFiles);
  const fs::path tmp = dir.Path() / ".tmp";
  fs::create_directory(tmp);
  testsupport::WriteFileBytes("loop.script", [] {
    const std::string text = NameEntries();
    return testsupport::Bytes(text.begin(), text.end());
  }());
  testsupport::WriteFileBytes("vortel.res", ZeroTable());
  const std::set<std::string> files = Names(".");

  // The kills are spread over the time a whole run takes.
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(WIFEXITED(Wait(StartReplay("loop.script", tmp))));
  const auto runUs = std::chrono::duration_cast<std::chrono::microseconds>(
                         std::chrono::steady_clock::now() - start)
                         .count();
  ASSERT_TRUE(WholeTable(testsupport::ReadFileBytes("vortel.res")));
  EXPECT_EQ(Names("."), files);

  const char* asked = std::getenv("VORTEL_KILL_RUNS");
  const int runs = asked != nullptr ? std::atoi(asked) : 200;
  const int signals[] = {SIGINT, SIGTERM, SIGHUP, SIGKILL};
  std::mt19937 random(21);
  std::uniform_int_distribution<long> moment(0, runUs + runUs / 5);
  std::map<int, int> stopped;  // runs ended by each signal, not finished before it came
  std::set<pid_t> killed;      // the processes ended by SIGKILL
  std::set<std::string> seen;  // the temporary tables they left
  for (int run = 0; run < runs; ++run) {
    const int sig = signals[run % 4];
    SCOPED_TRACE("run " + std::to_string(run) + ", signal " + std::to_string(sig));
    const pid_t pid = StartReplay("loop.script", tmp);
    std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
    ::kill(pid, sig);
    const int status = Wait(pid);
    stopped[sig] += WIFSIGNALED(status) && WTERMSIG(status) == sig;

    ASSERT_TRUE(WholeTable(testsupport::ReadFileBytes("vortel.res")));
    EXPECT_TRUE(fs::is_empty(tmp));
    // Only a process ended by SIGKILL leaves a temporary table, one at most, until a later
    // start sweeps it away.
    if (sig == SIGKILL) killed.insert(pid);
    std::set<pid_t> leftBy;
    for (const std::string& name : Names(".")) {
      if (files.count(name) != 0) continue;
      const std::string prefix = "vortel.res.tmp-";
      const pid_t owner = name.rfind(prefix, 0) == 0 ? std::atoi(name.c_str() + prefix.size()) : 0;
      ASSERT_TRUE(killed.count(owner) != 0 && leftBy.insert(owner).second)
          << "left behind: " << name;
      seen.insert(name);
    }
  }
  // The next start sweeps up what the last kills left.
  ASSERT_TRUE(WIFEXITED(Wait(StartReplay("loop.script", tmp))));
  EXPECT_EQ(Names("."), files);
  std::printf(
      "%d runs; stopped by the signal before their end: INT %d, TERM %d, HUP %d, KILL %d; "
      "temporary tables left by SIGKILL and swept later: %zu\n",
      runs, stopped[SIGINT], stopped[SIGTERM], stopped[SIGHUP], stopped[SIGKILL], seen.size());
  if (runs >= 40) {
    for (const int sig : signals) EXPECT_GT(stopped[sig], 0) << "signal " << sig;
  }
}

// A replay of a recording plays on a private copy of its table in a folder of its own,
// which a stop signal must not leave behind.
TEST(KillDurabilityTest, AReplayStoppedBySignalsTakesItsPrivateFolderWithIt) {
  testsupport::ScopedWorkDir dir(testsupport::ScopedWorkDir::Contents::DataFiles);
  const fs::path tmp = dir.Path() / ".tmp";
  fs::create_directory(tmp);
  // Hours of idling on the program's clock take the replay seconds.
  std::string script = "table none\nkey enter\nwait 9000\n";
  for (int hour = 0; hour < 12; ++hour) script += "wait 3600000\n";
  testsupport::WriteFileBytes("idle.script", testsupport::Bytes(script.begin(), script.end()));
  const std::set<std::string> files = Names(".");
  for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sig);
    const pid_t pid = StartReplay("idle.script", tmp);
    // Until the game has made its table in the private folder.
    bool made = false;
    for (int i = 0; i < 10000 && !made; ++i) {
      for (const auto& entry : fs::directory_iterator(tmp))
        made = made || fs::exists(entry.path() / "vortel.res");
      if (!made) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(made);
    ::kill(pid, sig);
    const int status = Wait(pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
    EXPECT_EQ(Names(tmp), std::set<std::string>{});
    EXPECT_EQ(Names("."), files);
    fs::remove_all(tmp);
    fs::create_directory(tmp);
  }
}

}  // namespace

#endif  // VORTEL_REPLAY
