// Screenshot files: never under a game file's name, whole or not at all on a full disk,
// and no more than a run's number of them.
#include "platform/shot_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>

#include "platform/files.h"
#include "platform/graphics.h"
#include "support/platform_reset.h"
#include "support/small_file_system.h"
#include "support/work_dir.h"

namespace {

namespace fs = std::filesystem;

class ShotFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ResetPlatform();
    int driver = 0, mode = 0;
    platform::InitGraph(driver, mode, "");
  }
  void TearDown() override { testsupport::ResetPlatform(); }

  static std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
    return names;
  }

  testsupport::ScopedWorkDir dir_;
};

// `shot vortel.res` in a fresh folder must not become the score table (a PNG the game
// then cannot read), nor any other of the game's files or their temporary files.
TEST_F(ShotFileTest, ShotsNeverTakeTheNameOfAGameFileThereOrNot) {
  fs::create_directory("shots");
  for (const char* name : {"vortel.res", "vortel.hlp", "vortel.dat", "vortel_e.put", "ok_1.put",
                           "rowmans.jhf", "vortel.res.tmp-1-1", "shots/vortel.res"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(platform::MayWriteShot(name));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(platform::SaveShot(name, false));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "vortel: screenshot '" + std::string(name) + "' not written\n");
  }
  EXPECT_EQ(Names("."), std::set<std::string>{"shots"});
  EXPECT_TRUE(fs::is_empty("shots"));
  for (const char* name : {"vortel.png", "vortel.res.png", "my-vortel.res"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(platform::SaveShot(name, false));
  }
}

// A full disk leaves neither an empty nor a half-written picture, and an earlier shot of
// the same name stays whole: for real on a small file system, and where the file layer's
// faults make each step fail.
TEST_F(ShotFileTest, AShotThatCannotBeWrittenWholeLeavesNothing) {
  const testsupport::Bytes earlier = [] {
    EXPECT_TRUE(platform::SaveShot("earlier.png", false));
    return testsupport::ReadFileBytes("earlier.png");
  }();
  platform::SetFillStyle(platform::SolidFill, 4);
  platform::Bar(0, 0, 639, 479);  // a different picture from here on
  using platform::testing::FileOp;
  for (const FileOp op :
       {FileOp::Open, FileOp::Write, FileOp::Sync, FileOp::Close, FileOp::Rename}) {
    SCOPED_TRACE(platform::testing::FileOpName(op));
    for (const char* name : {"new.png", "earlier.png"}) {
      platform::testing::FailNth(op, 1, ENOSPC);
      testing::internal::CaptureStderr();
      EXPECT_FALSE(platform::SaveShot(name, false));
      testing::internal::GetCapturedStderr();
      platform::testing::ClearFaults();
      EXPECT_EQ(Names("."), std::set<std::string>{"earlier.png"});
      EXPECT_EQ(testsupport::ReadFileBytes("earlier.png"), earlier);
    }
  }

  const testsupport::SmallFileSystem disk(dir_.Path() / "disk", 64 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << "no right to mount a small file system here";
  fs::copy_file("earlier.png", "disk/earlier.png");
  disk.Fill();
  for (const char* name : {"disk/new.png", "disk/earlier.png"}) {
    SCOPED_TRACE(name);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(platform::SaveShot(name, false));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "vortel: screenshot '" + std::string(name) + "' not written\n");
    EXPECT_EQ(Names("disk"), (std::set<std::string>{"earlier.png", "filler"}));
    EXPECT_EQ(testsupport::ReadFileBytes("disk/earlier.png"), earlier);
  }
}

// A script cannot fill the disk with shots: past the run's number one line says so, and
// nothing more is written or said.
TEST_F(ShotFileTest, ARunWritesAtMostItsNumberOfShots) {
  platform::testing::SetShotLimit(3);
  testing::internal::CaptureStderr();
  int written = 0;
  for (int i = 0; i < 6; ++i) written += platform::SaveShot(std::to_string(i) + ".png", false);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "vortel: 3 screenshots written; no more are written in this run\n");
  EXPECT_EQ(written, 3);
  EXPECT_EQ(Names("."), (std::set<std::string>{"0.png", "1.png", "2.png"}));
}

}  // namespace
