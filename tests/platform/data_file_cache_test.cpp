// The kept data files: kept by full path, so that one name in two folders is two files;
// a stamped copy only while the file's stamp is the same; and forgetting.
#include "platform/data_file_cache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/work_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;

// The tests keep some contents under a name with KeepDataFile, then change the folder or the file
// and check whether KeptDataFile still hands them out or gives null. The kept contents differ from
// what is on disk, if anything is there at all, so a match can come only from the kept copy. For a
// stamped copy the caller takes StampOf first and passes the stamp both when keeping and when
// asking.
void Write(const std::string& name, const std::string& text) {
  std::ofstream(name, std::ios::binary | std::ios::trunc) << text;
}

class DataFileCacheTest : public ::testing::Test {
 protected:
  // The kept files outlast a test object, so they are dropped here before the next test asks for
  // the same names.
  void TearDown() override { ForgetDataFiles(); }
  testsupport::ScopedWorkDir work_;
};

TEST_F(DataFileCacheTest, OneNameInTwoFoldersIsTwoFiles) {
  fs::create_directory("a");
  fs::create_directory("b");
  KeepDataFile("pic.put", "here");
  fs::current_path("a");
  // The relative name now means a/pic.put, for which nothing is kept yet.
  EXPECT_EQ(KeptDataFile("pic.put"), nullptr);
  KeepDataFile("pic.put", "in a");
  fs::current_path("../b");
  EXPECT_EQ(KeptDataFile("pic.put"), nullptr);
  fs::current_path("..");
  ASSERT_NE(KeptDataFile("pic.put"), nullptr);
  EXPECT_EQ(*KeptDataFile("pic.put"), "here");
  // The full path finds what was kept under the bare name from inside folder a.
  ASSERT_NE(KeptDataFile(fs::absolute("a/pic.put").string()), nullptr);
  EXPECT_EQ(*KeptDataFile(fs::absolute("a/pic.put").string()), "in a");

  ForgetDataFile("pic.put");
  EXPECT_EQ(KeptDataFile("pic.put"), nullptr);
  EXPECT_NE(KeptDataFile("a/pic.put"), nullptr);
  ForgetDataFiles();
  EXPECT_EQ(KeptDataFile("a/pic.put"), nullptr);
}

TEST_F(DataFileCacheTest, AStampedCopyHoldsOnlyWhileTheFileIsUnchanged) {
  Write("hints.hlp", "{a}1\nx\n");
  const auto stamp = StampOf("hints.hlp");
  ASSERT_TRUE(stamp);
  EXPECT_EQ(StampOf("hints.hlp"), stamp);
  KeepDataFile("hints.hlp", "lines", *stamp);
  ASSERT_NE(KeptDataFile("hints.hlp", *stamp), nullptr);
  EXPECT_EQ(*KeptDataFile("hints.hlp", *stamp), "lines");

  // The text grows from 7 to 8 bytes, so the two states differ even if both writes get the same
  // file time.
  Write("hints.hlp", "{a}1\nxy\n");  // longer
  const auto longer = StampOf("hints.hlp");
  ASSERT_TRUE(longer);
  EXPECT_NE(longer, stamp);
  EXPECT_EQ(KeptDataFile("hints.hlp", *longer), nullptr);

  fs::last_write_time("hints.hlp", fs::last_write_time("hints.hlp") - std::chrono::hours(1));
  EXPECT_NE(StampOf("hints.hlp"), longer);  // touched

  // The same 8 bytes under the same name, but in another file moved into place.
  Write("other.hlp", "{a}1\nxy\n");
  fs::rename("other.hlp", "hints.hlp");  // replaced
  EXPECT_NE(StampOf("hints.hlp"), longer);

  fs::remove("hints.hlp");
  EXPECT_FALSE(StampOf("hints.hlp"));
}

}  // namespace
