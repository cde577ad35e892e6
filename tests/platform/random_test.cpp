// Random numbers: a seed gives one fixed sequence everywhere, the mapping stays in range,
// and seeding from the clock takes the back-end's seed.
#include "platform/random.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/backend.h"
#include "support/platform_reset.h"

namespace {

// Pins the random generator to exact numbers, checks the bounds and evenness of its results, and
// checks that clock seeding goes through the installed back-end. The generator's seed is shared
// platform state, so the platform is reset around each test and sequences start from an explicit
// seed.
class RandomTest : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::ResetPlatform(); }
  void TearDown() override { testsupport::ResetPlatform(); }

  // Seeds first, so equal arguments give equal lists whatever was drawn before.
  static std::vector<int> Draw(std::uint32_t seed, int n, int count) {
    platform::SetRandSeed(seed);
    std::vector<int> values;
    for (int i = 0; i < count; ++i) values.push_back(platform::Random(n));
    return values;
  }
};

TEST_F(RandomTest, FixedSeedGivesAFixedSequence) {
  // Replays and recorded games depend on these exact values.
  EXPECT_EQ(Draw(1, 1000, 6), (std::vector<int>{682, 827, 838, 324, 16, 591}));
  EXPECT_EQ(Draw(20240611, 1000, 6), (std::vector<int>{721, 267, 95, 838, 547, 470}));
  // The same draws as above, scaled to the range and not taken modulo it: 721 of 1000 becomes 721
  // * 8 / 1000 = 5, where 721 % 8 would be 1.
  EXPECT_EQ(Draw(20240611, 8, 6), (std::vector<int>{5, 2, 0, 6, 4, 3}));
  EXPECT_EQ(Draw(0, 8, 6), (std::vector<int>{0, 0, 1, 0, 0, 0}));
  EXPECT_EQ(Draw(77, 8, 50), Draw(77, 8, 50));
}

TEST_F(RandomTest, ValuesStayInRangeAndSpreadEvenly) {
  // An empty or negative range yields 0 instead of failing.
  EXPECT_EQ(platform::Random(0), 0);
  EXPECT_EQ(platform::Random(-5), 0);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(platform::Random(1), 0);

  std::array<int, 8> counts{};
  platform::SetRandSeed(4242);
  for (int i = 0; i < 80'000; ++i) {
    const int value = platform::Random(8);
    ASSERT_GE(value, 0);
    ASSERT_LT(value, 8);
    ++counts[static_cast<std::size_t>(value)];
  }
  // 80,000 draws over 8 values average 10,000 each; the bounds allow 5% either way, and the fixed
  // seed makes the counts repeatable.
  for (const int count : counts) {
    EXPECT_GT(count, 9'500);
    EXPECT_LT(count, 10'500);
  }
  for (int i = 0; i < 1000; ++i) {
    // Close to the largest 32-bit int, where an overflow in the scaling could show as a negative
    // or oversized value.
    const int value = platform::Random(2'000'000'000);
    ASSERT_GE(value, 0);
    ASSERT_LT(value, 2'000'000'000);
  }
}

TEST_F(RandomTest, RandomizeSeedsFromTheBackEnd) {
  class SeededBackend : public platform::Backend {
   public:
    void ClockAdvanced(std::uint64_t) override {}
    void WaitForInput() override {}
    std::uint32_t ClockSeed() override { return 20240611; }
  } backend;
  platform::InstallBackend(&backend);
  platform::Randomize();
  EXPECT_EQ(platform::RandSeed(), 20240611u);
  // The first value of the 20240611 sequence above, so neither seeding nor reading the seed uses
  // up a draw.
  EXPECT_EQ(platform::Random(1000), 721);
}

}  // namespace
