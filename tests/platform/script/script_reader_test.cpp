// Input scripts: commands become timed actions, and malformed lines are refused with
// their line number.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/input.h"
#include "platform/script/input_script.h"
#include "platform/script/script_grammar.h"

namespace {

using platform::ParseScript;
using platform::ScriptAction;

// One action per line as "time kind a b file", for comparing whole timelines.
std::string Timeline(const platform::InputScript& script) {
  // Indexed by the action's kind, so these names must stand in the order of the enumerators of
  // ScriptAction::Kind. A kind added or moved there has to be matched here, or timelines get wrong
  // names or the index runs past the array.
  static const char* const kinds[] = {"move", "down", "up", "key", "ext", "shot", "mode"};
  std::ostringstream out;
  for (const ScriptAction& action : script.Actions) {
    // Whole milliseconds only: the division drops the rest, so an action at 1500 us prints as 1.
    // Tests of microsecond waits compare AtUs itself instead.
    out << action.AtUs / 1000 << ' ' << kinds[action.What] << ' ' << action.A;
    // A shot prints its file name in place of B; its A is the pointer flag, 0 for a plain shot.
    if (action.What == ScriptAction::Shot) {
      out << ' ' << script.ShotFile(action);
    } else {
      out << ' ' << action.B;
    }
    out << '\n';
  }
  return out.str();
}

// Pins the time each command takes. A click moves and presses at once, releases 40 ms later and
// leaves 400 ms more before the next command: 100, 140, 540. Typed characters are 50 ms apart, the
// last one followed by 50 ms too, while a single key takes no time.
TEST(InputScriptTest, CommandsBecomeATimeline) {
  // The text mixes indentation, blank lines, a CRLF line end and trailing comments, none of which
  // may change an action. The type command takes the rest of its line literally, so its space and
  // '#' come out as keys 32 and 35 rather than starting a comment.
  const auto script = ParseScript(
      "# a session\n"
      "seed 1234\n"
      "\n"
      "  move 10 20   # to the corner\n"
      "wait 100\r\n"
      "down left\n"
      "up left\n"
      "click 300 200\n"
      "rclick 5 6\n"
      "key a\n"
      "key F10\n"
      "key enter\n"
      "type ab #c\n"
      "wait 1000\n"
      "shot end#1.png  # a comment\n");  // '#' inside a word is part of it
  EXPECT_EQ(script.Seed, 1234u);
  EXPECT_EQ(Timeline(script),
            "0 move 10 20\n"
            "100 down 1 0\n"
            "100 up 1 0\n"
            "100 move 300 200\n"
            "100 down 1 0\n"
            "140 up 1 0\n"
            "540 move 5 6\n"
            "540 down 2 0\n"
            "580 up 2 0\n"
            "980 key 97 0\n"
            "980 ext 68 0\n"
            "980 key 13 0\n"
            "980 key 97 0\n"
            "1030 key 98 0\n"
            "1080 key 32 0\n"
            "1130 key 35 0\n"
            "1180 key 99 0\n"
            "2230 shot 0 end#1.png\n");
  // The last typed character is at 1180 ms and its pause ends at 1230; the wait of 1000 gives
  // 2230. The shot adds no time, so the script ends at the moment of its last action.
  EXPECT_EQ(script.EndUs, 2'230'000u);
}

TEST(InputScriptTest, KeyNames) {
  struct Case {
    const char* Name;
    ScriptAction::Kind What;
    int Code;
  };
  // Keys with a character give Key and the character's code; the others give ExtendedKey and a
  // scan code. Single characters keep their case, so Z is 90. The number for f7 agrees with the 68
  // that F10 gives in the timeline above, three keys further on.
  const Case cases[] = {
      {"enter", ScriptAction::Key, 13},
      {"esc", ScriptAction::Key, 27},
      {"tab", ScriptAction::Key, 9},
      {"backspace", ScriptAction::Key, 8},
      {"space", ScriptAction::Key, 32},
      {"!", ScriptAction::Key, 33},
      {"~", ScriptAction::Key, 126},
      {"Z", ScriptAction::Key, 90},
      {"up", ScriptAction::ExtendedKey, platform::Scan::Up},
      {"down", ScriptAction::ExtendedKey, platform::Scan::Down},
      {"left", ScriptAction::ExtendedKey, platform::Scan::Left},
      {"right", ScriptAction::ExtendedKey, platform::Scan::Right},
      {"home", ScriptAction::ExtendedKey, platform::Scan::Home},
      {"end", ScriptAction::ExtendedKey, platform::Scan::End},
      {"delete", ScriptAction::ExtendedKey, platform::Scan::Delete},
      {"pgup", ScriptAction::ExtendedKey, platform::Scan::PgUp},
      {"pgdn", ScriptAction::ExtendedKey, platform::Scan::PgDn},
      {"f1", ScriptAction::ExtendedKey, platform::Scan::F1},
      {"f7", ScriptAction::ExtendedKey, 65},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto script = ParseScript(std::string("key ") + c.Name + "\n");
    ASSERT_EQ(script.Actions.size(), 1u);
    EXPECT_EQ(script.Actions[0].What, c.What);
    EXPECT_EQ(script.Actions[0].A, c.Code);
  }
}

// Comments and blank lines leave no trace, and a script without a seed line reads as seed 0.
TEST(InputScriptTest, EmptyScriptEndsAtOnce) {
  const auto script = ParseScript("# nothing\n\n   \n");
  EXPECT_TRUE(script.Actions.empty());
  EXPECT_EQ(script.EndUs, 0u);
  EXPECT_EQ(script.Seed, 0u);
}

TEST(InputScriptTest, MalformedLinesAreRefusedWithTheirNumber) {
  struct Case {
    const char* Text;
    int Line;
  };
  const Case cases[] = {
      {"jump 1 2\n", 1},
      {"wait 10\nwait\n", 2},
      {"wait 10 20\n", 1},
      {"wait -5\n", 1},
      {"wait 1.5\n", 1},
      {"wait ten\n", 1},
      {"move 1\n", 1},
      {"\n\nmove 1 y\n", 3},
      {"move 1 2 3\n", 1},
      {"click 1\n", 1},
      {"rclick a b\n", 1},
      {"down middle\n", 1},
      {"up\n", 1},
      {"key\n", 1},
      {"key f11\n", 1},
      {"key ab\n", 1},
      {"key a b\n", 1},
      {"seed -1\n", 1},
      {"seed 99999999999\n", 1},
      {"shot\n", 1},
      {"shot a.png b.png\n", 1},
      {"type\n", 1},
      {"type \n", 1},
      {"type a\tb\n", 1},
      {"# ok\nkey a\ntypo x\n", 3},
      {"check 1\n", 1},
      {"check 0 0000abcd\n", 1},
      {"check 1 abcd\n", 1},
      {"check 1 0000abcdef\n", 1},
      {"check 1 0000abcx\n", 1},
      {"check 1 +000abcd\n", 1},
      {"check 3 0000abcd\ncheck 3 0000abcd\n", 2},
      {"marks\n", 1},
      {"marks yes\n", 1},
      {"keyboard on off\n", 1},
      {"click-to-move\n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    try {
      ParseScript(c.Text);
      // Reached only when the parser threw nothing. The failure is not fatal, so the remaining
      // cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const platform::ScriptError& error) {
      EXPECT_EQ(error.Line, c.Line);
      // Searching backwards from position 0 can match only at the start, so this asks whether the
      // message begins with the prefix.
      EXPECT_EQ(std::string(error.what()).rfind("script line " + std::to_string(c.Line) + ": ", 0),
                0u)
          << error.what();
    }
  }
}

TEST(InputScriptTest, PlayModeLinesTurnAModeOnOrOffAtTheirMoment) {
  const auto script = ParseScript(
      "marks on\n"
      "wait 10\n"
      "keyboard on\n"
      "click-to-move on  # and off again\n"
      "wait 5\n"
      "click-to-move off\n");
  // For a mode action A is the number of the mode and B is 1 for on, 0 for off.
  EXPECT_EQ(Timeline(script),
            "0 mode 0 1\n"
            "10 mode 1 1\n"
            "10 mode 2 1\n"
            "15 mode 2 0\n");
  // Goes through the shared list of modes, so a mode added to it is also tested for a line that
  // the parser reads back.
  for (const platform::PlayMode mode : platform::AllPlayModes) {
    for (const bool on : {true, false}) {
      const auto back = ParseScript(platform::PlayModeLine(mode, on));
      ASSERT_EQ(back.Actions.size(), 1u);
      EXPECT_EQ(back.Actions[0].A, static_cast<int>(mode));
      EXPECT_EQ(back.Actions[0].B, on ? 1 : 0);
    }
  }
}

TEST(InputScriptTest, RecordingLinesKeepMicrosecondsCodesTablesAndPointerShots) {
  // The waits add up across units: 1500 us, then 2 ms to 3500, then 1 us to 3501. One number after
  // code is an ordinary key; a 0 followed by a second number is an extended key.
  const auto script = ParseScript(
      "table 0a00ff\n"
      "wait 1500us\n"
      "code 200\n"
      "wait 2\n"
      "code 0 99\n"
      "wait 1us\n"
      "shot a.png pointer\n"
      "shot b.png\n");
  EXPECT_TRUE(script.HasTable);
  // The length is given because the table holds a zero byte; without it the string would end after
  // its first byte.
  EXPECT_EQ(script.Table, std::string("\x0a\x00\xff", 3));
  ASSERT_EQ(script.Actions.size(), 4u);
  const struct {
    std::uint64_t AtUs;
    ScriptAction::Kind What;
    int A;
  } expected[] = {{1500, ScriptAction::Key, 200},
                  {3500, ScriptAction::ExtendedKey, 99},
                  {3501, ScriptAction::Shot, 1},
                  {3501, ScriptAction::Shot, 0}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(script.Actions[i].AtUs, expected[i].AtUs) << i;
    EXPECT_EQ(script.Actions[i].What, expected[i].What) << i;
    EXPECT_EQ(script.Actions[i].A, expected[i].A) << i;
  }
  // Three states must stay apart: no table line, a line that says there was none, and a table with
  // bytes. HasTable tells the first from the second, where Table is empty in both.
  const auto none = ParseScript("table none\n");
  EXPECT_TRUE(none.HasTable);
  EXPECT_FALSE(none.Table.has_value());
  EXPECT_FALSE(ParseScript("wait 5\n").HasTable);

  // The last table has 8194 digits, an even number making 4097 whole bytes, so its length is what
  // gets it refused, not half a byte as in "table 0". A pair of codes is taken only when the first
  // is 0, hence the refusal of "code 1 2".
  const std::string refused[] = {"wait 5u\n",
                                 "wait us\n",
                                 "wait -5us\n",
                                 "code 256\n",
                                 "code -1\n",
                                 "code 1 2\n",
                                 "code\n",
                                 "code 0 1 2\n",
                                 "table 0\n",
                                 "table zz\n",
                                 "table\n",
                                 "table none\ntable none\n",
                                 "shot a.png pointer x\n",
                                 "table " + std::string(8194, '0') + "\n"};
  for (const std::string& text : refused) {
    SCOPED_TRACE(text.substr(0, 40));
    EXPECT_THROW(ParseScript(text), platform::ScriptError);
  }
}

// Every key a back-end can push is written as a line that gives the same codes back.
TEST(InputScriptTest, CheckLinesKeepTheirTurnHashMomentAndLine) {
  const auto script =
      ParseScript("seed 5\nwait 10\ncheck 1 0123abcd\nkey a\nwait 2us\ncheck 7 FFFFFFFF\n");
  ASSERT_EQ(script.Checks.size(), 2u);
  EXPECT_EQ(script.Checks[0].AtUs, 10'000u);
  EXPECT_EQ(script.Checks[0].Turn, 1u);
  EXPECT_EQ(script.Checks[0].Hash, 0x0123abcdu);
  EXPECT_EQ(script.Checks[0].Line, 3);
  EXPECT_EQ(script.Checks[1].AtUs, 10'002u);
  EXPECT_EQ(script.Checks[1].Hash, 0xffffffffu);
  EXPECT_EQ(script.Checks[1].Line, 6);
  // A check is no input.
  EXPECT_EQ(script.Actions.size(), 1u);
  // Written in lower case and padded to eight digits, since the parser refuses a shorter hash.
  EXPECT_EQ(platform::CheckLine(7, 0xffffffffu), "check 7 ffffffff");
  EXPECT_EQ(platform::CheckLine(12, 0xab), "check 12 000000ab");
}

TEST(InputScriptTest, KeyLinesGiveTheirKeysBack) {
  for (int extended = 0; extended <= 1; ++extended) {
    // An int, because an 8-bit counter would wrap after 255 and the loop would never end. Code 0
    // is covered both ways: as an ordinary key it must not read back as the start of an extended
    // pair.
    for (int code = 0; code < 256; ++code) {
      const std::string line = platform::KeyLine(static_cast<std::uint8_t>(code), extended != 0);
      SCOPED_TRACE(line);
      const auto script = ParseScript(line + "\n");
      ASSERT_EQ(script.Actions.size(), 1u);
      EXPECT_EQ(script.Actions[0].What, extended ? ScriptAction::ExtendedKey : ScriptAction::Key);
      EXPECT_EQ(script.Actions[0].A, code);
    }
  }
  EXPECT_EQ(platform::KeyLine('a', false), "key a");
  EXPECT_EQ(platform::KeyLine(13, false), "key enter");
  EXPECT_EQ(platform::KeyLine(platform::Scan::F1, true), "key f1");
  // After "key " a '#' would start a comment and leave the command without its key, so it is
  // written by its code.
  EXPECT_EQ(platform::KeyLine('#', false), "code 35");
  EXPECT_EQ(platform::KeyLine(130, false), "code 130");
}

// Scripts travel as bug reports: every number is range-checked, a shot is a plain file
// name, and a word in an error message is cut and escaped, never echoed raw.
TEST(InputScriptTest, UntrustedScriptsGetClearErrors) {
  struct Case {
    std::string Text;
    std::string Message;
  };
  // The first wait, turned into microseconds, fits in 64 bits with only 616 to spare, and the
  // second does not fit even as written; both must get the range message instead of wrapping. The
  // explicit length of 11 keeps the zero byte in the text. A long word is cut to 60 characters
  // with the dots outside the quotes, and a backslash is escaped too, so an escape in a message is
  // never text from the script.
  const Case cases[] = {
      {"wait 18446744073709551\n",
       "script line 1: number out of range: '18446744073709551' (0 to 3600000)"},
      {"wait 99999999999999999999999\n",
       "script line 1: number out of range: '99999999999999999999999' (0 to 3600000)"},
      {"wait 3600001\n", "script line 1: number out of range: '3600001' (0 to 3600000)"},
      {"move 40000 1\n", "script line 1: number out of range: '40000' (-32768 to 32767)"},
      {"seed 4294967296\n", "script line 1: seed out of range: '4294967296' (0 to 4294967295)"},
      {std::string("key enter\0\n", 11), "script line 1: unknown key 'enter\\x00'"},
      {"key " + std::string(100, 'x') + "\n",
       "script line 1: unknown key '" + std::string(60, 'x') + "'..."},
      {"jump\x1b[2J\n", "script line 1: unknown command 'jump\\x1b[2J'"},
      {"shot ../x.png\n", "script line 1: not a plain file name for a shot: '../x.png'"},
      {"shot /tmp/x.png\n", "script line 1: not a plain file name for a shot: '/tmp/x.png'"},
      {"shot ..\n", "script line 1: not a plain file name for a shot: '..'"},
      {"shot a\\b.png\n", "script line 1: not a plain file name for a shot: 'a\\x5cb.png'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    try {
      ParseScript(c.Text);
      ADD_FAILURE() << "accepted";
    } catch (const platform::ScriptError& error) {
      EXPECT_EQ(std::string(error.what()), c.Message);
    }
  }
  // A day of waits at the most.
  std::string day;
  for (int i = 0; i < 24; ++i) day += "wait 3600000\n";
  EXPECT_EQ(ParseScript(day).EndUs, 24ull * 3600 * 1000000);
  try {
    ParseScript(day + "wait 1\n");
    ADD_FAILURE() << "accepted";
  } catch (const platform::ScriptError& error) {
    EXPECT_EQ(error.Line, 25);
  }
  // Two dots are refused only as the whole name, not inside one, and both ends of the coordinate
  // range are included.
  EXPECT_NO_THROW(ParseScript("shot a..b.png\nshot @moment\nmove -32768 32767\n"));
}

}  // namespace
