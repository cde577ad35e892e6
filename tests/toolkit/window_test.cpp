// Dialog windows: the results of the ways a dialog ends, dragging with its limits and
// dead ends, and the screen and heap as before once the window is destroyed.
#include "toolkit/window.h"

#include <functional>
#include <memory>
#include <string>

#include "platform/input.h"
#include "toolkit/button.h"
#include "toolkit/group.h"
#include "widget_fixture.h"

namespace {

using widgettest::Frame;
using widgettest::ScriptedUser;

// Supplies the dialog most tests use and turns mouse gestures into queued actions. The actions run
// only when a loop reaches a wait point, so a test has to queue them and install the user with Use
// before it runs the window.
class WindowTest : public widgettest::WidgetTest {
 protected:
  // The game's kind of question: close box, OK at position 2, Cancel at position 3.
  static std::unique_ptr<Window> Question(int x = 200, int y = 150) {
    // The window's constructor has already made the close box child 1, so the order of the two
    // inserts decides that OK is 2 and Cancel is 3. Button places are relative to the window until
    // MakeAbsolute adds its origin.
    auto window = std::make_unique<Window>(x, y, 240, 120, "Question", 15, 1, 0, 1, 0, true);
    InsertNew(*window, std::make_unique<Button>(30, 80, 60, 20, "OK", EvEndModal, 0, 1, 0, true,
                                                true, "ok"));
    InsertNew(*window, std::make_unique<Button>(140, 80, 60, 20, "Cancel", EvEndModal, 0, 1, 0,
                                                true, true, "cancel"));
    return window;
  }
  // Left press at (x, y), released a few wait points later.
  static void Click(ScriptedUser& user, int gap, int x, int y) {
    // The coordinates are captured by value because the actions run long after this function has
    // returned. With a gap of 2 as the first action, the press comes at wait point 2 and the
    // release at 5.
    user.Then(gap, [x, y] { Pointer(x, y, 1); }).Then(3, [x, y] { Pointer(x, y, 0); });
  }
  // Left press at (fromX, fromY), moved to (toX, toY) while held, then released.
  static void Drag(ScriptedUser& user, int gap, int fromX, int fromY, int toX, int toY) {
    // The stop halfway makes the drag loop see more than one move while the button is held. From
    // (300, 155) to (250, 105) the pointer passes (275, 130).
    user.Then(gap, [=] { Pointer(fromX, fromY, 1); })
        .Then(3, [=] { Pointer((fromX + toX) / 2, (fromY + toY) / 2, 1); })
        .Then(3, [=] { Pointer(toX, toY, 1); })
        .Then(3, [=] { Pointer(toX, toY, 0); });
  }
};

TEST_F(WindowTest, DialogResultIsThePositionOfTheChildThatEndedIt) {
  // Window at (200, 150): close box at (421, 153), OK at (230, 230), Cancel at (340, 230).
  struct Case {
    const char* what;
    std::function<void(ScriptedUser&)> script;
    int result;
  } cases[] = {
      {"close box", [](ScriptedUser& u) { Click(u, 2, 426, 158); }, 1},
      {"OK", [](ScriptedUser& u) { Click(u, 2, 250, 240); }, 2},
      {"Cancel", [](ScriptedUser& u) { Click(u, 2, 360, 240); }, 3},
      {"Esc", [](ScriptedUser& u) { u.Then(2, [] { platform::PushKeyCode(27); }); }, 1},
      {"Enter on the first selectable child",
       [](ScriptedUser& u) { u.Then(2, [] { platform::PushKeyCode(13); }); }, 2},
      {"Tab then Enter",
       [](ScriptedUser& u) {
         // Tab moves the focus from OK to Cancel, so the same Enter that gives 2 in the case above
         // gives 3 here.
         u.Then(2, [] { platform::PushKeyCode(9); }).Then(3, [] { platform::PushKeyCode(13); });
       },
       3},
      {"drag, then OK at its new place",
       [](ScriptedUser& u) {
         // The drag shifts the window by -50 on both axes, from (200, 150) to (150, 100). OK then
         // starts at (180, 180), and the click at (200, 190) hits it only if the children moved
         // along with the window.
         Drag(u, 2, 300, 155, 250, 105);
         Click(u, 5, 200, 190);
       },
       2},
      {"drag, then Esc",
       [](ScriptedUser& u) {
         Drag(u, 2, 300, 155, 350, 205);
         u.Then(5, [] { platform::PushKeyCode(27); });
       },
       1},
      {"drag, then Cancel",
       [](ScriptedUser& u) {
         Drag(u, 2, 300, 155, 250, 105);
         Click(u, 5, 310, 190);
       },
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Stripes();
    const Frame before = Snapshot();
    // The pointer is parked outside the window, which spans x 200 to 440 and y 150 to 270, so
    // nothing is hovered or pressed before the script acts.
    Pointer(600, 450);
    Group app;
    auto window = Question();
    ScriptedUser user;
    c.script(user);
    Use(user);
    EXPECT_EQ(app.Execute(*window), c.result);
    platform::InstallBackend(nullptr);
    // Destroying the window is what puts the background back and releases its heap, so this has to
    // come before the frame and heap checks.
    window.reset();
    EXPECT_EQ(Differences(Snapshot(), before), 0);
    EXPECT_EQ(HeapGrowth(), 0u);
    EXPECT_EQ(platform::MouseHideLevel(), 0);
    // Drops any key left unread, which could otherwise end the next case's dialog.
    platform::ClearKeyboard();
  }
}

TEST_F(WindowTest, DragMovesWindowAndChildrenAndRestoresTheOldPlace) {
  Stripes();
  const Frame before = Snapshot();
  Group app;
  auto window = Question(200, 150);
  Button* ok = static_cast<Button*>(window->At(2));
  // No modal loop runs in this test, so it makes the places absolute and draws the window itself
  // before handing it a single event.
  window->MakeAbsolute();
  window->Draw();
  const Frame drawnAtStart = Snapshot();

  // The button has to be down before HandleEvent is called, since that call starts the drag. The
  // release at wait point 6 then lets it return.
  Pointer(300, 155, 1);
  ScriptedUser user;
  user.Then(2, [] { Pointer(280, 160, 1); }).Then(2, [] { Pointer(230, 185, 1); }).Then(2, [] {
    Pointer(230, 185, 0);
  });
  Use(user);
  Event event;
  window->HandleEvent(event);
  platform::InstallBackend(nullptr);

  // The pointer went from (300, 155) to (230, 185), which is -70 and +30. The window follows to
  // (130, 180), and OK goes from (230, 230) to (160, 260).
  EXPECT_EQ(window->X, 130);
  EXPECT_EQ(window->Y, 180);
  EXPECT_EQ(window->CloseBox->X, 130 + 240 - 19);
  EXPECT_EQ(window->CloseBox->Y, 183);
  EXPECT_EQ(ok->X, 160);
  EXPECT_EQ(ok->Y, 260);
  int minX, maxX, minY, maxY;
  // The pointer must be free to reach the whole screen once the drag is over, or it would stay
  // penned in for whatever runs next.
  platform::MouseGetRange(minX, maxX, minY, maxY);
  EXPECT_EQ(minX, 0);
  EXPECT_EQ(maxX, MaxX);
  EXPECT_EQ(minY, 0);
  EXPECT_EQ(maxY, MaxY);
  EXPECT_EQ(platform::MouseHideLevel(), 0);

  // The old place outside the new one shows the background again; the window at its new
  // place looks as it did at the old one.
  const Frame after = Snapshot();
  int wrongOld = 0, wrongNew = 0;
  for (int y = 149; y <= 270; ++y)
    for (int x = 199; x <= 440; ++x) {
      // This is the scanned area, x 199 to 440 and y 149 to 270, shifted by -70 and +30. Pixels
      // inside it are covered by the moved window and cannot show the background.
      const bool inNew = x >= 129 && x <= 370 && y >= 179 && y <= 300;
      if (!inNew && At(after, x, y) != At(before, x, y)) ++wrongOld;
      // The panel (not the shadows, which darken other stripes there) looks the same.
      const bool inPanel = x <= 436 && y <= 266;
      // Each old pixel is compared with the one it moved to, such as (199, 149) with (129, 179).
      // The panel ends 4 pixels before the right and bottom edges of the scan.
      if (inPanel && At(after, x - 70, y + 30) != At(drawnAtStart, x, y)) ++wrongNew;
    }
  EXPECT_EQ(wrongOld, 0);
  EXPECT_EQ(wrongNew, 0);

  window.reset();
  EXPECT_EQ(Differences(Snapshot(), before), 0);
  EXPECT_EQ(HeapGrowth(), 0u);
}

TEST_F(WindowTest, DragKeepsTheOutlineOnTheScreen) {
  // The window stays at least 4 pixels from each screen edge. Dragging to (0, 0) would put it at
  // (-100, -5), so it stops at (4, 4); dragging to (639, 479) stops it at (395, 355). The last
  // case meets no limit and moves by the full +20 and +85.
  struct Case {
    int toX, toY;
    int x, y;  // where the window ends
  } cases[] = {
      {0, 0, 4, 4},
      {639, 479, 639 - 4 - 240, 479 - 4 - 120},
      {0, 479, 4, 479 - 4 - 120},
      {320, 240, 200 + 20, 150 + 85},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.toX) + "," + std::to_string(c.toY));
    Stripes();
    const Frame before = Snapshot();
    auto window = Question(200, 150);
    window->MakeAbsolute();
    window->Draw();
    Pointer(300, 155, 1);
    ScriptedUser user;
    user.Then(2, [&] { Pointer(c.toX, c.toY, 1); }).Then(2, [&] { Pointer(c.toX, c.toY, 0); });
    Use(user);
    Event event;
    window->HandleEvent(event);
    platform::InstallBackend(nullptr);
    EXPECT_EQ(window->X, c.x);
    EXPECT_EQ(window->Y, c.y);
    EXPECT_GE(window->X - 4, 0);
    EXPECT_GE(window->Y - 4, 0);
    EXPECT_LE(window->X + window->W + 4, MaxX);
    EXPECT_LE(window->Y + window->H + 4, MaxY);
    window.reset();
    EXPECT_EQ(Differences(Snapshot(), before), 0);
  }
}

TEST_F(WindowTest, OnlyALeftPressInTheDragZoneDrags) {
  // Window at (200, 150), 240 wide: the zone is x 225 ... 415, y 150 ... 164.
  struct Case {
    // The cases come in pairs on both sides of each border: 224 and 225, 415 and 416, 149 and 150,
    // 164 and 165. The last two press inside the zone with the right button and with both buttons.
    int x, y, buttons;
    bool drags;
  } cases[] = {
      {224, 155, 1, false},                                              // the cube icon's end
      {225, 155, 1, true},  {415, 155, 1, true},  {416, 155, 1, false},  // the close box's end
      {300, 150, 1, true},  {300, 149, 1, false}, {300, 164, 1, true},
      {300, 165, 1, false}, {300, 155, 2, false}, {300, 155, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " buttons " +
                 std::to_string(c.buttons));
    auto window = Question(200, 150);
    window->MakeAbsolute();
    window->Draw();
    Pointer(c.x, c.y, c.buttons);
    ScriptedUser user;
    // The move keeps the case's buttons pressed, so a drag ends at (210, 160), while a press that
    // starts none leaves the window at (200, 150).
    user.Then(1, [&] { Pointer(c.x + 10, c.y + 10, c.buttons); }).Then(2, [&] {
      Pointer(c.x + 10, c.y + 10, 0);
    });
    Use(user);
    Event event;
    window->HandleEvent(event);
    platform::InstallBackend(nullptr);
    EXPECT_EQ(window->X, c.drags ? 210 : 200);
    EXPECT_EQ(window->Y, c.drags ? 160 : 150);
  }
}

TEST_F(WindowTest, PressAndReleaseWithoutMovingRedrawsInPlace) {
  Stripes();
  auto window = Question(200, 150);
  window->MakeAbsolute();
  window->Draw();
  const Frame drawn = Snapshot();
  Pointer(300, 155, 1);
  ScriptedUser user;
  user.Then(3, [] { Pointer(300, 155, 0); });
  Use(user);
  Event event;
  window->HandleEvent(event);
  platform::InstallBackend(nullptr);
  EXPECT_EQ(window->X, 200);
  EXPECT_EQ(window->Y, 150);
  // The shadows darken what lies beneath them, so the whole frame is compared: a redraw on top of
  // the old shadows could darken them twice.
  EXPECT_EQ(Differences(Snapshot(), drawn), 0);
}

TEST_F(WindowTest, TitleGetsASpaceAtEachEndWithinTheLimit) {
  // The limit is 255 characters, spaces included. A title of 253 just fits with both spaces, one
  // of 254 loses the space at the end, and one of 255 loses its last letter as well.
  struct Case {
    std::size_t length;
    std::string expected;
  } cases[] = {
      {0, "  "},
      {3, " ttt "},
      {253, " " + std::string(253, 't') + " "},
      {254, " " + std::string(254, 't')},
      {255, " " + std::string(254, 't')},
  };
  for (const Case& c : cases) {
    Window window(10, 10, 100, 50, std::string(c.length, 't'), 15, 1, 0, 1, 0, false);
    EXPECT_EQ(window.Title, c.expected) << c.length;
  }
}

TEST_F(WindowTest, CloseBoxIsTheFirstChild) {
  Window window(100, 80, 200, 100, "T", 15, 1, 0, 1, 0, false);
  // Being first in the list is what makes a click on the close box give the dialog result 1.
  ASSERT_EQ(window.First, window.CloseBox);
  const Button& box = *window.CloseBox;
  EXPECT_EQ(box.X, 200 - 19);
  EXPECT_EQ(box.Y, 3);
  EXPECT_EQ(box.W, 11);
  EXPECT_EQ(box.H, 11);
  EXPECT_EQ(box.Caption, "x");
  EXPECT_EQ(box.Command, EvEndModal);
  EXPECT_TRUE(box.Pressable);
  // Since the box cannot be selected, Enter in a fresh dialog goes to the first ordinary button
  // and does not close the window.
  EXPECT_FALSE(box.Selectable);
  EXPECT_EQ(box.HintKey, "closewin");
  window.MakeAbsolute();
  EXPECT_EQ(box.X, 100 + 200 - 19);
  EXPECT_EQ(box.Y, 83);
}

TEST_F(WindowTest, WindowDestroyedBeforeItIsDrawnPutsNothingBack) {
  Stripes();
  const Frame before = Snapshot();
  {
    auto window = Question();
    // The saved area already takes heap when the window is constructed, before anything is drawn.
    // The destructor therefore has to free it without copying it to the screen.
    EXPECT_NE(window->SavedArea, nullptr);
    EXPECT_GT(HeapGrowth(), 0u);
  }
  EXPECT_EQ(Differences(Snapshot(), before), 0);
  EXPECT_EQ(HeapGrowth(), 0u);
}

TEST_F(WindowTest, WindowWithoutMemoryForItsSavedAreaStillRuns) {
  Stripes();
  // Only 1000 more bytes may be taken, too few for the saved area, so the constructor leaves
  // SavedArea null and the window has to drag and close without it.
  platform::HeapSetBudget(platform::HeapUsed() + 1000);
  Group app;
  auto window = Question();
  EXPECT_EQ(window->SavedArea, nullptr);
  ScriptedUser user;
  Drag(user, 2, 300, 155, 250, 105);
  user.Then(5, [] { platform::PushKeyCode(27); });
  Use(user);
  EXPECT_EQ(app.Execute(*window), 1);
  platform::InstallBackend(nullptr);
  window.reset();
  // The drag took the window to (150, 100), so this pixel lies on its panel between the two
  // buttons. Stripes uses colours 1 to 6 and gives row 200 colour 3, so a 7 here shows that the
  // window's picture is still on the screen.
  EXPECT_EQ(Pixel(250, 200), 7);  // nothing was put back
  EXPECT_EQ(HeapGrowth(), 0u);
}

}  // namespace
