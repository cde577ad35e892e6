// Shared set-up of the widget tests: a fresh surface with a mouse, direct pointer and
// keyboard control, a scripted user who acts while a modal loop polls, frame snapshots,
// and writers for hint and picture files.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/data_file_cache.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/heap.h"
#include "platform/input.h"
#include "platform/runtime_error.h"
#include "support/platform_reset.h"
#include "toolkit/application.h"
#include "toolkit/hint.h"
#include "toolkit/services.h"

namespace widgettest {

using Frame = std::vector<std::uint8_t>;

// A user who acts at the program's wait points (pacing steps of busy loops, delays, key
// waits), counted from when it is installed. Actions are queued in order, each a number
// of wait points after the one before it. Once the queue is empty and `Limit` more wait
// points have passed, or when the program waits for a key that will never come, the run
// ends with InputEnded, so a loop that fails to end cannot hang a test.
class ScriptedUser : public platform::Backend {
 public:
  ScriptedUser() = default;
  ScriptedUser(const ScriptedUser&) = delete;
  ScriptedUser& operator=(const ScriptedUser&) = delete;
  // A test that ends early (a failed assertion, a stop) must not leave it installed.
  ~ScriptedUser() override {
    if (&platform::ActiveBackend() == this) platform::InstallBackend(nullptr);
  }

  // Queues `action` `gap` wait points after the previous one.
  ScriptedUser& Then(int gap, std::function<void()> action) {
    dueAt_ += gap;
    actions_.push_back({dueAt_, std::move(action)});
    return *this;
  }
  // Runs `check` at every wait point (for watching what is on the screen meanwhile).
  void Watch(std::function<void()> check) { watch_ = std::move(check); }

  void ClockAdvanced(std::uint64_t) override {}
  void WaitPoint() override {
    ++waits_;
    if (watch_) watch_();
    while (next_ < actions_.size() && actions_[next_].At <= waits_) actions_[next_++].Run();
    if (next_ == actions_.size() && waits_ > dueAt_ + Limit) throw platform::InputEnded();
  }
  void WaitForInput() override {
    if (next_ == actions_.size()) throw platform::InputEnded();
    actions_[next_++].Run();
  }

  int Waits() const { return waits_; }
  bool Done() const { return next_ == actions_.size(); }
  int Limit = 20000;

 private:
  struct Action {
    int At;
    std::function<void()> Run;
  };
  std::vector<Action> actions_;
  std::size_t next_ = 0;
  int dueAt_ = 0;
  int waits_ = 0;
  std::function<void()> watch_;
};

class WidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ResetPlatform();
    int driver = 0, mode = 0;
    platform::InitGraph(driver, mode, VORTEL_RUN_DIR);
    MaxX = static_cast<std::int16_t>(platform::GetMaxX());
    MaxY = static_cast<std::int16_t>(platform::GetMaxY());
    HoverThreshold = 500;
    HintFileName.clear();
    HintFont = 0;
    HintCharSize = 1;
    HintTextColor = 0;
    HintFillColor = 7;
    ResetMouse();
    ShowMouse();
    platform::MouseMoveTo(0, 0);
    heapBase_ = platform::HeapUsed();
  }
  void TearDown() override {
    platform::InstallBackend(nullptr);
    MousePresent = false;
    MouseLookOnly = false;
    HintFileName.clear();
    for (const std::string& name : files_) platform::RemoveFile(name);
    testsupport::ResetPlatform();
  }

  void Use(ScriptedUser& user) { platform::InstallBackend(&user); }

  std::uint32_t HeapGrowth() const { return platform::HeapUsed() - heapBase_; }

  static void Pointer(int x, int y, int buttons = 0) {
    platform::MouseMoveTo(x, y);
    platform::MouseSetButtons(buttons);
  }
  static void Keys(std::initializer_list<std::uint8_t> codes) {
    for (std::uint8_t code : codes) ASSERT_TRUE(platform::PushKeyCode(code));
  }
  static void Text(const std::string& text) {
    for (char c : text) ASSERT_TRUE(platform::PushKeyCode(static_cast<std::uint8_t>(c)));
  }
  static void ExtendedKey(std::uint8_t scanCode) {
    ASSERT_TRUE(platform::PushExtendedKey(scanCode));
  }

  static int Pixel(int x, int y) { return platform::FrameBuffer()[y * platform::ScreenWidth + x]; }
  static Frame Snapshot() {
    const std::uint8_t* frame = platform::FrameBuffer();
    return {frame, frame + platform::ScreenWidth * platform::ScreenHeight};
  }
  static int At(const Frame& frame, int x, int y) {
    return frame[static_cast<std::size_t>(y * platform::ScreenWidth + x)];
  }
  // Differences between two frames, as the number of pixels that differ.
  static int Differences(const Frame& a, const Frame& b) {
    int count = 0;
    for (std::size_t i = 0; i < a.size(); ++i) count += a[i] != b[i];
    return count;
  }
  // Every pixel of `colour` in the rectangle, as (x, y) pairs in row order.
  static std::vector<std::pair<int, int>> PixelsOf(const Frame& frame, int colour, int x1, int y1,
                                                   int x2, int y2) {
    std::vector<std::pair<int, int>> found;
    for (int y = std::max(y1, 0); y <= std::min(y2, platform::ScreenHeight - 1); ++y)
      for (int x = std::max(x1, 0); x <= std::min(x2, platform::ScreenWidth - 1); ++x)
        if (At(frame, x, y) == colour) found.emplace_back(x, y);
    return found;
  }

  // A background that no widget draws by itself, so that anything left behind shows.
  static void Stripes() {
    for (int y = 0; y < platform::ScreenHeight; y += 4) {
      platform::SetFillStyle(platform::SolidFill, 1 + (y / 4) % 6);
      platform::Bar(0, y, platform::ScreenWidth - 1, y + 3);
    }
  }
  static void Clear(int colour = 0) {
    platform::SetViewPort(0, 0, platform::GetMaxX(), platform::GetMaxY(), true);
    platform::SetFillStyle(platform::SolidFill, colour);
    platform::Bar(0, 0, platform::GetMaxX(), platform::GetMaxY());
  }

 public:
  // A file name of this test's own: the tests of one executable may run side by side in
  // the same directory.
  static std::string OwnFileName(const std::string& extension) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::string("widgets_") + test->test_suite_name() + "_" + test->name() + "." + extension;
  }

  // Writes a file in the current directory and removes it when the test ends; the game
  // reads it afresh.
  void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out << bytes;
    files_.push_back(name);
    platform::ForgetDataFiles();
  }
  void ForgetFile(const std::string& name) { files_.push_back(name); }

  // Writes a picture file of `w` x `h` pixels holding a pattern, and gives back the
  // pattern's buffer as it is on disk.
  std::string WritePicture(const std::string& name, int w, int h) {
    Frame before = Snapshot();
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) platform::PutPixel(x, y, (x * 3 + y * 5) % 16);
    std::string bytes(platform::ImageSize(0, 0, w - 1, h - 1), '\0');
    platform::GetImage(0, 0, w - 1, h - 1, bytes.data());
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) platform::PutPixel(x, y, At(before, x, y));
    WriteFile(name, bytes);
    return bytes;
  }
  // The pattern WritePicture stores, at pixel (x, y) of the picture.
  static int PicturePixel(int x, int y) { return (x * 3 + y * 5) % 16; }

 protected:
 private:
  std::uint32_t heapBase_ = 0;
  std::vector<std::string> files_;
};

}  // namespace widgettest
