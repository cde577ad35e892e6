// The script player's checks: each turn the program reports is compared with the script's
// next check line, its turn, hash and moment; a check whose moment passes without its turn
// is a failure too.
#include "platform/script/script_player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/script/input_script.h"
#include "support/platform_reset.h"

namespace {

struct Report {
  std::uint64_t AtUs;
  std::uint32_t Turn, Hash;
};

TEST(ScriptPlayerTest, TurnsAreComparedWithTheCheckLines) {
  testsupport::ResetPlatform();
  const std::string script =
      "wait 10\n"
      "check 1 00000011\n"
      "wait 5\n"
      "check 2 00000022\n"
      "wait 5\n";
  struct Case {
    const char* What;
    std::vector<Report> Reports;
    std::uint64_t EndUs;  // the clock's last advance
    const char* Failure;  // the start of the failure, empty when every check held
  };
  const Case cases[] = {
      {"as recorded", {{10'000, 1, 0x11}, {15'000, 2, 0x22}}, 20'000, ""},
      {"a recording checks no further than its last line",
       {{10'000, 1, 0x11}, {15'000, 2, 0x22}, {18'000, 3, 0x33}},
       20'000,
       ""},
      {"another hash",
       {{10'000, 1, 0x11}, {15'000, 2, 0x23}},
       20'000,
       "the recording's line 4: turn 2 does not replay as recorded (check 2 00000022, the "
       "replay's check 2 00000023)"},
      {"another turn", {{10'000, 2, 0x11}}, 10'000, "the recording's line 2: turn 1 does not"},
      {"another moment",
       {{9'000, 1, 0x11}},
       9'000,
       "the recording's line 2: turn 1 does not replay as recorded (check 1 00000011, the "
       "replay's check 1 00000011 at another moment)"},
      {"a turn that never came",
       {{10'000, 1, 0x11}},
       15'001,
       "the recording's line 4: turn 2 did not complete where it was recorded"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    platform::ScriptPlayer player(platform::ParseScript(script));
    for (const Report& report : c.Reports) {
      player.ClockAdvanced(report.AtUs);
      player.TurnCompleted(report.Turn, report.Hash);
    }
    player.ClockAdvanced(c.EndUs);
    EXPECT_EQ(player.CheckFailure().substr(0, std::string(c.Failure).size()), c.Failure)
        << player.CheckFailure();
    if (c.Failure[0] == '\0') {
      EXPECT_EQ(player.CheckFailure(), "");
    }
  }
}

}  // namespace
