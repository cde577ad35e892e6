// Disk faults under the hint popup: a hint file that cannot be opened gives no popup and
// no message; a failing read or close of the open file stops with the runtime error
// report naming it. Either way the screen and the tracked heap are as before and nothing
// is left in the directory. A hint file that is no regular file, or a huge one, gives no
// popup either.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/data_file_cache.h"
#include "platform/files.h"
#include "platform/runtime_error.h"
#include "support/work_dir.h"
#include "toolkit/hint.h"
#include "toolkit/view.h"
#include "widget_fixture.h"

namespace {

using platform::testing::FileOp;
using widgettest::Frame;
using widgettest::ScriptedUser;

class Spot : public View {
 public:
  Spot(int x, int y, const std::string& key) : View(x, y, 10, 10, 0, false) { HintKey = key; }
};

enum class Outcome { Popup, NoPopup, RuntimeError };

const char* OutcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::Popup:
      return "popup";
    case Outcome::NoPopup:
      return "no popup";
    case Outcome::RuntimeError:
      return "runtime error";
  }
  return "?";
}

constexpr const char* HintFile = "faults.hlp";
constexpr int MaxNth = 12;  // beyond every operation of one popup

class HintFaultsTest : public widgettest::WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    workDir_.emplace();
    HintFileName = HintFile;
    WriteFile(HintFile, "{a}1\nx\n{k}2\nfirst\nsecond\n");
  }
  void TearDown() override {
    platform::testing::ClearFaults();
    workDir_.reset();
    WidgetTest::TearDown();
  }

  // Shows the hint of `key` with the n-th operation of `op` failing; a key closes the
  // popup at its first poll.
  Outcome Show(const std::string& key, FileOp op, int nth, std::string& report) {
    Spot spot(100, 100, key);
    const Frame before = Snapshot();
    bool drawn = false;
    ScriptedUser user;
    user.Then(1, [&] {
      drawn = Differences(Snapshot(), before) > 0;
      platform::PushKeyCode('q');
    });
    Use(user);
    // Read afresh, so that the operations counted are this popup's own.
    platform::ForgetDataFiles();
    platform::testing::ClearFaults();
    platform::testing::FailNth(op, nth);
    Outcome outcome = Outcome::NoPopup;
    try {
      spot.ShowHint();
      if (drawn) outcome = Outcome::Popup;
    } catch (const platform::RuntimeFailure& failure) {
      outcome = Outcome::RuntimeError;
      report = failure.what();
    }
    platform::testing::ClearFaults();
    platform::InstallBackend(nullptr);
    platform::ClearKeyboard();
    EXPECT_EQ(Differences(Snapshot(), before), 0) << "the screen is not as before";
    EXPECT_EQ(HeapGrowth(), 0u);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("."))
      names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{HintFile});
    return outcome;
  }

 private:
  std::optional<testsupport::ScopedWorkDir> workDir_;
};

TEST_F(HintFaultsTest, EachFailingOperationHasItsOutcome) {
  struct Case {
    const char* key;
    FileOp op;
    Outcome whenHit;  // while the count falls on an operation of the popup
    Outcome otherwise;
  } cases[] = {
      {"k", FileOp::Open, Outcome::NoPopup, Outcome::Popup},
      {"k", FileOp::Read, Outcome::RuntimeError, Outcome::Popup},  // search and block
      {"k", FileOp::Close, Outcome::RuntimeError, Outcome::Popup},
      {"k", FileOp::Write, Outcome::Popup, Outcome::Popup},  // never written
      {"k", FileOp::Rename, Outcome::Popup, Outcome::Popup},
      {"zz", FileOp::Read, Outcome::RuntimeError, Outcome::NoPopup},  // the whole file read
      {"zz", FileOp::Close, Outcome::RuntimeError, Outcome::NoPopup},
  };
  for (const Case& c : cases) {
    int hits = 0;
    bool passed = false;  // a count beyond the popup's operations was seen
    for (int nth = 1; nth <= MaxNth; ++nth) {
      SCOPED_TRACE(std::string("key ") + c.key + ", " + platform::testing::FileOpName(c.op) +
                   " number " + std::to_string(nth) + " fails");
      std::string report;
      const Outcome outcome = Show(c.key, c.op, nth, report);
      if (outcome == c.whenHit && !passed && c.whenHit != c.otherwise) {
        ++hits;
      } else {
        passed = true;
        EXPECT_EQ(OutcomeName(outcome), OutcomeName(c.otherwise));
      }
      if (outcome == Outcome::RuntimeError) {
        EXPECT_EQ(report.rfind("vortel: runtime error ", 0), 0u) << report;
        EXPECT_NE(report.find(std::string("'") + HintFile + "'"), std::string::npos) << report;
      }
    }
    if (c.whenHit != c.otherwise) {
      EXPECT_GT(hits, 0) << c.key << ": " << platform::testing::FileOpName(c.op) << " never hit";
    }
    EXPECT_TRUE(passed) << c.key << ": " << platform::testing::FileOpName(c.op) << " still hit at "
                        << MaxNth;
  }
}

// A popup over a file with more lines than the count: a failure on any later line is
// never reached, since nothing is read past the block.
TEST_F(HintFaultsTest, NothingIsReadPastTheBlock) {
  WriteFile(HintFile, "{k}1\nonly\n" + std::string(50, '\n'));
  std::string report;
  EXPECT_EQ(OutcomeName(Show("k", FileOp::Read, 2, report)), OutcomeName(Outcome::RuntimeError));
  EXPECT_EQ(OutcomeName(Show("k", FileOp::Read, 3, report)), OutcomeName(Outcome::Popup));
}

// A hint file that is a FIFO or a device is never waited on or read without end, and
// one far larger than any set of hints is not scanned at every hover: no popup, at once.
TEST_F(HintFaultsTest, HintFileThatIsNoFileOrHugeShowsNothing) {
  namespace fs = std::filesystem;
  const struct {
    const char* name;
    std::function<void()> plant;
  } cases[] = {
      {"a FIFO", [] { ASSERT_EQ(::mkfifo(HintFile, 0644), 0); }},
      {"/dev/zero", [] { fs::create_symlink("/dev/zero", HintFile); }},
      {"/dev/urandom", [] { fs::create_symlink("/dev/urandom", HintFile); }},
      {"a huge file",
       [this] { WriteFile(HintFile, "{k}1\nfound\n" + std::string(1 << 17, '\n')); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(HintFile);
    c.plant();
    std::string report;
    EXPECT_EQ(OutcomeName(Show("k", FileOp::Write, 1, report)), OutcomeName(Outcome::NoPopup));
  }
}

}  // namespace
