// Held releases: a quick click is seen down once, whatever the program was doing when it
// came, and a click the program never looks for is not kept for later.
#include "platform/held_releases.h"

#include <gtest/gtest.h>

#include "platform/input.h"
#include "support/platform_reset.h"

namespace {

class HeldReleasesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ResetPlatform();
    platform::MouseReset();
  }

  // A press of `bit`, as a back-end hands it to the driver.
  void Press(int bit) {
    held_.Pressed(bit);
    platform::MouseSetButtons(platform::MouseState().Buttons | bit);
  }

  platform::HeldReleases held_;
};

TEST_F(HeldReleasesTest, AReleaseWaitsUntilThePressIsReadOrTooLong) {
  struct Case {
    const char* what;
    bool readBeforeRelease, readAfterRelease;
    std::uint64_t laterUs;  // when the back-end asks what is due
    bool heldAtRelease;
    int due;
  };
  const Case cases[] = {
      {"read before the release: let go at once", true, false, 1000, false, 0},
      {"not yet read: held", false, false, 1000, true, 0},
      {"read while held: due at the next look", false, true, 2000, true, 1},
      {"never read: due after the longest hold", false, false,
       1000 + platform::HeldReleases::MaxHoldUs, true, 1},
      {"never read, not yet long enough", false, false,
       1000 + platform::HeldReleases::MaxHoldUs - 1, true, 0},
      {"the clock started again: due", false, false, 10, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    held_ = {};
    Press(1);
    if (c.readBeforeRelease) platform::MouseReadState();
    EXPECT_EQ(held_.Hold(1, 1000), c.heldAtRelease);
    if (c.readAfterRelease) {
      EXPECT_EQ(platform::MouseReadState().Buttons, 1);
    }
    EXPECT_EQ(held_.TakeDue(c.laterUs), c.due);
    if (c.due != 0) {
      EXPECT_EQ(held_.TakeDue(c.laterUs), 0);  // handed over once
    }
  }
}

TEST_F(HeldReleasesTest, ButtonsAreHeldApartAndAPressEndsItsHeldRelease) {
  Press(1);
  Press(2);
  platform::MouseReadState();  // both seen down
  platform::MouseSetButtons(2);
  Press(1);  // pressed again: not yet seen
  EXPECT_TRUE(held_.Hold(1, 1000));
  EXPECT_FALSE(held_.Hold(2, 1000));  // the right one was seen down
  Press(1);
  EXPECT_EQ(held_.TakeDue(1000 + platform::HeldReleases::MaxHoldUs), 0);
}

}  // namespace
