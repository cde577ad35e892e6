// Keys without a character and the codes they put into the keyboard buffer.
#include "platform/key_map.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/input.h"
#include "support/platform_reset.h"

namespace {

using platform::KeyId;

class KeyMapTest : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::ResetPlatform(); }

  // KeyPressed is asked before each read because ReadKey on an empty buffer throws ScriptEnded in
  // these tests.
  static std::vector<int> Drain() {
    std::vector<int> codes;
    while (platform::KeyPressed()) codes.push_back(platform::ReadKey());
    return codes;
  }
};

// A key without a character puts in a 0 and then its scan code, so a reader must fetch twice. None
// puts in nothing, and PushKey answers false for it.
TEST_F(KeyMapTest, EachKeyGivesItsCodes) {
  struct Case {
    KeyId Key;
    std::vector<int> Codes;
  };
  const Case cases[] = {
      {KeyId::Enter, {13}},       {KeyId::Escape, {27}},    {KeyId::Tab, {9}},
      {KeyId::Backspace, {8}},    {KeyId::Up, {0, 72}},     {KeyId::Down, {0, 80}},
      {KeyId::Left, {0, 75}},     {KeyId::Right, {0, 77}},  {KeyId::Home, {0, 71}},
      {KeyId::End, {0, 79}},      {KeyId::Delete, {0, 83}}, {KeyId::PageUp, {0, 73}},
      {KeyId::PageDown, {0, 81}}, {KeyId::F1, {0, 59}},     {KeyId::F2, {0, 60}},
      {KeyId::F5, {0, 63}},       {KeyId::F9, {0, 67}},     {KeyId::F10, {0, 68}},
      {KeyId::None, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Key));
    EXPECT_EQ(platform::PushKey(c.Key), !c.Codes.empty());
    EXPECT_EQ(Drain(), c.Codes);
  }
}

// Had the leading 0 of Up gone in alone, it would have taken the last place: Enter would be
// refused, and a reader would take the next code for a scan code. The size and the last code show
// that neither happened.
TEST_F(KeyMapTest, TwoCodeKeyIsNeverSplitByAFullBuffer) {
  for (int i = 0; i < platform::KeyBufferCodes - 1; ++i) ASSERT_TRUE(platform::PushKey(KeyId::Tab));
  EXPECT_FALSE(platform::PushKey(KeyId::Up));  // one place left: the key is dropped whole
  EXPECT_TRUE(platform::PushKey(KeyId::Enter));
  const std::vector<int> codes = Drain();
  ASSERT_EQ(codes.size(), static_cast<std::size_t>(platform::KeyBufferCodes));
  EXPECT_EQ(codes.back(), 13);
}

}  // namespace
