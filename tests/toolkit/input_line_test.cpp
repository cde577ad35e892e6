// The input line and its line editor: the key table with its limits, caret placement by
// mouse, what ends an edit, the caret's blink, and the field's data record.
#include "toolkit/input_line.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/input.h"
#include "toolkit/button.h"
#include "toolkit/edit_line.h"
#include "toolkit/group.h"
#include "toolkit/window.h"
#include "widget_fixture.h"

namespace {

using widgettest::Frame;
using widgettest::ScriptedUser;

constexpr int X0 = 100, Y0 = 100;  // the editor's text origin in the direct tests

// The editor runs without a person: keys are queued before it starts, or pushed by a scripted user
// while it polls, and the text, the ending key and the codes left in the queue show what it did.
// Caret positions count from 1, so in "abc" 1 stands before the a and 4 after the c.
class InputLineTest : public widgettest::WidgetTest {
 protected:
  // Runs the editor on `text` with the keys already waiting; a run that does not end
  // is stopped by the scripted user.
  EditResult Edit(std::string& text, int caret, int maxLen, int w = 100) {
    ScriptedUser user;
    Use(user);
    const EditResult result = EditLine(text, caret, X0, Y0, w, maxLen, 0, 15, 0, 1, 0);
    // The user is a local object, so the backend is reset before it goes out of scope.
    platform::InstallBackend(nullptr);
    return result;
  }
};

// Key codes in typing order; pieces are joined with + to spell out a whole session.
struct Keyed {
  std::vector<std::uint8_t> codes;  // extended keys as 0 and their scan code
};
Keyed Chars(const std::string& text) {
  return Keyed{{text.begin(), text.end()}};
}
// The left side is taken by value, so appending leaves named pieces such as Enter unchanged for
// reuse.
Keyed operator+(Keyed a, const Keyed& b) {
  a.codes.insert(a.codes.end(), b.codes.begin(), b.codes.end());
  return a;
}
// An extended key takes two places in the queue: Up is 0 and 72, and an edit it ends reports
// CharCode 0 with ScanCode 72.
Keyed Ext(std::uint8_t scan) {
  return Keyed{{0, scan}};
}
Keyed Code(std::uint8_t code) {
  return Keyed{{code}};
}
const Keyed Enter = Code(13);

TEST_F(InputLineTest, KeyTableEditsTheTextAroundTheCaret) {
  using platform::Scan::Delete;
  using platform::Scan::End;
  using platform::Scan::Home;
  using platform::Scan::Left;
  using platform::Scan::Right;
  // Width is tested on the text before the insertion: a character goes in while 8 pixels times the
  // length is below w - 5. With w 100, 11 characters (88) are below 95, so a 12th fits, but 96 is
  // not. With w 101 the bound is 96 and 12 stays the limit; with w 102, 96 is below 97 and a 13th
  // goes in. maxLen counts characters and applies as well. Start carets out of range are brought
  // in: in "abc", 99 acts as 4 and 0 as 1.
  struct Case {
    const char* what;
    std::string text;
    int caret, maxLen, w;
    Keyed keys;
    std::string expected;
    EditResult ending;
  } cases[] = {
      {"typing", "", 1, 12, 100, Chars("Hello") + Enter, "Hello", {13, 0}},
      {"insert at the caret", "abc", 2, 12, 100, Chars("x") + Enter, "axbc", {13, 0}},
      {"backspace", "abc", 4, 12, 100, Code(8) + Enter, "ab", {13, 0}},
      {"backspace at 1", "abc", 1, 12, 100, Code(8) + Chars("x") + Enter, "xabc", {13, 0}},
      {"left", "abc", 3, 12, 100, Ext(Left) + Chars("x") + Enter, "axbc", {13, 0}},
      {"left at 1", "abc", 1, 12, 100, Ext(Left) + Chars("x") + Enter, "xabc", {13, 0}},
      {"right", "abc", 1, 12, 100, Ext(Right) + Chars("x") + Enter, "axbc", {13, 0}},
      {"right at the end", "abc", 4, 12, 100, Ext(Right) + Chars("x") + Enter, "abcx", {13, 0}},
      {"delete", "abc", 2, 12, 100, Ext(Delete) + Enter, "ac", {13, 0}},
      {"delete at the end", "abc", 4, 12, 100, Ext(Delete) + Chars("x") + Enter, "abcx", {13, 0}},
      {"home", "abc", 4, 12, 100, Ext(Home) + Chars("x") + Enter, "xabc", {13, 0}},
      {"end", "abc", 1, 12, 100, Ext(End) + Chars("x") + Enter, "abcx", {13, 0}},
      {"backspace after left", "abcd", 5, 12, 100, Ext(Left) + Code(8) + Enter, "abd", {13, 0}},
      {"limit by MaxLen", "ab", 3, 3, 100, Chars("cde") + Enter, "abc", {13, 0}},
      {"limit by width",
       "",
       1,
       20,
       100,
       Chars(std::string(15, 'w')) + Enter,
       std::string(12, 'w'),
       {13, 0}},  // 12 x 8 = 96 is not below 95
      {"width reaching W - 5",
       "",
       1,
       20,
       101,
       Chars(std::string(15, 'w')) + Enter,
       std::string(12, 'w'),
       {13, 0}},
      {"width just below W - 5",
       "",
       1,
       20,
       102,
       Chars(std::string(15, 'w')) + Enter,
       std::string(13, 'w'),
       {13, 0}},
      {"both limits at 12",
       "",
       1,
       12,
       100,
       Chars(std::string(13, 'w')) + Enter,
       std::string(12, 'w'),
       {13, 0}},
      {"ignored codes",
       "",
       1,
       12,
       100,
       Code(1) + Code(7) + Code(10) + Code(31) + Chars("a") + Enter,
       "a",
       {13, 0}},
      {"highest character", "", 1, 12, 100, Code(254) + Code(32) + Enter, "\xfe ", {13, 0}},
      {"caret from beyond the end", "abc", 99, 12, 100, Chars("x") + Enter, "abcx", {13, 0}},
      {"caret from before the start", "abc", 0, 12, 100, Chars("x") + Enter, "xabc", {13, 0}},
      {"Tab ends", "abc", 4, 12, 100, Chars("d") + Code(9), "abcd", {9, 0}},
      {"Esc ends", "abc", 4, 12, 100, Code(27), "abc", {27, 0}},
      {"Up ends", "abc", 4, 12, 100, Ext(platform::Scan::Up), "abc", {0, 72}},
      {"Down ends", "abc", 4, 12, 100, Ext(platform::Scan::Down), "abc", {0, 80}},
      {"PgUp ends", "abc", 4, 12, 100, Ext(platform::Scan::PgUp), "abc", {0, 73}},
      {"F1 ends", "abc", 4, 12, 100, Ext(platform::Scan::F1), "abc", {0, 59}},
  };
  // Not const: the editor changes c.text in place, and that is what gets compared.
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    Clear();
    // The whole session is queued before the editor starts. The assertion stops the test if the
    // queue refuses a code, since an edit without its ending key would not end by itself.
    for (std::uint8_t code : c.keys.codes) ASSERT_TRUE(platform::PushKeyCode(code));
    const EditResult ending = Edit(c.text, c.caret, c.maxLen, c.w);
    EXPECT_EQ(c.text, c.expected);
    EXPECT_EQ(ending.CharCode, c.ending.CharCode);
    EXPECT_EQ(ending.ScanCode, c.ending.ScanCode);
    // An empty queue shows that the edit read up to its ending key and took both codes of an
    // extended one.
    EXPECT_FALSE(platform::KeyPressed());
    EXPECT_EQ(platform::MouseHideLevel(), 0);
    // Leftovers of a failed case must not be typed into the next one.
    platform::ClearKeyboard();
  }
}

TEST_F(InputLineTest, LeftButtonPlacesTheCaretAndAClickElsewhereEndsWithTab) {
  // "abcd" at (100, 100), 8 pixels a character, W 100: the line is x 100 ... 200 and the
  // text rows y 101 ... 107.
  struct Case {
    const char* what;
    // The caret goes before the character hit, found from the x offset over 8: 117 gives 17 / 8 =
    // 2, so two characters stay to its left. Pixel 108 still counts as the first character
    // although its offset is 8, while 116 already counts as the third. Both buttons together (3)
    // neither move the caret nor end the edit: the x still lands at the end.
    int x, y, buttons;
    std::string expected;
    std::uint8_t ending;
  } cases[] = {
      {"right of the text", 150, 104, 1, "abcdx", 13},
      {"on the text's end", 132, 104, 1, "abcdx", 13},
      {"at the line's end", 200, 104, 1, "abcdx", 13},
      {"over the third character", 117, 104, 1, "abxcd", 13},
      {"third character's first pixel", 116, 104, 1, "abxcd", 13},
      {"over the second character", 109, 104, 1, "axbcd", 13},
      {"first character's right edge", 108, 104, 1, "xabcd", 13},
      {"first character", 100, 104, 1, "xabcd", 13},
      {"left of the line", 99, 104, 1, "abcd", 9},
      {"right of the line", 201, 104, 1, "abcd", 9},
      {"on the row above the text", 110, 100, 1, "abcd", 9},
      {"on the row below the text", 110, 108, 1, "abcd", 9},
      {"right button on the text", 110, 104, 2, "abcd", 9},
      {"both buttons", 110, 104, 3, "abcdx", 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Clear();
    // The button is already down when the edit starts and is handled before the waiting x is
    // typed, so the place of the x in the text marks the caret.
    Pointer(c.x, c.y, c.buttons);
    Text("x");
    Keys({13});
    std::string text = "abcd";
    // Caret 5 stands after the d, so an edit that ignores the button gives "abcdx".
    const EditResult ending = Edit(text, 5, 12);
    EXPECT_EQ(text, c.expected);
    EXPECT_EQ(ending.CharCode, c.ending);
    EXPECT_EQ(ending.ScanCode, 0);
    // A click that ends the edit takes the key read with it; the rest stays waiting.
    EXPECT_EQ(platform::KeyPressed(), c.ending == 9);
    platform::ClearKeyboard();
  }
}

// An extended key is two codes. If the ending click took just the 0, the scan code would stay
// behind and be read as a character: the 80 of Down would become a P.
TEST_F(InputLineTest, ClickEndingTheEditTakesAnExtendedKeyWhole) {
  Pointer(0, 0, 1);
  ExtendedKey(platform::Scan::Left);
  std::string text = "abcd";
  const EditResult ending = Edit(text, 5, 12);
  EXPECT_EQ(ending.CharCode, 9);
  EXPECT_FALSE(platform::KeyPressed());  // no stray scan code turning into a character
}

TEST_F(InputLineTest, CaretBlinksInPhasesOf1500Polls) {
  Clear();
  std::string text = "abc";
  Frame visible, hidden, visibleAgain;
  ScriptedUser user;
  // Counts run from the previous step, so the snapshots fall at about polls 100, 1600 and 3100, in
  // three successive phases and well away from their changes. Enter comes some 10 polls later,
  // while the caret is showing, so the final comparison with the hidden frame proves that the
  // editor erased it.
  user.Then(100, [&] { visible = Snapshot(); })
      .Then(1500, [&] { hidden = Snapshot(); })
      .Then(1500, [&] { visibleAgain = Snapshot(); })
      .Then(10, [] { platform::PushKeyCode(13); });
  Use(user);
  EditLine(text, 4, X0, Y0, 100, 12, 0, 15, 0, 1, 0);
  platform::InstallBackend(nullptr);
  // The comparisons below need filled frames. The hidden one has no check of its own because its
  // step comes before the one that fills visibleAgain.
  ASSERT_FALSE(visible.empty());
  ASSERT_FALSE(visibleAgain.empty());
  // Two pixels wide at the left edge of the cell after the caret (x 124), rows
  // Y0 - 2 ... Y0 + 9.
  std::vector<std::pair<int, int>> differing;
  // Scanned row by row, in the order the expected list is built, because comparing vectors also
  // compares order.
  for (int y = 0; y < platform::ScreenHeight; ++y)
    for (int x = 0; x < platform::ScreenWidth; ++x)
      if (At(visible, x, y) != At(hidden, x, y)) differing.emplace_back(x, y);
  std::vector<std::pair<int, int>> caret;
  // Caret 4 stands after three characters: 100 + 3 x 8 = 124. Rows 98 to 109, two pixels each,
  // make 24 entries.
  for (int y = Y0 - 2; y <= Y0 + 9; ++y) {
    caret.emplace_back(124, y);
    caret.emplace_back(125, y);
  }
  EXPECT_EQ(differing, caret);
  EXPECT_EQ(At(visible, 124, 104), 0);
  EXPECT_EQ(At(hidden, 124, 104), 15);
  EXPECT_EQ(Differences(visible, visibleAgain), 0);
  // Ended with the caret hidden and the write mode back to copy.
  EXPECT_EQ(Differences(Snapshot(), hidden), 0);
  // The same line is drawn twice on purpose: in copy mode the pixel stays 4, whereas in
  // exclusive-or mode the second line would cancel the first.
  platform::SetColor(4);
  platform::Line(0, 0, 5, 0);
  platform::Line(0, 0, 5, 0);
  EXPECT_EQ(Pixel(0, 0), 4);
  EXPECT_EQ(platform::MouseHideLevel(), 0);
}

TEST_F(InputLineTest, ActivationRunsTheEditorAndHandsTheEndingKeyOn) {
  // Field at (100, 100), 100 x 10: the editor's text starts at (102, 102).
  struct Case {
    const char* what;
    // An empty event stands for a turn without a key, in which the field looks at the pointer
    // itself. An edit leaves the key that ended it as a key event, so a Tab can still move the
    // focus. The editor's text rows are y 103 to 109 here, so a press at y 101 hits the field and
    // starts the edit, which then ends at once as Tab and takes the x with it.
    Event event;
    int x, y, buttons;
    Keyed keys;
    std::string text;
    Event after;
  } cases[] = {
      {"click inside", {}, 150, 105, 1, Chars("x") + Enter, "Bobx", {EvKey, 13, 0}},
      {"down arrow", {EvKey, 0, 80}, 0, 0, 0, Chars("y") + Code(9), "Boby", {EvKey, 9, 0}},
      {"up arrow", {EvKey, 0, 72}, 0, 0, 0, Code(27), "Bob", {EvKey, 27, 0}},
      {"activation", {EvActivate, 0, 0}, 0, 0, 0, Ext(platform::Scan::Down), "Bob", {EvKey, 0, 80}},
      {"click on the field above its text rows", {}, 150, 101, 1, Chars("x"), "Bob", {EvKey, 9, 0}},
      {"left button outside during the edit",
       {EvKey, 0, 80},
       0,
       0,
       1,
       Chars("x"),
       "Bob",
       {EvKey, 9, 0}},
      {"right button outside during the edit",
       {EvKey, 0, 80},
       0,
       0,
       2,
       Chars("x"),
       "Bob",
       {EvKey, 9, 0}},
      {"other key passes", {EvKey, 'a', 0}, 0, 0, 0, {}, "Bob", {EvKey, 'a', 0}},
      {"click outside passes", {}, 99, 105, 1, {}, "Bob", {EvNothing, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Clear(7);
    InputLine field(100, 100, 100, 10, "Bob", 12, 0, 15, 0, 1, 0, true, "inn");
    field.Draw();
    Pointer(c.x, c.y, c.buttons);
    for (std::uint8_t code : c.keys.codes) ASSERT_TRUE(platform::PushKeyCode(code));
    // HandleEvent rewrites the event, so it works on a copy of the table's.
    Event event = c.event;
    ScriptedUser user;
    Use(user);
    field.HandleEvent(event);
    platform::InstallBackend(nullptr);
    EXPECT_EQ(field.Text, c.text);
    EXPECT_EQ(event.What, c.after.What);
    EXPECT_EQ(event.CharCode, c.after.CharCode);
    EXPECT_EQ(event.ScanCode, c.after.ScanCode);
    // The caret rests one past the last character, also where the event passed unused: 4 for
    // "Bob", 5 for "Bobx".
    EXPECT_EQ(field.CaretPos, static_cast<int>(field.Text.size()) + 1);
    platform::ClearKeyboard();
  }
}

TEST_F(InputLineTest, DataRecordHoldsLengthCharactersAndZeros) {
  InputLine field(0, 0, 100, 10, "Alice", 12, 0, 15, 0, 1, 0, true, "");
  // One length byte plus MaxLen characters, however short the text is: 1 + 12.
  EXPECT_EQ(field.DataSize(), 13);
  // Three bytes longer than the record and filled with a non-zero value: the places after "Alice"
  // must be cleared and the extra bytes left alone.
  std::vector<std::uint8_t> record(16, 0xAA);
  field.GetData(record.data());
  const std::vector<std::uint8_t> expected = {5, 'A', 'l', 'i', 'c', 'e',  0,    0,
                                              0, 0,   0,   0,   0,   0xAA, 0xAA, 0xAA};
  EXPECT_EQ(record, expected);

  struct Case {
    std::vector<std::uint8_t> record;  // exactly DataLen bytes
    std::string text;
  } cases[] = {
      {{3, 'a', 'b', 'c', 9, 9, 9, 9, 9, 9, 9, 9, 9}, "abc"},
      {{0, 'a', 'b', 'c', 9, 9, 9, 9, 9, 9, 9, 9, 9}, ""},
      {{12, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l'}, "abcdefghijkl"},
      {{200, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l'}, "abcdefghijkl"},
  };
  // One field takes the records in turn, so old text has to go completely: the empty record
  // follows "abc". A length of 0 wins over the bytes behind it, and 200 is cut to the 12
  // characters there is room for.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // SetData gets a bare pointer and cannot check the size, so a record too short here could be
    // read past its end.
    ASSERT_EQ(c.record.size(), 13u);
    field.SetData(c.record.data());
    EXPECT_EQ(field.Text, c.text);
    EXPECT_EQ(field.CaretPos, static_cast<int>(c.text.size()) + 1);
  }
}

TEST_F(InputLineTest, TextLongerThanMaxLenIsCutAtConstruction) {
  InputLine field(0, 0, 100, 10, "averyveryverylongname", 12, 0, 15, 0, 1, 0, true,
                  "a hint key that is too long");
  EXPECT_EQ(field.Text, "averyveryver");
  EXPECT_EQ(field.CaretPos, 13);
  EXPECT_EQ(field.HintKey.size(), 12u);
  std::vector<std::uint8_t> record(13);
  field.GetData(record.data());
  // The length byte counts the text as cut, not the 21 characters passed in.
  EXPECT_EQ(record[0], 12);

  // The limit is held to 0 ... 255, as one length byte cannot count further, and DataSize adds
  // that byte: -5 becomes 0 and gives 1, 400 becomes 255 and gives 256.
  struct Case {
    int maxLen;
    std::uint16_t dataSize;
  } cases[] = {{0, 1}, {-5, 1}, {255, 256}, {400, 256}};
  for (const Case& c : cases) {
    InputLine odd(0, 0, 100, 10, "abc", c.maxLen, 0, 15, 0, 1, 0, true, "");
    EXPECT_EQ(odd.DataSize(), c.dataSize) << c.maxLen;
    // Exactly DataSize() bytes. With a limit of 0 that is the length byte alone, so writing a
    // character of "abc" would go past the end.
    std::vector<std::uint8_t> bytes(odd.DataSize());
    odd.GetData(bytes.data());
  }
}

TEST_F(InputLineTest, NameEntryDialogReadsTheTypedName) {
  Group app;
  Window window(100, 100, 300, 100, "Name", 15, 1, 0, 1, 0, true);
  // The window owns the field; the plain pointer stays valid while the window lives, also after
  // the dialog has ended.
  auto* field = InsertNew(
      window, std::make_unique<InputLine>(20, 40, 100, 10, "", 12, 0, 15, 0, 1, 0, true, "inn"));
  InsertNew(window,
            std::make_unique<Button>(150, 60, 60, 20, "OK", EvEndModal, 0, 1, 0, true, true, "ok"));
  // Well outside the window, so the mouse plays no part.
  Pointer(600, 450);
  ScriptedUser user;
  // The pauses give the dialog turns to react. The Tab queued behind the name ends the edit, comes
  // back as the field's key event and moves the focus, so that the last Enter reaches OK and ends
  // the dialog.
  user.Then(2, [] { platform::PushKeyCode(13); })  // the focused field starts editing
      .Then(5,
            [] {
              Text("Alice");
              platform::PushKeyCode(9);
            })  // Tab: focus to OK
      .Then(30, [] { platform::PushKeyCode(13); });
  Use(user);
  EXPECT_EQ(app.Execute(window), 3);
  platform::InstallBackend(nullptr);
  EXPECT_EQ(field->Text, "Alice");
  // The button adds nothing to the record, so the window's data is the field's 13 bytes, starting
  // at offset 0.
  std::vector<std::uint8_t> record(window.DataSize());
  ASSERT_EQ(record.size(), 13u);
  window.GetData(record.data());
  EXPECT_EQ(record[0], 5);
  EXPECT_EQ(std::string(record.begin() + 1, record.begin() + 6), "Alice");
}

}  // namespace
