// Shared set-up of the toolkit tests: a fresh platform with the surface open and no mouse
// reset yet, direct control of pointer and keyboard, and small views that count their
// calls and can be told how to answer.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/input.h"
#include "support/platform_reset.h"
#include "toolkit/application.h"
#include "toolkit/event.h"
#include "toolkit/group.h"
#include "toolkit/services.h"
#include "toolkit/view.h"

namespace tktest {

class ToolkitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ResetPlatform();
    int driver = 0, mode = 0;
    platform::InitGraph(driver, mode, "");
    MousePresent = false;
    MouseLookOnly = false;
    HoverThreshold = 500;
    MaxX = static_cast<std::int16_t>(platform::GetMaxX());
    MaxY = static_cast<std::int16_t>(platform::GetMaxY());
  }
  void TearDown() override {
    MousePresent = false;
    MouseLookOnly = false;
    testsupport::ResetPlatform();
  }

  // Resets the driver on first use, so the toolkit sees a mouse, then places the pointer
  // and sets the buttons (1 left, 2 right, 3 both).
  static void Pointer(int x, int y, int buttons = 0) {
    if (!MousePresent) ResetMouse();
    platform::MouseMoveTo(x, y);
    platform::MouseSetButtons(buttons);
  }

  static void Keys(std::initializer_list<std::uint8_t> codes) {
    for (std::uint8_t code : codes) ASSERT_TRUE(platform::PushKeyCode(code));
  }
  static void ExtendedKey(std::uint8_t scanCode) {
    ASSERT_TRUE(platform::PushExtendedKey(scanCode));
  }

  static int Pixel(int x, int y) { return platform::FrameBuffer()[y * platform::ScreenWidth + x]; }
  static std::vector<std::uint8_t> Frame() {
    const std::uint8_t* frame = platform::FrameBuffer();
    return {frame, frame + platform::ScreenWidth * platform::ScreenHeight};
  }
};

using Log = std::vector<std::string>;

// A view that records what it is asked to do. Clickable probes answer like buttons: on
// EvActivate they clear the event and leave their Command in it.
class Probe : public View {
 public:
  Probe(std::string name, int x, int y, int w, int h, int command, bool selectable,
        Log* log = nullptr)
      : View(x, y, w, h, command, selectable), Name(std::move(name)), log_(log) {}
  ~Probe() override {
    if (log_ != nullptr) log_->push_back("~" + Name);
  }

  void Draw() override {
    ++Draws;
    if (log_ != nullptr) log_->push_back("draw " + Name);
  }
  void ShowHint() override { ++Hints; }
  void Focus() override { ++Focuses; }
  void Unfocus() override { ++Unfocuses; }
  void HandleEvent(Event& event) override {
    Seen.push_back(event);
    if (Clickable) {
      TrackMouse(event);
      if (event.What == EvActivate) {
        ClearEvent(event);
        event.What = Command;
      }
    }
    if (OnEvent) OnEvent(event);
  }

  std::string Name;
  bool Clickable = false;
  std::function<void(Event&)> OnEvent;
  std::vector<Event> Seen;  // the event as each HandleEvent call received it
  int Draws = 0, Hints = 0, Focuses = 0, Unfocuses = 0;

 private:
  Log* log_;
};

inline std::unique_ptr<Probe> MakeProbe(std::string name, bool selectable = false,
                                        Log* log = nullptr) {
  return std::make_unique<Probe>(std::move(name), 0, 0, 0, 0, 0, selectable, log);
}

inline std::unique_ptr<Probe> MakeButton(std::string name, int x, int y, int w, int h, int command,
                                         bool selectable) {
  auto button = std::make_unique<Probe>(std::move(name), x, y, w, h, command, selectable);
  button->Clickable = true;
  return button;
}

// A view holding Size bytes of data, all equal to Fill; remembers where it was handed
// the record.
class DataProbe : public View {
 public:
  DataProbe(std::uint16_t size, std::uint8_t fill)
      : View(0, 0, 0, 0, 0, false), Size(size), Fill(fill) {}
  void GetData(std::uint8_t* record) override {
    GotAt = record;
    std::memset(record, Fill, Size);
  }
  void SetData(const std::uint8_t* record) override { SetAt = record; }
  std::uint16_t DataSize() override { return Size; }

  std::uint16_t Size;
  std::uint8_t Fill;
  const std::uint8_t* GotAt = nullptr;
  const std::uint8_t* SetAt = nullptr;
};

// A dialog-like group: Esc becomes EvEndModal before the children are served, as in a
// window. OnTurn runs at the start of every turn; a loop that runs past MaxTurns fails
// the test and is cancelled so that it ends.
class TestDialog : public Group {
 public:
  TestDialog(int x, int y, int w, int h) {
    X = static_cast<std::int16_t>(x);
    Y = static_cast<std::int16_t>(y);
    W = static_cast<std::int16_t>(w);
    H = static_cast<std::int16_t>(h);
  }
  void Draw() override {
    ++Draws;
    DrawChildren();
  }
  void Focus() override { ++Focuses; }
  void HandleEvent(Event& event) override {
    ++Turns;
    if (Turns > MaxTurns) {
      ADD_FAILURE() << "modal loop still running after " << MaxTurns << " turns";
      event.What = EvCancelModal;
      return;
    }
    if (OnTurn) OnTurn(Turns, event);
    if (event.What == EvKey && event.CharCode == 27) event.What = EvEndModal;
    Group::HandleEvent(event);
  }

  int Turns = 0;
  int MaxTurns = 50;
  int Draws = 0, Focuses = 0;
  std::function<void(int turn, Event&)> OnTurn;
};

}  // namespace tktest
