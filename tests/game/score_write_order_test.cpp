// The order in which a score write reaches the system: the new table is written beside the
// old one, synced to the disk as a whole (after the C library's buffer is flushed), renamed
// over the old one, and then the folder is synced. This test program puts its own fsync
// and rename in front of the C library's, so it sees the calls the system really gets,
// whatever the file layer believes it does.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "game/scores.h"
#include "game/state.h"
#include "game_fixture.h"

namespace {

// What the system was asked, while `watching`: "fsync PATH" with the bytes the file held
// then, or "rename FROM TO".
struct Call {
  std::string What;
  std::vector<std::uint8_t> Bytes;
};
bool watching = false;
std::vector<Call> calls;

std::string PathOf(int fd) {
  std::error_code error;
  return std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), error).string();
}

// A file's bytes as the disk is to have them, read through another descriptor.
std::vector<std::uint8_t> BytesOf(int fd) {
  std::vector<std::uint8_t> bytes;
  const int copy = ::open(("/proc/self/fd/" + std::to_string(fd)).c_str(), O_RDONLY);
  if (copy < 0) return bytes;
  std::uint8_t buffer[512];
  for (ssize_t n; (n = ::read(copy, buffer, sizeof buffer)) > 0;)
    bytes.insert(bytes.end(), buffer, buffer + n);
  ::close(copy);
  return bytes;
}

}  // namespace

extern "C" int fsync(int fd) {
  if (watching) {
    const bool folder = std::filesystem::is_directory(PathOf(fd));
    calls.push_back({"fsync " + PathOf(fd), folder ? std::vector<std::uint8_t>{} : BytesOf(fd)});
  }
  return static_cast<int>(::syscall(SYS_fsync, fd));
}

extern "C" int rename(const char* from, const char* to) noexcept {
  if (watching) calls.push_back({std::string("rename ") + from + " " + to, {}});
  return static_cast<int>(::syscall(SYS_renameat, AT_FDCWD, from, AT_FDCWD, to));
}

namespace {

class ScoreWriteOrderTest : public gametest::GameTest {
 protected:
  void TearDown() override {
    watching = false;
    calls.clear();
    GameTest::TearDown();
  }
};

TEST_F(ScoreWriteOrderTest, NewTableIsSyncedWholeThenRenamedThenItsFolderSynced) {
  CreateScoreFile();  // ten default entries
  Score = 75;
  PlayerName = "Eve";
  watching = true;
  InsertScore();
  watching = false;

  const std::string folder = std::filesystem::current_path().string();
  const std::vector<std::uint8_t> table = testsupport::ReadFileBytes("vortel.res");
  ASSERT_EQ(table.size(), 150u);
  EXPECT_EQ(ReadScoreRecords()[0].Name, "Eve");
  ASSERT_EQ(calls.size(), 3u) << "one sync of the new table, its rename, one sync of the folder";
  // The synced file is the new table in full, under its temporary name.
  const std::string syncedFile = calls[0].What.substr(std::string("fsync ").size());
  const std::string temporary = std::filesystem::path(syncedFile).filename().string();
  EXPECT_EQ(temporary.rfind("vortel.res.tmp-" + std::to_string(::getpid()) + "-", 0), 0u)
      << calls[0].What;
  EXPECT_EQ(calls[0].Bytes, table) << "synced before it held the whole table";
  EXPECT_EQ(calls[1].What, "rename " + temporary + " vortel.res");
  EXPECT_EQ(calls[2].What, "fsync " + folder);
}

}  // namespace
