// The input's listeners: each hears every input the drivers take in, in the order they were
// added, and one that leaves while it is told neither misses nor breaks the others.
#include "platform/input_listener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/key_map.h"
#include "support/platform_reset.h"

namespace {

struct Heard : platform::InputListener {
  Heard(std::string name, std::vector<std::string>& log) : Name(std::move(name)), Log(log) {}
  void KeyPushed(std::uint8_t code, bool extended) override {
    Log.push_back(Name + (extended ? " key 0 " : " key ") + std::to_string(code));
    if (LeaveOnKey) platform::RemoveInputListener(this);
  }
  void PointerMoved(int x, int y) override {
    Log.push_back(Name + " move " + std::to_string(x) + " " + std::to_string(y));
  }
  void ButtonsChanged(int before, int after) override {
    Log.push_back(Name + " buttons " + std::to_string(before) + ">" + std::to_string(after));
  }
  std::string Name;
  std::vector<std::string>& Log;
  bool LeaveOnKey = false;
};

class InputListenerTest : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::ResetPlatform(); }
  void TearDown() override { testsupport::ResetPlatform(); }
};

TEST_F(InputListenerTest, EveryListenerHearsEveryInputInOrder) {
  std::vector<std::string> log;
  Heard first("a", log), second("b", log);
  platform::ListeningScope a(first), b(second);
  platform::MouseReset();
  platform::PushKey(platform::KeyId::Up);
  platform::MouseMoveTo(700, 10);  // kept on the screen
  platform::MouseMoveTo(639, 10);  // where it is already: nothing to tell
  platform::MouseSetButtons(1);
  platform::MouseSetButtons(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a key 0 72", "b key 0 72", "a move 639 10",
                                           "b move 639 10", "a buttons 0>1", "b buttons 0>1"}));
}

TEST_F(InputListenerTest, AListenerThatLeavesWhileToldHearsNoMore) {
  std::vector<std::string> log;
  Heard leaving("a", log), staying("b", log);
  leaving.LeaveOnKey = true;
  platform::AddInputListener(&leaving);
  {
    platform::ListeningScope b(staying);
    platform::PushKeyCode('x');
    platform::PushKeyCode('y');
  }
  platform::PushKeyCode('z');  // nobody listens any more
  EXPECT_EQ(log, (std::vector<std::string>{"a key 120", "b key 120", "b key 121"}));
}

}  // namespace
