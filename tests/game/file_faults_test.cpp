// Disk faults around the score file: whichever open, read, write, close or rename fails,
// the table on disk is the old one byte for byte or the complete new one, a failure is
// reported with the file's name, and no temporary file stays in the directory. A table
// that exists but cannot be opened is kept, and files planted under temporary names are
// never followed. Faults while the intro reads its stroke file stop it with the report.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "game/intro.h"
#include "game/scores.h"
#include "game/state.h"
#include "game_fixture.h"
#include "platform/data_file_cache.h"
#include "platform/files.h"
#include "platform/runtime_error.h"

namespace {

using platform::testing::FileOp;
using Bytes = std::vector<std::uint8_t>;

constexpr FileOp AllOps[] = {FileOp::Open,  FileOp::Read,   FileOp::Write,
                             FileOp::Close, FileOp::Rename, FileOp::Sync};
// Further than any of the operations goes: the counts run into the successful calls.
constexpr int MaxNth = 25;

class FileFaultsTest : public gametest::GameTest {
 protected:
  void TearDown() override {
    platform::testing::ClearFaults();
    GameTest::TearDown();
  }

  static Bytes FileBytes(const std::string& name) { return testsupport::ReadFileBytes(name); }
  static void WriteBytes(const std::string& name, const Bytes& bytes) {
    testsupport::WriteFileBytes(name, bytes);
  }
  static Bytes Encode(const ScoreTable& table) {
    Bytes bytes;
    for (const ScoreRecord& record : table) {
      const ScoreRecordBytes encoded = EncodeScoreRecord(record);
      bytes.insert(bytes.end(), encoded.begin(), encoded.end());
    }
    return bytes;
  }
  static ScoreTable Table(std::initializer_list<int> scores) {
    ScoreTable table;
    char name = 'A';
    std::size_t i = 0;
    for (int score : scores)
      table[i++] = {std::string(3, name++), static_cast<std::int16_t>(score)};
    return table;
  }
  // Nothing in the directory but the score file itself.
  static std::vector<std::string> OtherFiles() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("."))
      if (entry.path().filename() != "vortel.res") names.push_back(entry.path().filename());
    return names;
  }
  static void ExpectReportNamesTheScoreFile(const platform::RuntimeFailure& failure) {
    const std::string report = failure.what();
    EXPECT_EQ(report.rfind("vortel: runtime error " + std::to_string(failure.Code) + ": ", 0), 0u)
        << report;
    EXPECT_NE(report.find("'vortel.res"), std::string::npos) << report;
    EXPECT_EQ(report.find('\n'), std::string::npos) << report;
  }
};

TEST_F(FileFaultsTest, InsertScoreKeepsTheOldTableOrWritesTheWholeNewOne) {
  Bytes old = Encode(Table({90, 80, 70, 60, 50, 40, 30, 20, 10, 5}));
  old[15 + 6] = 'q';  // a meaningless byte behind a name survives a failure too
  const Bytes expected = Encode({{{"AAA", 90},
                                  {"BBB", 80},
                                  {"Eve", 75},
                                  {"CCC", 70},
                                  {"DDD", 60},
                                  {"EEE", 50},
                                  {"FFF", 40},
                                  {"GGG", 30},
                                  {"HHH", 20},
                                  {"III", 10}}});

  for (FileOp op : AllOps) {
    int failures = 0;
    bool succeeded = false;
    for (int nth = 1; nth <= MaxNth; ++nth) {
      SCOPED_TRACE(std::string(platform::testing::FileOpName(op)) + " number " +
                   std::to_string(nth) + " fails");
      WriteBytes("vortel.res", old);
      platform::testing::ClearFaults();
      platform::testing::FailNth(op, nth);
      Score = 75;
      PlayerName = "Eve";
      try {
        InsertScore();
        succeeded = true;
        EXPECT_EQ(FileBytes("vortel.res"), expected);
      } catch (const platform::RuntimeFailure& failure) {
        ++failures;
        // The operations are counted from the first: once one count passes them all,
        // every later count does too.
        EXPECT_FALSE(succeeded) << "fails after a smaller count succeeded";
        EXPECT_NE(failure.Code, 0);
        ExpectReportNamesTheScoreFile(failure);
        EXPECT_EQ(FileBytes("vortel.res"), old);
      }
      platform::testing::ClearFaults();
      EXPECT_EQ(OtherFiles(), std::vector<std::string>{});
    }
    EXPECT_GT(failures, 0) << platform::testing::FileOpName(op) << " is never used by a rewrite";
    EXPECT_TRUE(succeeded) << platform::testing::FileOpName(op) << " still fails at number "
                           << MaxNth;
  }
}

TEST_F(FileFaultsTest, ReadScoreTableFailureChangesNothing) {
  const Bytes old = Encode(Table({90, 80, 70, 60, 50, 40, 30, 20, 10, 5}));
  for (FileOp op : {FileOp::Open, FileOp::Read, FileOp::Close}) {
    for (int nth : {1, 5, 10}) {
      if (op != FileOp::Read && nth > 1) continue;
      SCOPED_TRACE(std::string(platform::testing::FileOpName(op)) + " number " +
                   std::to_string(nth) + " fails");
      WriteBytes("vortel.res", old);
      LeaderName = "before";
      LeaderScore = 1;
      LowestScore = 1;
      platform::testing::FailNth(op, nth);
      try {
        ReadScoreTable();
        ADD_FAILURE() << "no runtime error";
      } catch (const platform::RuntimeFailure& failure) {
        ExpectReportNamesTheScoreFile(failure);
      }
      platform::testing::ClearFaults();
      // No partial table is used.
      EXPECT_EQ(LeaderName, "before");
      EXPECT_EQ(LeaderScore, 1);
      EXPECT_EQ(LowestScore, 1);
      EXPECT_EQ(FileBytes("vortel.res"), old);
    }
  }
}

// A fault while the default table is written is not reported, but what it leaves must
// not keep the game from starting: either a whole default table, or no file, so that the
// next start writes one again.
TEST_F(FileFaultsTest, DefaultTableIsWholeOrAbsentAfterAFault) {
  const Bytes defaults = [] {
    ScoreTable table;
    table.fill({std::string(DefaultScoreName), DefaultScore});
    return Encode(table);
  }();
  for (FileOp op : AllOps) {
    for (int nth = 1; nth <= 12; ++nth) {
      SCOPED_TRACE(std::string(platform::testing::FileOpName(op)) + " number " +
                   std::to_string(nth) + " fails");
      std::filesystem::remove("vortel.res");
      platform::testing::FailNth(op, nth);
      CreateScoreFile();
      platform::testing::ClearFaults();
      EXPECT_EQ(OtherFiles(), std::vector<std::string>{});
      if (std::filesystem::exists("vortel.res")) {
        EXPECT_EQ(FileBytes("vortel.res"), defaults);
      }
      // The next start gets its table.
      CreateScoreFile();
      EXPECT_EQ(FileBytes("vortel.res"), defaults);
      EXPECT_NO_THROW(ReadScoreTable());
    }
  }
}

// Only a table that is not there gets the defaults: one that exists but cannot be opened
// is the player's, and stays as it is while the start stops with the report naming it.
TEST_F(FileFaultsTest, TableThatCannotBeOpenedIsKeptAndReported) {
  namespace fs = std::filesystem;
  const Bytes table = Encode(Table({90, 80, 70, 60, 50, 40, 30, 20, 10, 5}));
  struct Case {
    const char* name;
    std::function<void()> plant;
    int code;
  };
  const Case cases[] = {
      {"a failing open",
       [&] {
         WriteBytes("vortel.res", table);
         platform::testing::FailNth(FileOp::Open, 1);
       },
       platform::IoError::AccessDenied},
      {"a FIFO", [] { ASSERT_EQ(::mkfifo("vortel.res", 0644), 0); },
       platform::IoError::AccessDenied},
      {"a folder", [] { fs::create_directory("vortel.res"); }, platform::IoError::AccessDenied},
      {"a link to itself", [] { fs::create_symlink("vortel.res", "vortel.res"); },
       platform::IoError::AccessDenied},
      {"a link to a device", [] { fs::create_symlink("/dev/zero", "vortel.res"); },
       platform::IoError::AccessDenied},
      {"a link to nowhere", [] { fs::create_symlink("gone.res", "vortel.res"); },
       platform::IoError::FileNotFound},
      {"a huge file",
       [&] {
         Bytes huge = table;
         huge.resize(platform::MaxReadFileSize + 1, 0);
         WriteBytes("vortel.res", huge);
       },
       platform::IoError::DiskRead},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all("vortel.res");
    c.plant();
    const auto kind = fs::symlink_status("vortel.res").type();
    const Bytes before = kind == fs::file_type::regular ? FileBytes("vortel.res") : Bytes{};
    try {
      CreateScoreFile();
      ADD_FAILURE() << "no runtime error";
    } catch (const platform::RuntimeFailure& failure) {
      EXPECT_EQ(failure.Code, c.code);
      EXPECT_NE(std::string(failure.what()).find("in 'vortel.res'"), std::string::npos)
          << failure.what();
    }
    platform::testing::ClearFaults();
    EXPECT_EQ(fs::symlink_status("vortel.res").type(), kind);
    if (kind == fs::file_type::regular) {
      EXPECT_EQ(FileBytes("vortel.res"), before);
    }
    EXPECT_EQ(OtherFiles(), std::vector<std::string>{});
  }
}

// A missing table that cannot be written says why, not "file not found".
TEST_F(FileFaultsTest, TableThatCannotBeCreatedIsReportedWithTheReason) {
  struct Case {
    const char* name;
    FileOp op;
    int nth;
    const char* report;
  };
  const Case cases[] = {
      {"the folder refuses new files", FileOp::Open, 2,
       "vortel: runtime error 5: file access denied in 'vortel.res'"},
      {"the disk is full", FileOp::Write, 3, "vortel: runtime error 101: disk write error in"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove("vortel.res");
    platform::testing::FailNth(c.op, c.nth);
    CreateScoreFile();
    platform::testing::ClearFaults();
    try {
      ReadScoreTable();
      ADD_FAILURE() << "no runtime error";
    } catch (const platform::RuntimeFailure& failure) {
      EXPECT_EQ(std::string(failure.what()).rfind(c.report, 0), 0u) << failure.what();
    }
    EXPECT_EQ(OtherFiles(), std::vector<std::string>{});
  }
}

// Files planted under the names a rewrite might use are never followed or written.
TEST_F(FileFaultsTest, PlantedTemporaryFilesAreNeverFollowed) {
  namespace fs = std::filesystem;
  const Bytes victim = {'m', 'i', 'n', 'e'};
  WriteBytes("victim", victim);
  WriteBytes("vortel.res", Encode(Table({90, 80, 70, 60, 50, 40, 30, 20, 10, 5})));
  fs::create_symlink("victim", "vortel.res.tmp");
  // FIFOs under the names this process tries first (fewer than a rewrite tries in all).
  for (int serial = 1; serial <= 50; ++serial) {
    const std::string name =
        "vortel.res.tmp-" + std::to_string(::getpid()) + "-" + std::to_string(serial);
    ASSERT_EQ(::mkfifo(name.c_str(), 0644), 0);
  }
  for (int i = 0; i < 3; ++i) {
    Score = static_cast<std::int16_t>(95 + i);
    PlayerName = "Eve";
    InsertScore();
  }
  CreateScoreFile();
  ReadScoreTable();
  EXPECT_EQ(LeaderScore, 97);
  EXPECT_EQ(FileBytes("victim"), victim);
  EXPECT_TRUE(fs::is_symlink("vortel.res.tmp"));
  EXPECT_FALSE(fs::is_symlink("vortel.res"));
}

TEST_F(FileFaultsTest, StrokeFileFaultsStopTheIntroWithTheReport) {
  // Three strokes: 12 two-byte records.
  const Bytes strokes = {200, 0, 150, 0, 210, 0, 160, 0, 220, 0, 170, 0};
  WriteBytes("vortel.dat", strokes);
  for (FileOp op : {FileOp::Open, FileOp::Read, FileOp::Close}) {
    int failures = 0;
    bool drawn = false;
    for (int nth = 1; nth <= 10 && !drawn; ++nth) {
      SCOPED_TRACE(std::string(platform::testing::FileOpName(op)) + " number " +
                   std::to_string(nth) + " fails");
      platform::ForgetDataFiles();  // read from the disk at every try
      platform::testing::FailNth(op, nth);
      try {
        DrawLogoStrokes();
        drawn = true;
      } catch (const platform::RuntimeFailure& failure) {
        ++failures;
        EXPECT_NE(std::string(failure.what()).find("'vortel.dat'"), std::string::npos)
            << failure.what();
      }
      platform::testing::ClearFaults();
      EXPECT_EQ(FileBytes("vortel.dat"), strokes);
    }
    // One open and one close; a read for each of the six coordinates.
    EXPECT_EQ(failures, op == FileOp::Read ? 6 : 1) << platform::testing::FileOpName(op);
    EXPECT_TRUE(drawn) << platform::testing::FileOpName(op);
  }
}

// Strokes read whole are kept and drawn again without a file operation, also once the
// file is gone; a read that failed kept nothing.
TEST_F(FileFaultsTest, StrokeFileIsReadFromTheDiskUntilItWasReadWhole) {
  const Bytes strokes = {200, 0, 150, 0, 210, 0, 160, 0, 220, 0, 170, 0};
  WriteBytes("vortel.dat", strokes);
  platform::testing::FailNth(FileOp::Read, 4);
  EXPECT_THROW(DrawLogoStrokes(), platform::RuntimeFailure);
  platform::testing::ClearFaults();
  FillScreen(15);
  DrawLogoStrokes();
  const std::vector<std::uint8_t> drawn = Frame();
  std::filesystem::remove("vortel.dat");
  platform::testing::FailNth(FileOp::Open, 1);
  FillScreen(15);
  EXPECT_NO_THROW(DrawLogoStrokes());
  platform::testing::ClearFaults();
  EXPECT_TRUE(Frame() == drawn);
  EXPECT_GT(std::count(drawn.begin(), drawn.end(), 4), 30);  // three strokes of 11 pixels
}

// A stroke file that is a FIFO or a device stops the start at once instead of waiting
// or drawing without end; so does one far larger than any logo.
TEST_F(FileFaultsTest, StrokeFileThatIsNoFileOrHugeStopsAtOnce) {
  namespace fs = std::filesystem;
  const struct {
    const char* name;
    std::function<void()> plant;
    const char* report;
  } cases[] = {
      {"a FIFO", [] { ASSERT_EQ(::mkfifo("vortel.dat", 0644), 0); },
       "vortel: runtime error 5: file access denied in 'vortel.dat'"},
      {"/dev/zero", [] { fs::create_symlink("/dev/zero", "vortel.dat"); },
       "vortel: runtime error 5: file access denied in 'vortel.dat'"},
      {"a huge file", [] { WriteBytes("vortel.dat", Bytes(128 * 1024 + 4, 100)); },
       "vortel: runtime error 100: file too large in 'vortel.dat'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove("vortel.dat");
    c.plant();
    try {
      DrawLogoStrokes();
      ADD_FAILURE() << "no runtime error";
    } catch (const platform::RuntimeFailure& failure) {
      EXPECT_EQ(std::string(failure.what()), c.report);
    }
  }
}

}  // namespace
