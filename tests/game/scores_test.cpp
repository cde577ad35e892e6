// The score table file: the default table, reading the leader and the lowest score,
// inserting in order, odd records, short files and failed rewrites; a table that is a
// link, its mode, and a table made read-only; the back-end's turn at the table's folder
// around every read that must see the table as stored.
#include "game/scores.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "game/state.h"
#include "game_fixture.h"
#include "platform/backend.h"
#include "platform/files.h"
#include "platform/null_backend.h"
#include "platform/runtime_error.h"
#include "support/small_file_system.h"

namespace {

// Files a rewrite of the table left beside it (its temporary files are vortel.res.*).
std::vector<std::string> TemporaryTables() {
  // Sees the current directory only, and the order of the names is unspecified; the callers just
  // expect an empty list.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The dot at the end of the prefix keeps the table itself out of the list.
    if (name.rfind("vortel.res.", 0) == 0) names.push_back(name);
  }
  return names;
}

using gametest::GameTest;
using Bytes = std::vector<std::uint8_t>;
using Entries = std::vector<std::pair<std::string, int>>;

// The helpers turn tables into name and score pairs and back through the game's own record coding,
// so a mistake made alike in both directions would cancel out. The literal bytes in the first test
// are what pin the layout on disk.
class ScoresTest : public GameTest {
 protected:
  static Bytes FileBytes(const std::string& name) { return testsupport::ReadFileBytes(name); }
  static void WriteBytes(const std::string& name, const Bytes& bytes) {
    testsupport::WriteFileBytes(name, bytes);
  }
  // Adds no padding and sets no limit: the number of entries decides the file size, which lets
  // tests build short, empty and overlong tables.
  static Bytes Encode(const Entries& entries) {
    Bytes bytes;
    for (const auto& [name, score] : entries) {
      const ScoreRecordBytes record = EncodeScoreRecord({name, static_cast<std::int16_t>(score)});
      bytes.insert(bytes.end(), record.begin(), record.end());
    }
    return bytes;
  }
  static Entries Decode(const Bytes& bytes) {
    Entries entries;
    // Takes whole records only; a tail shorter than a record is dropped without notice, so tests
    // check the file size separately.
    for (std::size_t at = 0; at + ScoreRecordSize <= bytes.size(); at += ScoreRecordSize) {
      ScoreRecordBytes record;
      std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), ScoreRecordSize, record.begin());
      const ScoreRecord decoded = DecodeScoreRecord(record);
      entries.emplace_back(decoded.Name, decoded.Score);
    }
    return entries;
  }
  static Entries Defaults() { return Entries(10, {std::string(DefaultScoreName), 10}); }
  static Entries Table(std::initializer_list<int> scores) {
    Entries entries;
    // Names follow the position, AAA, BBB and so on up to JJJ for ten scores, so a record that
    // moved or vanished shows up even among equal scores.
    char name = 'A';
    for (int score : scores) entries.emplace_back(std::string(3, name++), score);
    return entries;
  }
};

TEST_F(ScoresTest, MissingFileIsCreatedWithTheDefaultTable) {
  // The expected bytes below use 10 as the length byte, so a default name of another length has to
  // stop the test here.
  ASSERT_EQ(DefaultScoreName.size(), 10u);
  CreateScoreFile();
  const Bytes bytes = FileBytes("vortel.res");
  ASSERT_EQ(bytes.size(), 150u);
  EXPECT_EQ(Decode(bytes), Defaults());
  // Length byte, the name, zeros behind it, score 10 little-endian.
  const Bytes first(bytes.begin(), bytes.begin() + 15);
  Bytes expected(15, 0);
  expected[0] = 10;
  std::copy(DefaultScoreName.begin(), DefaultScoreName.end(), expected.begin() + 1);
  // One length byte and twelve name bytes put the score at offsets 13 and 14; its high byte stays
  // 0 from the fill.
  expected[13] = 10;
  EXPECT_EQ(first, expected);

  // A stale value, so that the check below passes only if the read really sets the name.
  LeaderName = "old";
  ReadScoreTable();
  EXPECT_EQ(LeaderName, DefaultScoreName);
  EXPECT_EQ(LeaderScore, 10);
  EXPECT_EQ(LowestScore, 10);
}

TEST_F(ScoresTest, ExistingFileIsLeftAlone) {
  const Bytes bytes = Encode(Table({90, 80, 70}));  // even a short one
  WriteBytes("vortel.res", bytes);
  CreateScoreFile();
  EXPECT_EQ(FileBytes("vortel.res"), bytes);
}

TEST_F(ScoresTest, ReadScoreTableFindsLeaderAndLowest) {
  struct Case {
    const char* name;
    Entries table;
    const char* leader;
    int leaderScore, lowest;
  };
  // The leader is the first record with the strictly highest score: in 5, 40, 40 BBB stays ahead
  // of CCC. The lowest is taken over all ten records, not from the last one, which holds 2 in the
  // second case while the lowest is 1.
  const Case cases[] = {
      {"ordered", Table({90, 80, 70, 60, 50, 40, 30, 20, 10, 5}), "AAA", 90, 5},
      {"first of equal best", Table({5, 40, 40, 3, 1, 1, 1, 1, 1, 2}), "BBB", 40, 1},
      {"nothing above 0 keeps the old leader name", Table({0, 0, -3, 0, 0, 0, 0, 0, 0, 0}), "old",
       0, -3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes("vortel.res", Encode(c.table));
    LeaderName = "old";
    // No case expects this value: the score is reset even where the old leader name is kept, as in
    // the third case, which ends with "old" and 0.
    LeaderScore = 1234;
    ReadScoreTable();
    EXPECT_EQ(LeaderName, c.leader);
    EXPECT_EQ(LeaderScore, c.leaderScore);
    EXPECT_EQ(LowestScore, c.lowest);
  }
}

TEST_F(ScoresTest, InsertScorePlacesTheNewEntry) {
  struct Case {
    const char* name;
    Entries before;
    int score;
    std::string player;
    Entries after;
  };
  // The new entry goes in front and the last default drops out, so the table still has ten
  // entries.
  Entries defaultsAfter25 = Defaults();
  defaultsAfter25.insert(defaultsAfter25.begin(), {"Ann", 25});
  defaultsAfter25.pop_back();
  const Case cases[] = {
      {"above the default table", Defaults(), 25, "Ann", defaultsAfter25},
      {"below an equal score",
       Table({90, 80, 70, 60, 50, 40, 30, 20, 10, 5}),
       70,
       "Bob",
       {{"AAA", 90},
        {"BBB", 80},
        {"CCC", 70},
        {"Bob", 70},
        {"DDD", 60},
        {"EEE", 50},
        {"FFF", 40},
        {"GGG", 30},
        {"HHH", 20},
        {"III", 10}}},
      {"all equal: the tenth is replaced",
       Table({30, 30, 30, 30, 30, 30, 30, 30, 30, 30}),
       30,
       "Cy",
       {{"AAA", 30},
        {"BBB", 30},
        {"CCC", 30},
        {"DDD", 30},
        {"EEE", 30},
        {"FFF", 30},
        {"GGG", 30},
        {"HHH", 30},
        {"III", 30},
        {"Cy", 30}}},
      {"a long name is cut to 12",
       Table({90, 80, 70, 60, 50, 40, 30, 20, 10, 5}),
       6,
       "Maximilianus the Great",
       {{"AAA", 90},
        {"BBB", 80},
        {"CCC", 70},
        {"DDD", 60},
        {"EEE", 50},
        {"FFF", 40},
        {"GGG", 30},
        {"HHH", 20},
        {"III", 10},
        {"Maximilianus", 6}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes("vortel.res", Encode(c.before));
    Score = static_cast<std::int16_t>(c.score);
    PlayerName = c.player;
    InsertScore();
    const Bytes bytes = FileBytes("vortel.res");
    EXPECT_EQ(bytes.size(), 150u);
    EXPECT_EQ(Decode(bytes), c.after);
    EXPECT_EQ(TemporaryTables(), std::vector<std::string>{});
  }

  // The default table with 25 inserted reads back with the new leader.
  WriteBytes("vortel.res", Encode(Defaults()));
  Score = 25;
  PlayerName = "Ann";
  InsertScore();
  // The leader and lowest score are taken from the file again, so this checks what was stored. The
  // lowest stays 10 because nine defaults remain.
  ReadScoreTable();
  EXPECT_EQ(LeaderName, "Ann");
  EXPECT_EQ(LeaderScore, 25);
  EXPECT_EQ(LowestScore, 10);
}

TEST_F(ScoresTest, OddRecordsAreReadSafely) {
  // A name length above 12 reads as 12 characters; the bytes behind a name carry nothing.
  Bytes bytes = Encode(Table({90, 80, 70, 60, 50, 40, 30, 20, 10, 5}));
  bytes[0] = 200;
  // Fills all twelve name bytes with a to l, so a reader that trusted the length of 200 would run
  // on into the score and the next record.
  for (int i = 1; i <= 12; ++i) bytes[i] = static_cast<std::uint8_t>('a' + i - 1);
  bytes[15 + 5] = 'x';  // behind "BBB"
  // An eleventh record is ignored, and gone after the next rewrite.
  const Bytes eleventh = Encode({{"ZZZ", 999}});
  bytes.insert(bytes.end(), eleventh.begin(), eleventh.end());
  WriteBytes("vortel.res", bytes);

  // The stray x sits at offset 20, the fifth name byte of the second record, past its length of 3,
  // so the name must still read as BBB.
  const ScoreTable table = ReadScoreRecords();
  EXPECT_EQ(table[0].Name, "abcdefghijkl");
  EXPECT_EQ(table[1].Name, "BBB");
  ReadScoreTable();
  // The eleventh record's 999 would have made it the leader had it been counted.
  EXPECT_EQ(LeaderScore, 90);
  EXPECT_EQ(LowestScore, 5);

  // Lower than the lowest score of 5, yet the entry still takes the tenth place: InsertScore
  // itself does not turn away a score that is too low.
  Score = 1;
  PlayerName = "Dee";
  InsertScore();
  const Bytes after = FileBytes("vortel.res");
  ASSERT_EQ(after.size(), 150u);
  // The rewrite encodes each record afresh instead of copying its bytes: the length 200 becomes 12
  // and the stray x becomes 0.
  EXPECT_EQ(after[0], 12);
  EXPECT_EQ(after[15 + 5], 0);
  EXPECT_EQ(Decode(after).back(), (std::pair<std::string, int>{"Dee", 1}));
}

TEST_F(ScoresTest, MissingOrShortFileStopsWithTheRuntimeErrorReport) {
  struct Case {
    const char* name;
    int records;  // -1: no file
    int code;
  };
  const Case cases[] = {
      {"no file", -1, platform::IoError::FileNotFound},
      {"empty file", 0, platform::IoError::DiskRead},
      {"nine records", 9, platform::IoError::DiskRead},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears away the previous case's file, so that the case without a file really has none.
    std::filesystem::remove("vortel.res");
    if (c.records >= 0) {
      WriteBytes("vortel.res", Encode(Entries(static_cast<std::size_t>(c.records), {"A", 50})));
    }
    const Bytes before = FileBytes("vortel.res");
    // Inserting has to read the old table first, so it fails with the same code as reading does.
    // The score of 100 would beat every 50 in the file, so an insertion that went through would
    // show in the bytes.
    for (auto operation : {&ReadScoreTable, &InsertScore}) {
      Score = 100;
      try {
        operation();
        ADD_FAILURE() << "no runtime error";
      } catch (const platform::RuntimeFailure& failure) {
        EXPECT_EQ(failure.Code, c.code);
        EXPECT_NE(std::string(failure.what()).find("vortel.res"), std::string::npos)
            << failure.what();
      }
      EXPECT_EQ(FileBytes("vortel.res"), before);
    }
  }
}

TEST_F(ScoresTest, FailedRewriteKeepsTheOldTable) {
  using platform::testing::FileOp;
  struct Case {
    const char* name;
    FileOp op;
    int nth;
  };
  // The counts follow the order of work inside InsertScore: the old table is opened and closed
  // first, so the second open and the second close belong to the new one, and the tenth write is
  // the last.
  const Case cases[] = {
      {"creating the new table", FileOp::Open, 2}, {"the first write", FileOp::Write, 1},
      {"the last write", FileOp::Write, 10},       {"closing the new table", FileOp::Close, 2},
      {"the rename", FileOp::Rename, 1},
  };
  Bytes old = Encode(Table({90, 80, 70, 60, 50, 40, 30, 20, 10, 5}));
  // Offset 21 lies behind the name BBB, where a rewrite would put 0, so equal bytes at the end
  // show that the old file itself is still there.
  old[15 + 6] = 'q';  // even meaningless bytes survive
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The table is in place before the fault is armed, so the fault is left for InsertScore to
    // meet.
    WriteBytes("vortel.res", old);
    platform::testing::ClearFaults();
    platform::testing::FailNth(c.op, c.nth);
    Score = 75;
    PlayerName = "Eve";
    try {
      InsertScore();
      ADD_FAILURE() << "no runtime error";
    } catch (const platform::RuntimeFailure& failure) {
      EXPECT_NE(failure.Code, 0);
      EXPECT_NE(std::string(failure.what()).find("vortel.res"), std::string::npos)
          << failure.what();
    }
    // Disarmed before the checks, so that a fault that never fired cannot disturb them or the next
    // case.
    platform::testing::ClearFaults();
    EXPECT_EQ(FileBytes("vortel.res"), old);
    EXPECT_EQ(TemporaryTables(), std::vector<std::string>{});
  }
}

// A table kept elsewhere through a link (a synced folder, say) is rewritten there, and the
// link stays; no temporary file is left on either side.
TEST_F(ScoresTest, ALinkedTableIsWrittenWhereItPointsAndStaysALink) {
  namespace fs = std::filesystem;
  const struct {
    const char* name;
    const char* link;    // what vortel.res points to
    const char* second;  // when set, that is a link to here in turn
    const char* table;   // the file that holds the table
  } cases[] = {
      {"a relative link", "synced/scores.res", nullptr, "synced/scores.res"},
      {"an absolute link", "", nullptr, "synced/scores.res"},
      {"a chain of links", "synced/next.res", "scores.res", "synced/scores.res"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all("synced");
    fs::remove("vortel.res");
    fs::create_directory("synced");
    WriteBytes(c.table, Encode(Table({90, 80, 70, 60, 50, 40, 30, 20, 10, 5})));
    const fs::path absolute = fs::absolute(c.table);
    fs::create_symlink(*c.link != '\0' ? fs::path(c.link) : absolute, "vortel.res");
    if (c.second != nullptr) fs::create_symlink(c.second, "synced/next.res");
    Score = 75;
    PlayerName = "Eve";
    InsertScore();
    EXPECT_TRUE(fs::is_symlink("vortel.res"));
    EXPECT_EQ(Decode(FileBytes(c.table))[2], (std::pair<std::string, int>{"Eve", 75}));
    EXPECT_EQ(TemporaryTables(), std::vector<std::string>{});
    for (const auto& entry : fs::directory_iterator("synced")) {
      const std::string name = entry.path().filename().string();
      EXPECT_TRUE(name == "scores.res" || name == "next.res") << name;
    }
  }
}

// The rewritten table keeps the mode the player gave it; one made read-only meanwhile is
// not written, and the report says why and what was not stored.
TEST_F(ScoresTest, TheTablesModeIsKeptAndAReadOnlyOneNeverWritten) {
  const Bytes old = Encode(Table({90, 80, 70, 60, 50, 40, 30, 20, 10, 5}));
  for (const mode_t mode : {0600, 0640, 0604, 0444}) {
    SCOPED_TRACE(mode);
    WriteBytes("vortel.res", old);
    ASSERT_EQ(::chmod("vortel.res", mode), 0);
    Score = 75;
    PlayerName = "Eve";
    try {
      InsertScore();
      EXPECT_NE(mode, 0444) << "written";
      EXPECT_EQ(Decode(FileBytes("vortel.res"))[2], (std::pair<std::string, int>{"Eve", 75}));
    } catch (const platform::RuntimeFailure& failure) {
      EXPECT_EQ(mode, 0444) << failure.what();
      EXPECT_STREQ(failure.what(),
                   "vortel: runtime error 5: file access denied in 'vortel.res' (Permission "
                   "denied); the score 75 of 'Eve' is not stored");
      EXPECT_EQ(FileBytes("vortel.res"), old);
    }
    struct stat info {};
    ::stat("vortel.res", &info);
    EXPECT_EQ(info.st_mode & 07777, mode);
    EXPECT_EQ(TemporaryTables(), std::vector<std::string>{});
  }
}

// A disk that filled up during the game: the report names the table (never the file
// written beside it), the system's reason and the entry it could not store, and the
// table is as it was.
TEST_F(ScoresTest, AFullDiskAtTheNameEntryIsReportedWithTheTableTheReasonAndTheEntry) {
  const testsupport::SmallFileSystem disk(std::filesystem::current_path() / "disk", 64 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << "no right to mount a small file system here";
  const Bytes old = Encode({{"AAA", 90},
                            {"BBB", 80},
                            {"CCC", 70},
                            {"DDD", 60},
                            {"EEE", 50},
                            {"FFF", 40},
                            {"GGG", 30},
                            {"HHH", 20},
                            {"III", 10},
                            {"JJJ", 5}});
  WriteBytes("disk/vortel.res", old);
  disk.Fill();
  ScoreFileName = "disk/vortel.res";
  Score = 75;
  PlayerName = "Eve";
  try {
    InsertScore();
    ADD_FAILURE() << "stored on a full disk";
  } catch (const platform::RuntimeFailure& failure) {
    EXPECT_EQ(failure.Code, platform::IoError::DiskWrite);
    EXPECT_STREQ(failure.what(),
                 "vortel: runtime error 101: disk write error in 'disk/vortel.res' (No space "
                 "left on device); the score 75 of 'Eve' is not stored");
  }
  EXPECT_EQ(FileBytes("disk/vortel.res"), old);
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator("disk"))
    left.push_back(entry.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"filler", "vortel.res"}));
}

// A back-end that notes its turns at the folder and the files replaced, and that can
// refuse the turn (as the page does when another tab never gives it back). The table it
// holds is changed by another instance while the turn is being taken.
class TurnNotingBackend : public platform::NullBackend {
 public:
  bool FolderTaken(const std::string& file) override {
    events.push_back("taken " + file);
    if (refuse) return false;
    if (!otherTable.empty()) testsupport::WriteFileBytes(file, otherTable);
    return true;
  }
  void FolderGiven(const std::string& file) override { events.push_back("given " + file); }
  void FileReplaced(const std::string& name) override { events.push_back("replaced " + name); }

  std::vector<std::string> events;
  bool refuse = false;
  Bytes otherTable;
};

TEST_F(ScoresTest, TheBackendsTurnHoldsEveryReadThatMustSeeTheStoredTable) {
  TurnNotingBackend backend;
  platform::InstallBackend(&backend);
  const Bytes ours = Encode(Table({90, 80, 70, 60, 50, 40, 30, 20, 10, 5}));
  const Bytes theirs = Encode(Table({95, 85, 75, 65, 55, 45, 35, 25, 15, 6}));

  // Entering a score: what the other instance stored is read inside the turn, and the
  // rewrite is kept before the turn is given back.
  WriteBytes("vortel.res", ours);
  backend.otherTable = theirs;
  Score = 77;
  PlayerName = "Eve";
  InsertScore();
  EXPECT_EQ(backend.events, (std::vector<std::string>{"taken vortel.res", "replaced vortel.res",
                                                      "given vortel.res"}));
  Entries expected = Decode(theirs);
  expected.insert(expected.begin() + 2, {"Eve", 77});
  expected.pop_back();
  EXPECT_EQ(Decode(FileBytes("vortel.res")), expected);

  // The table dialog's read sees the stored table too.
  backend.events.clear();
  WriteBytes("vortel.res", ours);
  const ScoreTable read = ReadStoredScoreRecords();
  EXPECT_EQ(read[0].Score, 95);
  EXPECT_EQ(backend.events, (std::vector<std::string>{"taken vortel.res", "given vortel.res"}));

  // A turn that never comes is the lock's report; the table stays as it was.
  backend.events.clear();
  backend.otherTable.clear();
  backend.refuse = true;
  WriteBytes("vortel.res", ours);
  for (const auto& attempt : {+[] { InsertScore(); }, +[] { ReadStoredScoreRecords(); }}) {
    try {
      attempt();
      ADD_FAILURE() << "no runtime error";
    } catch (const platform::RuntimeFailure& failure) {
      EXPECT_EQ(failure.Code, platform::IoError::AccessDenied);
      const std::string report = failure.what();
      EXPECT_EQ(report.rfind("vortel: runtime error 5: file access denied in 'vortel.res' "
                             "(locked by another instance)",
                             0),
                0u)
          << report;
    }
  }
  EXPECT_EQ(backend.events, (std::vector<std::string>{"taken vortel.res", "taken vortel.res"}));
  EXPECT_EQ(FileBytes("vortel.res"), ours);
  platform::InstallBackend(nullptr);
}

}  // namespace
