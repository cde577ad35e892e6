// Record and text files: I/O results with checking off, runtime error reports with checking
// on, overlong text lines, and the injected faults the score file's tests rely on.
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/headless/headless_backend.h"
#include "platform/runtime_error.h"
#include "support/platform_reset.h"

namespace {

namespace fs = std::filesystem;
using platform::IoCheck;
using platform::RecordFile;
using platform::TextFile;
using platform::testing::FileOp;

// Each test works in a fresh directory of its own, so names are plain and relative.
class FilesTest : public ::testing::Test {
 protected:
  // The temporary folder is named after the process id and the test, so test processes running
  // side by side do not share one. Anything left under that name goes before the folder is made,
  // and the old current directory is saved before the move, since TearDown has to go back there.
  void SetUp() override {
    testsupport::ResetPlatform();
    home_ = fs::current_path();
    dir_ = fs::temp_directory_path() /
           ("vortel_files_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::current_path(dir_);
  }
  // The process leaves the folder before it is deleted; otherwise the current directory would be
  // one that no longer exists, and the next SetUp could not read it for home_.
  void TearDown() override {
    fs::current_path(home_);
    fs::remove_all(dir_);
    testsupport::ResetPlatform();
  }

  // The stream is a temporary: it is flushed and closed at the end of the statement, so the whole
  // content is on file when the caller opens it. Binary mode keeps line ends as given.
  static void WriteBytes(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }
  // A missing file gives "", just like an empty one; a test that must tell the two apart has to
  // ask fs::exists.
  static std::string ReadBytes(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  // The report a checked operation stops with, or "" when it did not stop.
  template <typename Operation>
  static std::string ReportOf(Operation operation, int expectedCode) {
    // Only RuntimeFailure is caught, and its code is compared here. An operation that does not
    // stop never reaches that comparison; the caller notices because "" differs from the report it
    // expects.
    try {
      operation();
    } catch (const platform::RuntimeFailure& failure) {
      EXPECT_EQ(failure.Code, expectedCode);
      return failure.what();
    }
    return "";
  }

  fs::path home_, dir_;
};

TEST_F(FilesTest, RecordsComeBackInOrderAndEofFollowsThePosition) {
  RecordFile out;
  // The record length is fixed at Create, and Write gets no length of its own: each call takes 3
  // bytes. The ending zero of "abc" is the fourth byte and does not reach the file, which holds
  // bare records without a header or separators.
  ASSERT_EQ(out.Create("vortel.res", 3, IoCheck::On), 0);
  EXPECT_EQ(out.Write("abc", IoCheck::On), 0);
  EXPECT_EQ(out.Write("def", IoCheck::On), 0);
  EXPECT_EQ(out.Close(IoCheck::On), 0);
  EXPECT_FALSE(out.IsOpen());
  EXPECT_EQ(ReadBytes("vortel.res"), "abcdef");

  RecordFile in;
  ASSERT_EQ(in.Open("vortel.res", 3, IoCheck::On), 0);
  std::array<char, 3> record{};
  EXPECT_FALSE(in.Eof());
  EXPECT_EQ(in.Read(record.data(), IoCheck::On), 0);
  EXPECT_EQ(std::string(record.data(), 3), "abc");
  // One of two records is read, so the position is 3 of 6. Eof turns true directly after the
  // second read, without a failing read first, so a caller can loop on it.
  EXPECT_FALSE(in.Eof());
  EXPECT_EQ(in.Read(record.data(), IoCheck::On), 0);
  EXPECT_EQ(std::string(record.data(), 3), "def");
  EXPECT_TRUE(in.Eof());
  EXPECT_EQ(in.Close(IoCheck::On), 0);

  // Create empties a file that exists.
  ASSERT_EQ(out.Create("vortel.res", 3, IoCheck::On), 0);
  EXPECT_EQ(out.Close(IoCheck::On), 0);
  EXPECT_EQ(ReadBytes("vortel.res"), "");
  ASSERT_EQ(in.Open("vortel.res", 3, IoCheck::On), 0);
  EXPECT_TRUE(in.Eof());
}

TEST_F(FilesTest, DestructorClosesAndKeepsWhatWasWritten) {
  {
    RecordFile out;
    ASSERT_EQ(out.Create("vortel.res", 2, IoCheck::On), 0);
    ASSERT_EQ(out.Write("xy", IoCheck::On), 0);
  }
  EXPECT_EQ(ReadBytes("vortel.res"), "xy");
}

TEST_F(FilesTest, ShortRecordIsReadPastEndOfFile) {
  WriteBytes("vortel.res", std::string(20, 'x'));  // one 15-byte record and 5 bytes
  std::array<char, 15> record{};
  for (const IoCheck check : {IoCheck::Off, IoCheck::On}) {
    SCOPED_TRACE(check == IoCheck::On ? "checking on" : "checking off");
    RecordFile file;
    // Open is checked in both rounds; only Read takes the mode under test. The first read uses
    // bytes 0 to 14, and the second finds 5 of the 15 it needs: code 100, returned with checking
    // off and thrown with checking on.
    ASSERT_EQ(file.Open("vortel.res", 15, IoCheck::On), 0);
    ASSERT_EQ(file.Read(record.data(), check), 0);
    if (check == IoCheck::Off) {
      EXPECT_EQ(file.Read(record.data(), check), 100);
    } else {
      EXPECT_EQ(ReportOf([&] { file.Read(record.data(), check); }, 100),
                "vortel: runtime error 100: read past end of file in 'vortel.res'");
    }
  }
}

TEST_F(FilesTest, OpenFailuresGiveTheirCodes) {
  fs::create_directory("scores");
  WriteBytes("plain", "not a directory");
  struct Case {
    const char* Name;
    bool Create;
    int Code;
    const char* Report;
  };
  // A missing name in an existing folder gives 2. A missing folder, or a plain file used as one,
  // gives 3. A folder used as a file gives 5, whether it is opened or created.
  const Case cases[] = {
      {"missing.res", false, 2, "vortel: runtime error 2: file not found in 'missing.res'"},
      {"nodir/vortel.res", false, 3,
       "vortel: runtime error 3: path not found in 'nodir/vortel.res'"},
      {"nodir/vortel.res", true, 3,
       "vortel: runtime error 3: path not found in 'nodir/vortel.res'"},
      {"plain/vortel.res", false, 3,
       "vortel: runtime error 3: path not found in 'plain/vortel.res'"},
      {"scores", false, 5, "vortel: runtime error 5: file access denied in 'scores'"},
      {"scores", true, 5, "vortel: runtime error 5: file access denied in 'scores'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Create ? "create " : "open ") + c.Name);
    RecordFile file;
    auto open = [&](IoCheck check) {
      return c.Create ? file.Create(c.Name, 15, check) : file.Open(c.Name, 15, check);
    };
    EXPECT_EQ(open(IoCheck::Off), c.Code);
    EXPECT_FALSE(file.IsOpen());
    // The same object is tried again with checking on, which relies on the failed first try having
    // left it closed.
    EXPECT_EQ(ReportOf([&] { open(IoCheck::On); }, c.Code), c.Report);
    if (!c.Create) {
      TextFile text;
      EXPECT_EQ(text.Open(c.Name, IoCheck::Off), c.Code);
    }
  }
}

// Only regular files open: a FIFO, a device or a folder is refused at once (the open
// never waits for a writer), and a file to read has a bounded size.
TEST_F(FilesTest, OnlyRegularFilesOfABoundedSizeOpen) {
  // No process holds the other end of this FIFO, so an open that waits for a writer would hang the
  // test instead of failing it.
  ASSERT_EQ(::mkfifo("fifo", 0644), 0);
  fs::create_symlink("/dev/zero", "zero");
  fs::create_symlink("/dev/null", "null");
  // The limit itself is still allowed: MaxReadFileSize bytes open, one byte more gives 100.
  WriteBytes("huge", std::string(platform::MaxReadFileSize + 1, 'x'));
  WriteBytes("largest", std::string(platform::MaxReadFileSize, 'x'));
  struct Case {
    const char* Name;
    int Read, Create;
  };
  const Case cases[] = {
      {"fifo", 5, 5}, {"zero", 5, 5}, {"null", 5, 5}, {"huge", 100, 0}, {"largest", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    RecordFile file;
    EXPECT_EQ(file.Open(c.Name, 2, IoCheck::Off), c.Read);
    EXPECT_EQ(file.IsOpen(), c.Read == 0);
    TextFile text;
    EXPECT_EQ(text.Open(c.Name, IoCheck::Off), c.Read);
    if (c.Read == 100) {
      EXPECT_EQ(ReportOf([&] { file.Open(c.Name, 2, IoCheck::On); }, 100),
                std::string("vortel: runtime error 100: file too large in '") + c.Name + "'");
    }
    if (std::string(c.Name) != "huge" && std::string(c.Name) != "largest") {
      EXPECT_EQ(file.Create(c.Name, 2, IoCheck::Off), c.Create);
    }
  }
  // A reader may set a smaller bound.
  WriteBytes("small", "0123");
  RecordFile file;
  // The fourth argument is an inclusive limit in bytes: the 4-byte file is refused at 3 and opens
  // at 4.
  EXPECT_EQ(file.Open("small", 2, IoCheck::Off, 3), 100);
  EXPECT_EQ(file.Open("small", 2, IoCheck::Off, 4), 0);
  EXPECT_EQ(fs::status("fifo").type(), fs::file_type::fifo);
}

// A new file beside another gets a name of its own in the same folder and never opens
// a name that is already taken, least of all through a link.
TEST_F(FilesTest, FileCreatedBesideAnotherHasANameOfItsOwn) {
  fs::create_directory("sub");
  WriteBytes("victim", "mine");
  RecordFile first, second;
  ASSERT_EQ(first.CreateBeside("sub/vortel.res", 2, IoCheck::On), 0);
  const std::string name = first.Name();
  ASSERT_EQ(name.rfind("sub/vortel.res.tmp-", 0), 0u) << name;
  // The next name this process would pick is taken by a link: it is passed over.
  const std::size_t dash = name.rfind('-');
  // Names end in a dash and a number that is expected to go up by one: after a name ending in -7,
  // the link takes the one ending in -8. If the numbering changes, the link no longer stands in
  // the way and this part proves nothing.
  const std::string next =
      name.substr(0, dash + 1) + std::to_string(std::stoi(name.substr(dash + 1)) + 1);
  // The link's target is read relative to sub, so ../victim is the file in the test's own folder.
  // Writing through the link would change its content.
  fs::create_symlink("../victim", next);
  ASSERT_EQ(second.CreateBeside("sub/vortel.res", 2, IoCheck::On), 0);
  EXPECT_NE(second.Name(), name);
  EXPECT_NE(second.Name(), next);
  EXPECT_EQ(second.Write("ab", IoCheck::On), 0);
  EXPECT_EQ(second.Sync(IoCheck::On), 0);
  EXPECT_EQ(second.Close(IoCheck::On), 0);
  EXPECT_EQ(first.Close(IoCheck::On), 0);
  EXPECT_EQ(ReadBytes(second.Name()), "ab");
  EXPECT_EQ(ReadBytes("victim"), "mine");

  platform::testing::FailNth(FileOp::Open, 1);
  EXPECT_EQ(ReportOf([&] { first.CreateBeside("sub/vortel.res", 2, IoCheck::On); }, 5),
            "vortel: runtime error 5: file access denied in 'sub/vortel.res'");
}

TEST_F(FilesTest, ReadOnlyPlacesDenyAccessOrFailTheWrite) {
  // Permission bits do not stop root, so these use places the kernel refuses.
  RecordFile file;
  if (!fs::is_directory("/sys/kernel")) GTEST_SKIP() << "no sysfs";
  EXPECT_EQ(file.Create("/sys/vortel.res", 15, IoCheck::Off), 5);

  if (!fs::exists("/proc/version")) GTEST_SKIP() << "no procfs";
  if (file.Create("/proc/version", 15, IoCheck::Off) != 0) GTEST_SKIP() << "procfs refuses";
  // The write is buffered; the kernel refuses it when the file is closed.
  ASSERT_EQ(file.Write("fifteen bytes!!", IoCheck::Off), 0);
  EXPECT_EQ(ReportOf([&] { file.Close(IoCheck::On); }, 101),
            "vortel: runtime error 101: disk write error in '/proc/version'");
  // A failed close still ends with the file closed, so the caller does not have to close it again.
  EXPECT_FALSE(file.IsOpen());
}

TEST_F(FilesTest, OperationsOnTheWrongKindOfFile) {
  WriteBytes("vortel.res", "0123456789");
  char record[2] = {'a', 'b'};
  RecordFile file;
  EXPECT_EQ(file.Read(record, IoCheck::Off), 103);
  EXPECT_EQ(file.Write(record, IoCheck::Off), 103);
  EXPECT_EQ(file.Close(IoCheck::Off), 103);
  EXPECT_EQ(ReportOf([&] { file.Close(IoCheck::On); }, 103),
            "vortel: runtime error 103: file not open");

  ASSERT_EQ(file.Open("vortel.res", 2, IoCheck::On), 0);
  // The direction is fixed when the file is opened: Write after Open gives 105, and Read after
  // Create gives 104. The refused Write leaves the ten bytes as they were.
  EXPECT_EQ(file.Write(record, IoCheck::Off), 105);
  EXPECT_EQ(file.Close(IoCheck::On), 0);
  EXPECT_EQ(file.Close(IoCheck::Off), 103);  // closed twice
  EXPECT_EQ(ReadBytes("vortel.res"), "0123456789");

  ASSERT_EQ(file.Create("out.res", 2, IoCheck::On), 0);
  EXPECT_EQ(file.Read(record, IoCheck::Off), 104);

  TextFile text;
  std::string line = "stale";
  EXPECT_EQ(text.ReadLine(line, IoCheck::Off), 103);
  // The stale text is cleared even though the call fails, so a caller that ignores the result does
  // not take the line before for a new one.
  EXPECT_EQ(line, "");
  EXPECT_EQ(text.Close(IoCheck::Off), 103);
}

TEST_F(FilesTest, TextLinesAreCutAt255Characters) {
  const std::string long300(300, 'L'), exact255(255, 'E');
  WriteBytes("vortel.hlp",
             "{exit}2\n" + long300 + "\r\nafter long\n" + exact255 + "\n\nlast without end");
  TextFile file;
  ASSERT_EQ(file.Open("vortel.hlp", IoCheck::On), 0);
  // The 300 L's come back as 255, and the other 45 are dropped with the line end instead of
  // showing up as a line of their own. A line of exactly 255 is whole, an empty line counts, and
  // the last one needs no line end.
  const std::vector<std::string> expected = {
      "{exit}2", std::string(255, 'L'), "after long", exact255, "", "last without end"};
  for (const std::string& want : expected) {
    SCOPED_TRACE(want.substr(0, 20));
    EXPECT_FALSE(file.Eof());
    std::string line;
    EXPECT_EQ(file.ReadLine(line, IoCheck::On), 0);
    EXPECT_EQ(line, want);
  }
  EXPECT_TRUE(file.Eof());
  // Reading on at the end gives empty lines.
  std::string line = "stale";
  // RecordFile gives 100 when read past the end, but ReadLine succeeds here even with checking on.
  // A loop must therefore stop on Eof, since no error will end it.
  EXPECT_EQ(file.ReadLine(line, IoCheck::On), 0);
  EXPECT_EQ(line, "");
  EXPECT_EQ(file.Close(IoCheck::On), 0);
}

TEST_F(FilesTest, InjectedFaultHitsTheNthOperationOnce) {
  struct Case {
    FileOp Op;
    int Code;
    const char* Report;
  };
  const Case cases[] = {
      {FileOp::Open, 5, "vortel: runtime error 5: file access denied in 'vortel.res'"},
      {FileOp::Read, 100, "vortel: runtime error 100: disk read error in 'vortel.res'"},
      {FileOp::Write, 101, "vortel: runtime error 101: disk write error in 'vortel.res'"},
      {FileOp::Close, 101, "vortel: runtime error 101: disk write error in 'vortel.res'"},
  };
  const std::string content(30, 'r');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Report);
    WriteBytes("vortel.res", content);
    // One operation of the kind per round: open, read or write, close.
    auto round = [&](IoCheck check) {
      // A new object per round keeps the rounds apart, and its destructor closes the file when a
      // checked call throws before Close is reached.
      RecordFile file;
      char record[15] = {};
      const bool writing = c.Op == FileOp::Write;
      int result =
          writing ? file.Create("vortel.res", 15, check) : file.Open("vortel.res", 15, check);
      if (result != 0) return result;
      result = writing ? file.Write(record, check) : file.Read(record, check);
      const int closed = file.Close(check);
      return result != 0 ? result : closed;
    };
    // Each round does one operation of the kind, so a fault set for the 2nd spares the first
    // round, hits the second and is used up by the third.
    platform::testing::FailNth(c.Op, 2);
    EXPECT_EQ(round(IoCheck::Off), 0);
    EXPECT_EQ(round(IoCheck::Off), c.Code);
    EXPECT_EQ(round(IoCheck::Off), 0);  // a fault fires once

    platform::testing::FailNth(c.Op, 1);
    EXPECT_EQ(ReportOf([&] { round(IoCheck::On); }, c.Code), c.Report);
  }
  // A failed open leaves the file as it was.
  WriteBytes("vortel.res", content);
  platform::testing::FailNth(FileOp::Open, 1);
  RecordFile file;
  EXPECT_EQ(file.Create("vortel.res", 15, IoCheck::Off), 5);
  EXPECT_EQ(ReadBytes("vortel.res"), content);
}

TEST_F(FilesTest, RenameReplacesTheTarget) {
  WriteBytes("vortel.tmp", "new");
  WriteBytes("vortel.res", "old");
  EXPECT_EQ(platform::RenameFile("vortel.tmp", "vortel.res", IoCheck::On), 0);
  EXPECT_EQ(ReadBytes("vortel.res"), "new");
  EXPECT_FALSE(fs::exists("vortel.tmp"));

  EXPECT_EQ(platform::RenameFile("vortel.tmp", "vortel.res", IoCheck::Off), 2);
  EXPECT_EQ(ReportOf([] { platform::RenameFile("vortel.tmp", "vortel.res", IoCheck::On); }, 2),
            "vortel: runtime error 2: rename failed in 'vortel.tmp'");

  WriteBytes("vortel.tmp", "newer");
  platform::testing::FailNth(FileOp::Rename, 1);
  // The injected failure gives 5 and must strike before the target is touched, which still holds
  // "new" from the first rename.
  EXPECT_EQ(platform::RenameFile("vortel.tmp", "vortel.res", IoCheck::Off), 5);
  EXPECT_EQ(ReadBytes("vortel.res"), "new");

  platform::RemoveFile("vortel.tmp");
  EXPECT_FALSE(fs::exists("vortel.tmp"));
  platform::RemoveFile("vortel.tmp");  // unchecked: a missing file is fine
}

// A back-end whose files must be kept hears of every replacement that happened, and of
// no other.
TEST_F(FilesTest, BackEndHearsOfEachReplacedFile) {
  struct Listener : platform::HeadlessBackend {
    void FileReplaced(const std::string& name) override { replaced.push_back(name); }
    std::vector<std::string> replaced;
  } listener;
  platform::InstallBackend(&listener);
  WriteBytes("vortel.tmp", "new");
  platform::RenameFile("vortel.tmp", "vortel.res", IoCheck::Off);
  platform::RenameFile("vortel.tmp", "vortel.res", IoCheck::Off);  // nothing to rename
  WriteBytes("vortel.tmp", "newer");
  platform::testing::FailNth(FileOp::Rename, 1);
  platform::RenameFile("vortel.tmp", "vortel.res", IoCheck::Off);
  // The back-end was installed by address and the listener is a local, so it is taken out before
  // the test returns.
  platform::InstallBackend(nullptr);
  // Three renames ran: one worked, one had no source, one was made to fail. The single entry is
  // the target's name, not the source's.
  EXPECT_EQ(listener.replaced, std::vector<std::string>{"vortel.res"});
}

}  // namespace
