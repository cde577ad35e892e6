// Hint popups: reading the hint file, the popup's size and place, what closes it, and
// that the screen and the heap are as before once it is gone.
#include "toolkit/hint.h"

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/clock.h"
#include "platform/files.h"
#include "toolkit/view.h"
#include "widget_fixture.h"

namespace {

using widgettest::Frame;
using widgettest::ScriptedUser;

// A view with nothing of its own: its hint is the base popup.
class Spot : public View {
 public:
  // Popups open 20 pixels right of and below the view's corner when there is room, so a spot at
  // 100,100 has its popup at 120,120.
  Spot(int x, int y, const std::string& key) : View(x, y, 10, 10, 0, false) { HintKey = key; }
};

struct Popup {
  bool Shown = false;
  int X = 0, Y = 0;  // top left corner of the box
  int W = 0, H = 0;  // box width - 1 and height - 1: MaxW + 10, SumH + 10
};

class HintTest : public widgettest::WidgetTest {
 protected:
  std::string File;

  void SetUp() override {
    WidgetTest::SetUp();
    File = OwnFileName("hlp");
    // The views read the file named by this global, so it has to be set before a test shows a
    // hint; tests that need another name overwrite it.
    HintFileName = File;
  }

  // Finds the popup on a black screen: its top left pixel is the first one to differ,
  // and its outer frame is light up to the dark right and bottom edges.
  static Popup Find(const Frame& during) {
    // The scan goes row by row, so the first pixel that is not black is the leftmost one of the
    // top row. That holds only on a cleared screen; over stripes it would find the background.
    Popup popup;
    for (int y = 0; y < platform::ScreenHeight && !popup.Shown; ++y)
      for (int x = 0; x < platform::ScreenWidth; ++x)
        if (At(during, x, y) != 0) {
          // The break leaves only the inner loop. The outer one ends through Shown, which keeps a
          // lower row from replacing the corner found.
          popup = Popup{true, x, y, 0, 0};
          break;
        }
    if (!popup.Shown) return popup;
    // The bound is tested before the pixel is read, so a box reaching the screen's edge is not
    // followed outside it. The walk stops on the dark edge, which makes W the distance between the
    // two edges and not the number of pixels.
    while (popup.X + popup.W < platform::ScreenWidth &&
           At(during, popup.X + popup.W, popup.Y) == 15)
      ++popup.W;
    while (popup.Y + popup.H < platform::ScreenHeight &&
           At(during, popup.X, popup.Y + popup.H) == 15)
      ++popup.H;
    return popup;
  }

  // Shows `view`'s hint, takes the screen at the popup's first poll, then closes it
  // with a key. Gives back the screen as it was during the popup.
  Frame ShowAndTake(View& view) {
    // Starts as the screen before the call. When no popup opens and the script never runs, the
    // caller gets an unchanged frame back, which Find reports as not shown.
    Frame during = Snapshot();
    ScriptedUser user;
    user.Then(1, [&] {
      during = Snapshot();
      platform::PushKeyCode('q');
    });
    Use(user);
    view.ShowHint();
    // The script is a local object, so it has to be taken out of the platform before it goes out
    // of scope.
    platform::InstallBackend(nullptr);
    return during;
  }
};

// Only the two characters after the first closing brace count, and they must form a number: "123"
// is cut to 12, and "a}07 {new}3" gives 7 from the earlier brace. A space may come before the
// digit but not after it, so " 3" is 3 while "3 " and "3x" are 0.
TEST(HintLineCount, ReadsTheTwoCharactersAfterTheFirstBrace) {
  struct Case {
    const char* header;
    int count;
  } cases[] = {
      {"{new}3", 3},    {"{new} 3", 3},  {"{new}03", 3},     {"{new}3x", 0},  {"xx {new}3 yy", 0},
      {"xx {new}3", 3}, {"{new}12", 12}, {"{new}123", 12},   {"{new}", 0},    {"{new}  ", 0},
      {"{new}x3", 0},   {"{new}-1", 0},  {"a}07 {new}3", 7}, {"{new}99", 99}, {"no brace", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(HintLineCount(c.header), c.count) << c.header;
}

TEST_F(HintTest, ShowsTheLinesOfTheFirstMatchingBlock) {
  WriteFile(File,
            "comment with a { but no key\n"
            "{new}3\n"
            "line one\n"
            "second line here\n"
            "3rd\n"
            "{dup}1\n"
            "first dup\n"
            "{dup}2\n"
            "the second block of dup\n"
            "x\n"
            "{blank} 2\n"
            "b1\n"
            "b2\n"
            "{zero}03\n"
            "z1\nz2\nz3\n"
            "{bad}3x\n"
            "never shown\n"
            "xx {mid}3 yy\n"
            "xx {end}3\n"
            "e1\ne2\ne3\n"
            "{many}15\n"
            "l1\nl2\nl3\nl4\nl5\nl6\nl7\nl8\nl9\nl10\n"
            "an eleventh line that would widen the box\n"
            "l12\nl13\nl14\nl15\n"
            "{tail}4\n"
            "t1\n");
  struct Case {
    // The key has to match up to its closing brace, so "ne" does not find "{new}". Of two blocks
    // with the same key the first one is used.
    const char* key;
    bool shown;
    // A header without a usable count, as for "bad" and "mid", still opens an empty box. More than
    // ten lines are cut to ten, and the wide eleventh line of "many" must not widen the box.
    // "tail" promises four lines and has one, so the box keeps room for all four.
    int lines;     // lines in the box
    int widest;    // characters of the widest line
    int withText;  // lines that show any text
  } cases[] = {
      {"new", true, 3, 16, 3},  {"ne", false, 0, 0, 0},     {"dup", true, 1, 9, 1},
      {"blank", true, 2, 2, 2}, {"zero", true, 3, 2, 3},    {"bad", true, 0, 0, 0},
      {"mid", true, 0, 0, 0},   {"end", true, 3, 2, 3},     {"many", true, 10, 3, 10},
      {"tail", true, 4, 2, 1},  {"absent", false, 0, 0, 0}, {"", false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("key ") + c.key);
    Clear();
    Spot spot(100, 100, c.key);
    const Frame during = ShowAndTake(spot);
    const Popup popup = Find(during);
    ASSERT_EQ(popup.Shown, c.shown);
    if (!c.shown) continue;
    EXPECT_EQ(popup.X, 120);
    EXPECT_EQ(popup.Y, 120);
    // Font 0 at size 1: 8 pixels per character, each line 8 + 1 high.
    EXPECT_EQ(popup.W, c.widest * 8 + 10);
    // For "new" the widest line has 16 characters, so W is 16 * 8 + 10 = 138 and H is 3 * 9 + 10 =
    // 37.
    EXPECT_EQ(popup.H, c.lines * 9 + 10);
    int withText = 0;
    for (int i = 0; i < c.lines; ++i) {
      // Text starts 5 pixels inside the box. Each strip covers the 8 rows of one line and leaves
      // out the spacing row below, so a line's text is not counted for its neighbour.
      const int top = popup.Y + 5 + i * 9;
      withText += !PixelsOf(during, HintTextColor, popup.X + 5, top, popup.X + popup.W - 5, top + 7)
                       .empty();
    }
    EXPECT_EQ(withText, c.withText);
  }
}

TEST_F(HintTest, NoPopupWithoutFileNameOrFileButTheTextStyleIsSet) {
  WriteFile(File, "{new}1\nhello\n");
  struct Case {
    std::string fileName;
    const char* key;
  } cases[] = {{"", "new"}, {"widgets_no_such_file.hlp", "new"}, {File, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fileName + " / " + c.key);
    Clear();
    HintFileName = c.fileName;
    HintCharSize = 2;
    // Sets size 1 first, so that the width of 16 measured afterwards can only come from ShowHint
    // applying HintCharSize 2, even though it shows nothing.
    platform::SetTextStyle(0, platform::HorizDir, 1);
    Spot spot(100, 100, c.key);
    const Frame before = Snapshot();
    EXPECT_EQ(Differences(ShowAndTake(spot), before), 0);
    EXPECT_EQ(platform::TextWidth("A"), 16);
    platform::ClearKeyboard();
  }
}

TEST_F(HintTest, PopupIsPulledBackFromTheRightAndBottomEdges) {
  const std::string wide(38, 'w');  // 304 pixels
  WriteFile(File, "{wide}1\n" + wide + "\n{ten}2\n0123456789\nx\n");
  struct Case {
    const char* key;
    int viewX, viewY;
    // The box is moved only when its right edge would pass 638: ten characters at 548 end at 548 +
    // 90 = 638 and stay, while one pixel further pulls the box back to 539. The pull goes to a
    // fixed margin, not just to the edge, so the position jumps. The same happens downwards, where
    // 445 stays and 446 becomes 426.
    int x, y;
  } cases[] = {
      {"wide", 600, 100, 619 - 304, 120},  // right edge then at 629, shadow at 634
      {"wide", 0, 100, 20, 120},
      {"ten", 528, 100, 548, 120},  // right edge exactly at 638: stays
      {"ten", 529, 100, 619 - 80, 120},
      {"ten", 100, 425, 120, 445},            // shadow ends at 478
      {"ten", 100, 426, 120, 479 - 18 - 35},  // shadow ends 20 pixels above the bottom
      {"ten", 600, 470, 619 - 80, 479 - 18 - 35},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " at " + std::to_string(c.viewX) + "," +
                 std::to_string(c.viewY));
    Clear();
    Spot spot(c.viewX, c.viewY, c.key);
    const Popup popup = Find(ShowAndTake(spot));
    ASSERT_TRUE(popup.Shown);
    EXPECT_EQ(popup.X, c.x);
    EXPECT_EQ(popup.Y, c.y);
  }
}

TEST_F(HintTest, PopupStaysUntilThePointerMovesOnTheLeftButtonOrAKey) {
  WriteFile(File, "{k}1\nhello\n");
  struct Case {
    const char* what;
    std::function<void()> act;
    // Movement is measured from the pointer's place when the popup opens, and up to 2 pixels in
    // either direction are tolerated. Of the button states only 1 closes it; 3, with both buttons
    // down, does not.
    bool closes;
  } cases[] = {
      {"2 px right", [] { Pointer(202, 200); }, false},
      {"2 px left and up", [] { Pointer(198, 198); }, false},
      {"2 px down", [] { Pointer(200, 202); }, false},
      {"3 px right", [] { Pointer(203, 200); }, true},
      {"3 px left", [] { Pointer(197, 200); }, true},
      {"3 px up", [] { Pointer(200, 197); }, true},
      {"3 px down", [] { Pointer(200, 203); }, true},
      {"right button", [] { Pointer(200, 200, 2); }, false},
      {"both buttons", [] { Pointer(200, 200, 3); }, false},
      {"left button", [] { Pointer(200, 200, 1); }, true},
      {"a key", [] { platform::PushKeyCode('a'); }, true},
      {"an arrow key", [] { platform::PushExtendedKey(platform::Scan::Left); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Clear();
    Pointer(200, 200);
    Spot spot(100, 100, "k");
    ScriptedUser user;
    bool open = false;
    int closedAt = 0;
    // The action comes at the first poll. If the popup outlives it, the screen is checked 30 polls
    // later and 'z' closes it in that same poll, so the count ends at 31. If the action closes it,
    // the later steps never run and open stays false.
    user.Then(1, c.act).Then(30, [&] { open = Pixel(120, 120) == 15; }).Then(0, [] {
      platform::PushKeyCode('z');
    });
    Use(user);
    spot.ShowHint();
    closedAt = user.Waits();
    platform::InstallBackend(nullptr);
    if (c.closes) {
      EXPECT_EQ(closedAt, 1);
      EXPECT_FALSE(open);
    } else {
      EXPECT_TRUE(open);
      EXPECT_EQ(closedAt, 31);
    }
    // A closing key is taken whole: nothing of it is left for the views.
    EXPECT_FALSE(platform::KeyPressed());
    platform::ClearKeyboard();
  }
}

TEST_F(HintTest, ScreenAndHeapAreAsBeforeOnceThePopupIsGone) {
  WriteFile(File, "{k}3\nfirst\nsecond line\nthird\n{wide}1\n" + std::string(300, 'w') + "\n");
  for (const char* key : {"k", "wide"}) {
    SCOPED_TRACE(key);
    // A patterned background makes a misplaced or incomplete restore visible; on a plain black
    // screen it could go unnoticed.
    Stripes();
    Spot spot(400, 440, key);  // pulled back up and, for the wide one, far to the left
    const Frame before = Snapshot();
    ScriptedUser user;
    // Makes sure a popup was really there, since the comparison at the end would also hold if none
    // had opened.
    user.Then(1, [&] { EXPECT_GT(Differences(Snapshot(), before), 0); }).Then(5, [] {
      Pointer(300, 300);
    });
    Pointer(0, 0);
    Use(user);
    spot.ShowHint();
    platform::InstallBackend(nullptr);
    EXPECT_EQ(Differences(Snapshot(), before), 0);
    EXPECT_EQ(HeapGrowth(), 0u);
    // Each hiding of the mouse cursor must be matched by a showing, or the cursor would stay
    // hidden after the popup.
    EXPECT_EQ(platform::MouseHideLevel(), 0);
  }
}

TEST_F(HintTest, PopupWithoutMemoryForTheSavedAreaStillWaitsAndCloses) {
  WriteFile(File, "{k}1\nhello\n");
  // Leaves 100 bytes, too few for the screen area under the box. The popup has to open all the
  // same and simply remains on the screen after closing.
  platform::HeapSetBudget(platform::HeapUsed() + 100);
  Spot spot(300, 300, "k");
  const Frame during = ShowAndTake(spot);
  EXPECT_EQ(At(during, 320, 320), 15);
  EXPECT_EQ(Pixel(320, 320), 15);  // nothing to put back
  EXPECT_EQ(HeapGrowth(), 0u);
}

TEST_F(HintTest, UntrustedHintFilesNeitherCrashNorOverrun) {
  const std::string longLine(400, 'L');
  struct Case {
    const char* what;
    std::string contents;
    // Only a file without the key shows nothing. A header with no lines after it still opens a
    // box, and in the long header the two characters read are "2L", which gives a count of 0. The
    // control character case passes its length, 13, because the text contains a zero byte that
    // would otherwise end it early.
    bool shown;
  } cases[] = {
      {"empty file", "", false},
      {"header at the end", "{k}5", true},
      {"huge count", "{k}99\nx\n", true},
      {"long header", "{k}2" + longLine + "\na\n", true},
      {"long lines", "{k}2\n" + longLine + "\n" + longLine + "\n", true},
      {"no line end", "{k}1\nlast", true},
      {"control characters", std::string("{k}2\n\xff\xfe\0\x01\n\t\r\n", 13), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Stripes();
    WriteFile(File, c.contents);
    Spot spot(100, 100, "k");
    const Frame before = Snapshot();
    const Frame during = ShowAndTake(spot);
    // The change during the popup and the clean return afterwards are checked separately, so a box
    // that was never drawn cannot pass as one properly removed.
    EXPECT_EQ(Differences(during, before) > 0, c.shown);
    EXPECT_EQ(Differences(Snapshot(), before), 0);
    EXPECT_EQ(HeapGrowth(), 0u);
    platform::ClearKeyboard();
  }
}

TEST_F(HintTest, ReadErrorInTheOpenFileStopsWithTheRuntimeErrorReport) {
  WriteFile(File, "{a}1\nx\n{k}2\nfirst\nsecond\n");
  struct Case {
    platform::testing::FileOp op;
    // The count falls on different stages: read 2 comes before the {k} header is found, read 4
    // after it, and the close once reading is over.
    int nth;
  } cases[] = {{platform::testing::FileOp::Read, 2},  // while searching
               {platform::testing::FileOp::Read, 4},  // reading the block
               {platform::testing::FileOp::Close, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nth);
    platform::testing::ClearFaults();
    platform::testing::FailNth(c.op, c.nth);
    Spot spot(100, 100, "k");
    ScriptedUser user;
    user.Then(1, [] { platform::PushKeyCode('q'); });
    Use(user);
    EXPECT_THROW(spot.ShowHint(), platform::RuntimeFailure);
    platform::InstallBackend(nullptr);
    // The exception leaves ShowHint midway, so whatever it had taken from the heap must be given
    // back on that way out too.
    EXPECT_EQ(HeapGrowth(), 0u);
    platform::ClearKeyboard();
  }
}

// The hint file is read once and kept while it stays as it is: a popup from memory does
// no file operation; an edit shows at the next popup, a removed file shows none, and
// once it is back its hints show again.
TEST_F(HintTest, TheHintFileIsReadAgainWhenItChanges) {
  WriteFile(File, "{k}1\nfirst\n");
  Spot spot(100, 100, "k");
  const Frame before = Snapshot();
  const Frame first = ShowAndTake(spot);
  EXPECT_GT(Differences(first, before), 0);
  platform::ClearKeyboard();
  platform::testing::FailNth(platform::testing::FileOp::Open, 1);
  EXPECT_EQ(Differences(ShowAndTake(spot), first), 0);
  platform::testing::ClearFaults();
  platform::ClearKeyboard();

  std::ofstream(File, std::ios::binary | std::ios::trunc) << "{k}1\nthe second text\n";
  const Frame edited = ShowAndTake(spot);
  EXPECT_GT(Differences(edited, first), 0);
  EXPECT_GT(Differences(edited, before), 0);
  platform::ClearKeyboard();

  std::filesystem::rename(File, File + ".away");
  EXPECT_EQ(Differences(ShowAndTake(spot), before), 0);
  platform::ClearKeyboard();
  std::filesystem::rename(File + ".away", File);
  EXPECT_EQ(Differences(ShowAndTake(spot), edited), 0);
  platform::ClearKeyboard();
  EXPECT_EQ(Differences(Snapshot(), before), 0);
  EXPECT_EQ(HeapGrowth(), 0u);
}

TEST_F(HintTest, StrokedHintFontShowsAndClosesLikeTheBitmapFont) {
  WriteFile(File, "{k}2\nStroked hint text\nsecond line\n");
  HintFont = 1;
  HintFillColor = 14;
  Stripes();
  Spot spot(100, 100, "k");
  const Frame before = Snapshot();
  const Frame during = ShowAndTake(spot);
  // This point is 2 pixels right of and 3 below the box's corner, while text starts 5 pixels in,
  // so it shows the fill colour whatever the font draws.
  EXPECT_EQ(At(during, 122, 123), 14);  // inside the box, left of the text
  EXPECT_EQ(Differences(Snapshot(), before), 0);
  EXPECT_EQ(HeapGrowth(), 0u);
}

TEST_F(HintTest, RightClickOnAViewShowsItsHint) {
  WriteFile(File, "{k}1\nhello\n");
  Spot spot(100, 100, "k");
  Pointer(105, 105, 2);
  ScriptedUser user;
  bool open = false;
  user.Then(1, [&] {
    open = Pixel(120, 120) == 15;
    platform::PushKeyCode('q');
  });
  Use(user);
  Event event;
  // ShowHint runs inside this call and returns only when the popup closes. The key that closes it
  // is used up there and must not come out as an event.
  spot.TrackMouse(event);
  platform::InstallBackend(nullptr);
  EXPECT_TRUE(open);
  EXPECT_EQ(event.What, EvNothing);
}

}  // namespace
