// Every good game kept: a session recorded in memory, as the window program records every
// session, keeps the recording of a game whose score enters the table in games/ beside the
// table, and it replays to that score; entries that drop out lose theirs; a game that
// never entered keeps none; a folder that cannot be written costs one line, not the score.
#include "game/kept_games.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "game/recording.h"
#include "game/scores.h"
#include "game/vortel_main.h"
#include "platform/headless/scripted_run.h"
#include "platform/script/input_script.h"
#include "support/platform_reset.h"
#include "support/work_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFileText;

class KeptGamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ResetPlatform();
    // The work folder is a game folder of its own; the player's folders are never near.
    setenv("HOME", work_.Path().c_str(), 1);
    setenv("XDG_DATA_HOME", (work_.Path() / "xdg").c_str(), 1);
  }
  void TearDown() override { testsupport::ResetPlatform(); }

  // A whole game on seed 7 to a full board, and the name entry of its score, 152, as
  // "Player"; played with the session recorded in memory.
  static void PlayRecorded() {
    const platform::InputScript script = platform::ParseScript(
        ReadFileText(fs::path(VORTEL_SOURCE_DIR) / "tests/install/game_over.script"));
    const auto session = OpenSessionRecording();
    ASSERT_NE(session, nullptr);
    KeepGamesFrom(session.get());
    char program[] = "vortel";
    char* argv[] = {program, nullptr};
    const platform::ScriptedRunResult result = platform::RunScripted(script, [&] {
      return RunRecorded(*session, "vortel.res", [&] { return VortelMain(1, argv); });
    });
    KeepGamesFrom(nullptr);
    EXPECT_EQ(result.How, platform::ScriptedRunResult::ScriptEnd);
  }

  static void WriteTable(const std::vector<ScoreRecord>& records) {
    std::ofstream out("vortel.res", std::ios::binary);
    for (const ScoreRecord& record : records) {
      const ScoreRecordBytes bytes = EncodeScoreRecord(record);
      out.write(reinterpret_cast<const char*>(bytes.data()), ScoreRecordSize);
    }
  }
  static std::set<std::string> Kept() {
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("games", error))
      names.insert(entry.path().filename().string());
    return names;
  }
  static std::string Today() {
    char date[16];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(date, sizeof date, "%Y-%m-%d", &local);
    return date;
  }

  testsupport::ScopedWorkDir work_{testsupport::ScopedWorkDir::Contents::DataFiles};
};

TEST_F(KeptGamesTest, AGameThatEntersIsKeptAndReplaysToItsScore) {
  PlayRecorded();
  const std::string name = Today() + "-Player-152.rec";
  ASSERT_EQ(Kept(), std::set<std::string>{name});
  EXPECT_EQ(fs::status("games").permissions() & fs::perms::all, fs::perms::owner_all);
  const std::string text = ReadFileText(fs::path("games") / name);
  EXPECT_EQ(text.rfind("# vortel ", 0), 0u);
  EXPECT_EQ(text.substr(text.size() - 41), "# kept here: the score entered the table\n");

  // The kept recording replays, on its own copy of the table, to the game it kept.
  fs::rename(fs::path("games") / name, "kept.rec");
  const std::string command = std::string(VORTEL_REPLAY) + " --verify kept.rec 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string said;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) said += buffer;
  EXPECT_EQ(pclose(pipe), 0) << said;
  EXPECT_EQ(said.substr(0, said.find('\n')),
            "game 1: name \"Player\", score 152, turns 24, vortel 1.2.0");
  EXPECT_NE(said.find("\nverified 24 checks\n"), std::string::npos) << said;
}

TEST_F(KeptGamesTest, EntriesThatDropOutLoseTheirRecordings) {
  std::vector<ScoreRecord> table;
  for (int i = 0; i < ScoreTableEntries; ++i)
    table.push_back({"Old" + std::to_string(i), static_cast<std::int16_t>(151 - i)});
  WriteTable(table);
  fs::create_directory("games");
  for (const char* name : {"2026-12-31-Old0-151.rec", "2026-12-31-Old9-142.rec", "notes.txt"})
    std::ofstream(fs::path("games") / name) << "seed 1\n";
  PlayRecorded();
  // 152 went in at the top; Old9's 142 fell off the end.
  EXPECT_EQ(Kept(), (std::set<std::string>{"2026-12-31-Old0-151.rec", "notes.txt",
                                           Today() + "-Player-152.rec"}));
}

TEST_F(KeptGamesTest, AGameBelowTheTableKeepsNothing) {
  WriteTable(std::vector<ScoreRecord>(ScoreTableEntries, {"Best", 500}));
  PlayRecorded();
  EXPECT_TRUE(Kept().empty());
}

TEST_F(KeptGamesTest, AFolderThatCannotBeWrittenCostsOneLineNotTheScore) {
  std::ofstream("games") << "a file where the folder would be\n";
  testing::internal::CaptureStderr();
  PlayRecorded();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said.substr(0, said.find('\n') + 1),
            "vortel: game not kept in 'games': Not a directory\n");
  EXPECT_EQ(ReadScoreRecords()[0].Name, "Player");
  EXPECT_EQ(ReadScoreRecords()[0].Score, 152);
}

TEST_F(KeptGamesTest, OfOneNameAndScoreTheTableCountStaysTheOldest) {
  fs::create_directory("games");
  const std::vector<std::string> files = {"2027-01-01-Ann-100.rec",   "2027-01-02-Ann-100.rec",
                                          "2027-01-02-Ann-100.2.rec", "2027-01-01-Bob-50.rec",
                                          "2027-01-01-Ann-99.rec",    "2027-01-01-Ann-100.txt"};
  for (const std::string& name : files) std::ofstream(fs::path("games") / name) << "seed 1\n";
  ScoreTable table;
  table.fill({"Zed", 10});
  table[0] = {"Ann", 100};
  table[1] = {"Ann", 100};
  table[2] = {"Ann", 99};
  RemoveDroppedGames("games", table);
  EXPECT_EQ(Kept(), (std::set<std::string>{"2027-01-01-Ann-100.rec", "2027-01-02-Ann-100.rec",
                                           "2027-01-01-Ann-99.rec", "2027-01-01-Ann-100.txt"}));
  EXPECT_EQ(KeptGameName("2027-01-02", "Ann", 1234, 1), "2027-01-02-Ann-1234.rec");
  EXPECT_EQ(KeptGameName("2027-01-02", "a b/../\x84", 7, 3), "2027-01-02-a_b_____-7.3.rec");
  EXPECT_EQ(KeptGamesFolder("/x/vortel/vortel.res"), "/x/vortel/games");
  EXPECT_EQ(KeptGamesFolder("vortel.res"), "games");
}

}  // namespace
