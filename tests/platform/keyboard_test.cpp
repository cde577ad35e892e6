// The keyboard buffer: order, its bound, two-code keys and what ReadKey does with nothing
// waiting.
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/input.h"
#include "platform/runtime_error.h"
#include "support/platform_reset.h"

namespace {

class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::ResetPlatform(); }
};

TEST_F(KeyboardTest, CodesComeOutInOrderAcrossTheBufferEnd) {
  // Several fill-and-drain rounds take the reading position round the buffer.
  int next = 0;
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    for (int i = 0; i < 27; ++i)
      ASSERT_TRUE(platform::PushKeyCode(static_cast<std::uint8_t>(next + i)));
    for (int i = 0; i < 27; ++i)
      EXPECT_EQ(platform::ReadKey(), static_cast<std::uint8_t>(next + i));
    next += 27;
    EXPECT_FALSE(platform::KeyPressed());
  }
}

TEST_F(KeyboardTest, FullBufferDropsNewKeys) {
  for (int i = 0; i < platform::KeyBufferCodes; ++i) ASSERT_TRUE(platform::PushKeyCode('a'));
  EXPECT_FALSE(platform::PushKeyCode('b'));
  EXPECT_FALSE(platform::PushExtendedKey(platform::Scan::Up));
  for (int i = 0; i < platform::KeyBufferCodes; ++i) ASSERT_EQ(platform::ReadKey(), 'a');
  EXPECT_FALSE(platform::KeyPressed());

  // With two places left an extended key still fits whole.
  for (int i = 0; i < platform::KeyBufferCodes - 2; ++i) ASSERT_TRUE(platform::PushKeyCode('a'));
  EXPECT_TRUE(platform::PushExtendedKey(platform::Scan::F10));
  for (int i = 0; i < platform::KeyBufferCodes - 2; ++i) ASSERT_EQ(platform::ReadKey(), 'a');
  EXPECT_EQ(platform::ReadKey(), 0);
  EXPECT_EQ(platform::ReadKey(), platform::Scan::F10);
}

TEST_F(KeyboardTest, KeyPressedNeitherWaitsNorConsumes) {
  EXPECT_FALSE(platform::KeyPressed());
  ASSERT_TRUE(platform::PushExtendedKey(platform::Scan::Left));
  EXPECT_TRUE(platform::KeyPressed());
  EXPECT_TRUE(platform::KeyPressed());
  EXPECT_EQ(platform::ReadKey(), 0);
  EXPECT_TRUE(platform::KeyPressed());  // the second read of the key is still waiting
  EXPECT_EQ(platform::ReadKey(), platform::Scan::Left);
  EXPECT_EQ(platform::NowUs(), 0u);

  ASSERT_TRUE(platform::PushKeyCode(13));
  platform::ClearKeyboard();
  EXPECT_FALSE(platform::KeyPressed());
}

TEST_F(KeyboardTest, ReadKeyWithoutAScriptEndsTheRun) {
  // The default back-end has no user: nothing will ever arrive.
  EXPECT_THROW(platform::ReadKey(), platform::InputEnded);
}

}  // namespace
