// Key events, the view base and the hover-and-click detector.
#include <string>

#include "toolkit_fixture.h"

namespace {

using tktest::Log;
using tktest::MakeProbe;
using tktest::Probe;
using tktest::ToolkitTest;

// Every test starts with the state ToolkitTest::SetUp leaves: no mouse seen yet and a hint
// threshold of 500. The first Pointer call in a test resets the driver, so a test that needs the
// toolkit to see no mouse has to avoid that helper.
class ViewTest : public ToolkitTest {};

// --- ReadKeyEvent ----------------------------------------------------------------------

TEST_F(ViewTest, ReadKeyEventTurnsOneKeyIntoAnEvent) {
  struct Case {
    const char* name;
    bool extended;
    std::uint8_t code;
    std::uint8_t charCode, scanCode;
  } cases[] = {
      {"letter", false, 'a', 'a', 0},
      {"enter", false, 13, 13, 0},
      {"arrow", true, platform::Scan::Up, 0, platform::Scan::Up},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.extended)
      ExtendedKey(c.code);
    else
      Keys({c.code});
    // The record starts with values that no case expects, so a field that ReadKeyEvent leaves
    // unwritten shows up as 5 or 6 instead of passing by luck.
    Event event{EvEndModal, 5, 6, nullptr};
    ReadKeyEvent(event);
    EXPECT_EQ(event.What, EvKey);
    EXPECT_EQ(event.CharCode, c.charCode);
    EXPECT_EQ(event.ScanCode, c.scanCode);
    EXPECT_FALSE(platform::KeyPressed());  // both codes of an extended key taken
  }
}

TEST_F(ViewTest, ReadKeyEventWithoutKeyLeavesTheRecord) {
  Probe source("s", 0, 0, 0, 0, 0, false);
  // No key is queued here, so the call has nothing to read and must return with all four fields as
  // they were. The cast on 250 gives both list elements the same type, which the braced list
  // needs.
  for (std::uint16_t what : {EvEndModal, std::uint16_t{250}}) {
    Event event{what, 5, 6, &source};
    ReadKeyEvent(event);
    EXPECT_EQ(event.What, what);
    EXPECT_EQ(event.CharCode, 5);
    EXPECT_EQ(event.ScanCode, 6);
    EXPECT_EQ(event.Source, &source);
  }
}

// --- View base -------------------------------------------------------------------------

TEST_F(ViewTest, ConstructorAndBaseOperations) {
  View view(10, 20, 30, 40, 250, true);
  EXPECT_EQ(view.Owner, nullptr);
  EXPECT_EQ(view.Next, nullptr);
  EXPECT_EQ(view.Prev, nullptr);
  EXPECT_TRUE(view.Selectable);
  EXPECT_TRUE(view.Visible);
  EXPECT_FALSE(view.Hovering);
  EXPECT_EQ(view.Color, 0);
  EXPECT_TRUE(view.HintKey.empty());
  EXPECT_EQ(view.Command, 250);
  EXPECT_EQ(view.DataSize(), 0);

  view.MakeAbsolute();  // no owner: stays
  EXPECT_EQ(view.X, 10);
  EXPECT_EQ(view.Y, 20);
  // MoveBy adds to the position without holding it on the screen: 10 - 15 gives -5 and 20 + 5
  // gives 25.
  view.MoveBy(-15, 5);
  EXPECT_EQ(view.X, -5);
  EXPECT_EQ(view.Y, 25);

  Event event{EvEndModal, 9, 8, nullptr};
  // Clearing does more than blank the codes: it records the clearing view as Source, which starts
  // as null here so that the change can be seen.
  view.ClearEvent(event);
  EXPECT_EQ(event.What, EvNothing);
  EXPECT_EQ(event.CharCode, 0);
  EXPECT_EQ(event.ScanCode, 0);
  EXPECT_EQ(event.Source, &view);
}

TEST_F(ViewTest, InsertIntoAPlainViewDestroysTheChild) {
  Log log;
  View view(0, 0, 10, 10, 0, false);
  // The probe's destructor writes "~child" to the log, so the log entry proves that the refused
  // child dies inside the call and does not leak. The log has to outlive the probe for that.
  EXPECT_EQ(view.Insert(MakeProbe("child", false, &log)), nullptr);
  EXPECT_EQ(log, Log{"~child"});
  EXPECT_EQ(view.Next, nullptr);
}

TEST_F(ViewTest, CutTextKeepsAtMostTheLimit) {
  // The text is cut from the end and a shorter one is returned unchanged: "closewindowbox" has 14
  // letters, so a limit of 12 drops the last two.
  EXPECT_EQ(CutText(std::string(300, 'x'), 255), std::string(255, 'x'));
  EXPECT_EQ(CutText("closewindowbox", 12), "closewindowb");
  EXPECT_EQ(CutText("exit", 12), "exit");
  EXPECT_EQ(CutText("", 12), "");
}

// --- TrackMouse ------------------------------------------------------------------------

TEST_F(ViewTest, TrackMouseEdgesAreInside) {
  // The far edges belong to the view too. With x 100 and width 20, columns 100 to 120 are inside,
  // which is 21 of them, and a view of size 0 x 0 still covers the one pixel at its position.
  struct Case {
    int x, y, w, h;  // the view
    int px, py;      // the pointer
    bool inside;
  } cases[] = {
      {100, 50, 20, 10, 100, 50, true},  {100, 50, 20, 10, 120, 60, true},
      {100, 50, 20, 10, 120, 50, true},  {100, 50, 20, 10, 121, 55, false},
      {100, 50, 20, 10, 99, 55, false},  {100, 50, 20, 10, 110, 61, false},
      {100, 50, 20, 10, 110, 49, false}, {30, 30, 0, 0, 30, 30, true},
      {30, 30, 0, 0, 31, 30, false},     {30, 30, 0, 0, 30, 31, false},
      {30, 30, 0, 0, 29, 29, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("view " + std::to_string(c.x) + "," + std::to_string(c.y) + " " +
                 std::to_string(c.w) + "x" + std::to_string(c.h) + " pointer " +
                 std::to_string(c.px) + "," + std::to_string(c.py));
    // Each case gets a new view, because Hovering survives from one call to the next and would
    // carry over into the following case.
    Probe view("v", c.x, c.y, c.w, c.h, 0, false);
    Pointer(c.px, c.py, 1);
    Event event;
    view.TrackMouse(event);
    EXPECT_EQ(event.What, c.inside ? EvActivate : EvNothing);
    EXPECT_EQ(view.Hovering, c.inside);
  }
}

TEST_F(ViewTest, TrackMouseButtons) {
  struct Case {
    int buttons;
    std::uint16_t what;
    int hints;
  } cases[] = {
      {0, 250, 0},  // nothing pressed: the code passes
      {1, EvActivate, 0},
      {2, EvNothing, 1},  // the right button asks for the hint at once
      {3, 250, 0},        // both together are neither
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("buttons " + std::to_string(c.buttons));
    Probe view("v", 10, 10, 20, 20, 0, false);
    Pointer(15, 15, c.buttons);
    // Starting from 250 instead of an empty event separates the two quiet outcomes: an event left
    // alone still holds 250, while one that was cleared holds EvNothing.
    Event event{250, 0, 0, nullptr};
    view.TrackMouse(event);
    EXPECT_EQ(event.What, c.what);
    EXPECT_EQ(view.Hints, c.hints);
  }
}

TEST_F(ViewTest, ButtonsOutsideTheViewDoNothing) {
  Probe view("v", 10, 10, 20, 20, 0, false);
  // The view covers 10 to 30 on both axes, so a pointer at (50, 50) is outside it, and neither
  // button may change the event or ask for a hint.
  for (int buttons : {1, 2}) {
    Pointer(50, 50, buttons);
    Event event{250, 0, 0, nullptr};
    view.TrackMouse(event);
    EXPECT_EQ(event.What, 250);
    EXPECT_EQ(view.Hints, 0);
  }
}

TEST_F(ViewTest, HintAfterExactlyThresholdRestingCalls) {
  Probe view("v", 10, 10, 20, 20, 0, false);
  Pointer(15, 15);
  Event event;
  // These are 499 calls, one short of the fixture's threshold of 500. The next call reaches it,
  // shows the hint and ends the hover.
  for (int call = 1; call < 500; ++call) view.TrackMouse(event);
  EXPECT_EQ(view.Hints, 0);
  EXPECT_EQ(view.HoverCount, 499);
  view.TrackMouse(event);
  EXPECT_EQ(view.Hints, 1);
  EXPECT_EQ(event.What, EvNothing);
  EXPECT_FALSE(view.Hovering);

  // Counting starts over on the next call, from 1.
  view.TrackMouse(event);
  EXPECT_TRUE(view.Hovering);
  EXPECT_EQ(view.HoverCount, 1);
  for (int call = 2; call <= 500; ++call) view.TrackMouse(event);
  EXPECT_EQ(view.Hints, 2);
}

TEST_F(ViewTest, HoverCountResumesAfterThePointerLeaves) {
  Probe view("v", 10, 10, 20, 20, 0, false);
  Event event;
  Pointer(15, 15);
  for (int call = 0; call < 200; ++call) view.TrackMouse(event);
  Pointer(100, 100);
  // Calls made while the pointer is outside neither advance nor reset the count, and Hovering
  // stays set. The 200 calls from before therefore still count: 299 more make 499, and one more
  // shows the hint.
  for (int call = 0; call < 1000; ++call) view.TrackMouse(event);
  EXPECT_TRUE(view.Hovering);
  EXPECT_EQ(view.HoverCount, 200);
  Pointer(20, 20);
  for (int call = 0; call < 299; ++call) view.TrackMouse(event);
  EXPECT_EQ(view.Hints, 0);
  view.TrackMouse(event);
  EXPECT_EQ(view.Hints, 1);
}

TEST_F(ViewTest, ClickInTheThresholdCallIsLost) {
  HoverThreshold = 3;
  Probe view("v", 10, 10, 20, 20, 0, false);
  Event event;
  Pointer(15, 15);
  view.TrackMouse(event);
  view.TrackMouse(event);
  platform::MouseSetButtons(1);
  // This is the third call with a threshold of 3, so the hint is shown and the press made just
  // before is not turned into EvActivate. The changed threshold needs no restoring, since SetUp
  // sets it for each test.
  view.TrackMouse(event);
  EXPECT_EQ(view.Hints, 1);
  EXPECT_EQ(event.What, EvNothing);
  // The held button clicks again on the next call.
  view.TrackMouse(event);
  EXPECT_EQ(event.What, EvActivate);
}

TEST_F(ViewTest, WithoutMouseTheOriginCountsAsHovered) {
  // Resetting the platform's mouse directly, not through Pointer, leaves MousePresent false. The
  // toolkit then takes the pointer to be at (0, 0) with no button down, whatever the driver holds,
  // so only the view at the origin counts up to its hint.
  platform::MouseReset();
  platform::MouseMoveTo(300, 300);
  platform::MouseSetButtons(1);
  HoverThreshold = 10;
  Probe atOrigin("o", 0, 0, 5, 5, 0, false);
  Probe elsewhere("e", 300, 300, 5, 5, 0, false);
  Event event;
  for (int call = 0; call < 10; ++call) {
    atOrigin.TrackMouse(event);
    elsewhere.TrackMouse(event);
  }
  EXPECT_EQ(event.What, EvNothing);
  EXPECT_EQ(atOrigin.Hints, 1);
  EXPECT_EQ(elsewhere.Hints, 0);
  EXPECT_FALSE(elsewhere.Hovering);
}

}  // namespace
