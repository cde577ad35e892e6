// Labels: size measured in the style of the moment, drawing, the focus frame and the
// click code.
#include "toolkit/label.h"

#include <string>

#include "widget_fixture.h"

namespace {

using widgettest::Frame;

class LabelTest : public widgettest::WidgetTest {};

// Font 0 is 8 x 8 at size 1 and scales by the style size: "iiii" at size 3 is 4 x 8 x 3 = 96 wide
// and 24 high. An empty text has no width but keeps the line height.
TEST_F(LabelTest, SizeIsMeasuredInTheStyleCurrentAtConstruction) {
  struct Case {
    const char* text;
    int styleSize;  // font 0 at this size when the label is built
    int w, h;
  } cases[] = {{"Hello", 1, 40, 8}, {"Hello", 2, 80, 16}, {"", 1, 0, 8}, {"iiii", 3, 96, 24}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " at size " + std::to_string(c.styleSize));
    // Set before the label is built, because W and H come from the current style and not from the
    // label's own, which is used for drawing.
    platform::SetTextStyle(0, platform::HorizDir, c.styleSize);
    Label label(10, 20, c.text, 14, 0, 0, 1, false);
    EXPECT_EQ(label.W, c.w);
    EXPECT_EQ(label.H, c.h);
  }
  // Longer texts are cut to 255 characters.
  EXPECT_EQ(Label(0, 0, std::string(300, 'x'), 1, 0, 0, 1, false).Text.size(), 255u);
}

TEST_F(LabelTest, DrawsItsTextInItsOwnStyleOverWhatIsThere) {
  // The same pattern lies under both drawings, so a label that filled its background would differ
  // from the plain text.
  Stripes();
  platform::SetTextStyle(0, platform::HorizDir, 1);
  platform::SetColor(14);
  platform::OutTextXY(50, 60, "Title");
  const Frame expected = Snapshot();

  Stripes();
  platform::SetTextStyle(0, platform::HorizDir, 3);  // the label's own style wins
  Label label(50, 60, "Title", 14, 0, 0, 1, false);
  label.Draw();
  EXPECT_EQ(Differences(Snapshot(), expected), 0);
}

TEST_F(LabelTest, FocusFrameOnlyOnASelectableVisibleLabel) {
  struct Case {
    bool selectable, visible;
  } cases[] = {{true, true}, {false, true}, {true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.selectable) + std::to_string(c.visible));
    // Colour 3 differs from both outline colours, 0 and 7, and the label's text is never drawn, so
    // the counts below see the outline alone.
    Clear(3);
    Label label(100, 100, "abc", 14, 0, 0, 1, c.selectable);  // W 24, H 8
    label.Visible = c.visible;
    const Frame before = Snapshot();
    label.Focus();
    if (!(c.selectable && c.visible)) {
      EXPECT_EQ(Differences(Snapshot(), before), 0);
      label.Unfocus();
      EXPECT_EQ(Differences(Snapshot(), before), 0);
      continue;
    }
    // Outline (98, 98)-(126, 108): the bottom edge on the label's last row.
    const Frame focused = Snapshot();
    // Two edges of 29 pixels (x 98 ... 126) and two of 9 (y 99 ... 107, without the corners): 76
    // pixels.
    EXPECT_EQ(PixelsOf(focused, 0, 0, 0, 639, 479).size(), 2u * 29u + 2u * 9u);
    EXPECT_EQ(At(focused, 98, 98), 0);
    EXPECT_EQ(At(focused, 126, 108), 0);
    EXPECT_EQ(At(focused, 110, 109), 3);
    // Unfocus paints the same outline in colour 7; it does not bring back the colour 3 that was
    // there.
    label.Unfocus();
    const Frame unfocused = Snapshot();
    EXPECT_EQ(PixelsOf(unfocused, 7, 0, 0, 639, 479).size(), 2u * 29u + 2u * 9u);
    EXPECT_EQ(At(unfocused, 126, 108), 7);
    EXPECT_EQ(platform::MouseHideLevel(), 0);
  }
}

// The far edges count as inside: with W 24 and H 8 the last hit is (124, 108). A right click
// starts from EvKey here, so that its change to EvNothing can be seen.
TEST_F(LabelTest, LeftClickInsideGivesLabelClick) {
  struct Case {
    const char* what;
    int x, y, buttons;
    std::uint16_t before, after;
  } cases[] = {
      {"left inside", 110, 104, 1, EvNothing, EvLabelClick},
      {"left on the far corner", 124, 108, 1, EvNothing, EvLabelClick},
      {"left just outside", 125, 108, 1, EvNothing, EvNothing},
      {"activation passes", 400, 400, 0, EvActivate, EvActivate},
      {"key passes", 110, 104, 0, EvKey, EvKey},
      {"right asks for the hint", 110, 104, 2, EvKey, EvNothing},
      {"both buttons", 110, 104, 3, EvKey, EvKey},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Label label(100, 100, "abc", 14, 0, 0, 1, true);
    Pointer(c.x, c.y, c.buttons);
    Event event;
    event.What = c.before;
    label.HandleEvent(event);
    EXPECT_EQ(event.What, c.after);
  }
}

}  // namespace
