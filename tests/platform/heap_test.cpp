// The tracked heap: accounting against the budget, the overflow stop, and the defects that
// abort the program.
#include "platform/heap.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/runtime_error.h"
#include "support/platform_reset.h"

namespace {

class HeapTest : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::ResetPlatform(); }
  void TearDown() override { testsupport::ResetPlatform(); }
};

TEST_F(HeapTest, BlocksAreCountedAgainstTheBudget) {
  platform::HeapSetBudget(1000);
  void* a = platform::HeapGet(300);
  void* b = platform::HeapGet(200);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(platform::HeapUsed(), 500u);
  EXPECT_EQ(platform::HeapMemAvail(), 500u);
  platform::HeapFree(a, 300);
  EXPECT_EQ(platform::HeapMemAvail(), 800u);
  platform::HeapFree(nullptr, 12345);  // ignored
  platform::HeapFree(b, 200);
  EXPECT_EQ(platform::HeapUsed(), 0u);

  // Empty blocks are blocks of their own.
  std::set<void*> empty;
  for (int i = 0; i < 3; ++i) empty.insert(platform::HeapGet(0));
  EXPECT_EQ(empty.size(), 3u);
  EXPECT_EQ(empty.count(nullptr), 0u);
  for (void* block : empty) platform::HeapFree(block, 0);

  // A budget below what is in use leaves nothing free.
  void* c = platform::HeapGet(600);
  platform::HeapSetBudget(100);
  EXPECT_EQ(platform::HeapMemAvail(), 0u);
  platform::HeapReset();
  EXPECT_EQ(platform::HeapUsed(), 0u);
  (void)c;  // freed by the reset
}

TEST_F(HeapTest, RunningOutStopsWithError203) {
  platform::HeapSetBudget(1000);
  void* all = platform::HeapGet(1000);  // exactly what is free still fits
  ASSERT_NE(all, nullptr);
  try {
    platform::HeapGet(1);
    FAIL() << "no stop";
  } catch (const platform::RuntimeFailure& failure) {
    EXPECT_EQ(failure.Code, 203);
    EXPECT_STREQ(failure.what(), "vortel: runtime error 203: heap overflow");
  }
  EXPECT_EQ(platform::HeapUsed(), 1000u);
  platform::HeapFree(all, 1000);
}

using HeapDeathTest = HeapTest;

TEST_F(HeapDeathTest, FreeingWrongIsADefect) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  void* block = platform::HeapGet(64);
  EXPECT_DEATH(platform::HeapFree(block, 32), "vortel: heap defect: .*64 bytes, freed with 32");
  int local = 0;
  EXPECT_DEATH(platform::HeapFree(&local, 4), "vortel: heap defect: .*never taken");
  platform::HeapFree(block, 64);
  EXPECT_DEATH(platform::HeapFree(block, 64), "vortel: heap defect");  // twice
}

}  // namespace
