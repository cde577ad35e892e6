// Whole-file replacement: where a link really leads, and a stop signal that comes while
// the new file is half made, which must wait until the file is in place.
#include "platform/file_replace.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>

#include "support/platform_reset.h"
#include "support/work_dir.h"

namespace {

namespace fs = std::filesystem;

class FileReplaceTest : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::ResetPlatform(); }
  void TearDown() override { testsupport::ResetPlatform(); }
  testsupport::ScopedWorkDir dir_;
};

TEST_F(FileReplaceTest, LinksAreFollowedToTheFileTheyLeadTo) {
  fs::create_directory("synced");
  testsupport::WriteFileBytes("synced/table", {1});
  fs::create_symlink("synced/table", "relative");
  fs::create_symlink(dir_.Path() / "synced" / "table", "absolute");
  fs::create_symlink("table", "synced/inner");  // relative to its own folder
  fs::create_symlink("synced/inner", "chain");
  fs::create_symlink("synced/gone", "dangling");
  fs::create_symlink("loop", "loop");
  const struct {
    const char* name;
    std::string file;
  } cases[] = {
      {"plain", "plain"},
      {"synced/table", "synced/table"},
      {"relative", "synced/table"},
      {"absolute", (dir_.Path() / "synced" / "table").string()},
      {"chain", "synced/table"},
      {"dangling", "synced/gone"},  // where a new file would go
      {"loop", "loop"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(platform::LinkedFile(c.name), c.file);
  }
}

// A signal that would end the program in the middle of a rewrite arrives only once the
// new file is in place, so that it never leaves a temporary file behind.
TEST_F(FileReplaceTest, AStopSignalDuringARewriteWaitsUntilTheFileIsInPlace) {
  static bool arrived = false;
  static std::string seen;
  struct sigaction action {
  }, previous{};
  action.sa_handler = [](int) {
    arrived = true;
    seen.clear();
    for (const auto& entry : fs::directory_iterator(".")) seen += entry.path().filename().string();
  };
  sigemptyset(&action.sa_mask);
  ASSERT_EQ(sigaction(SIGTERM, &action, &previous), 0);
  testsupport::WriteFileBytes("table", {1});
  const int code = platform::ReplaceFile("table", 1, [](platform::RecordFile& file) {
    raise(SIGTERM);
    EXPECT_FALSE(arrived) << "the signal came while the file was half made";
    return file.Write("\2", platform::IoCheck::Off);
  });
  sigaction(SIGTERM, &previous, nullptr);
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(arrived);
  EXPECT_EQ(seen, "table");
  EXPECT_EQ(testsupport::ReadFileBytes("table"), testsupport::Bytes{2});
}

}  // namespace
