// Script files travel as bug reports: only a regular file of a sane size is read, at once,
// and anything else is one line on stderr.
#include "platform/script/script_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/work_dir.h"

namespace {

using platform::LoadScriptFile;

TEST(ScriptFileTest, OnlyARegularFileOfASaneSizeIsRead) {
  testsupport::ScopedWorkDir dir;
  testsupport::WriteFileBytes("good.script", {'w', 'a', 'i', 't', ' ', '5', '\n'});
  ASSERT_EQ(::mkfifo("pipe.script", 0600), 0);  // nobody writes it: a read would wait forever
  std::filesystem::create_directory("folder.script");
  testsupport::WriteFileBytes("huge.script", {});
  ASSERT_EQ(::truncate("huge.script", static_cast<off_t>(platform::ScriptByteLimit + 1)), 0);

  const auto good = LoadScriptFile("vortel-replay", "good.script");
  ASSERT_TRUE(good.has_value());
  EXPECT_EQ(good->EndUs, 5000u);

  const struct {
    const char* File;
    const char* Reason;
  } refused[] = {{"pipe.script", "not a regular file"},
                 {"folder.script", "not a regular file"},
                 {"huge.script", "file too large"},
                 {"missing.script", "file not found"}};
  for (const auto& c : refused) {
    SCOPED_TRACE(c.File);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(LoadScriptFile("vortel-replay", c.File).has_value());
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, std::string("vortel-replay: cannot read '") + c.File + "': " + c.Reason + "\n");
  }
}

}  // namespace
