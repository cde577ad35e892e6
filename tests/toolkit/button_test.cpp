// Push buttons and picture buttons: caption placement and underline, the face in both
// looks, the press sequence with its tone, and which events become the command.
#include "toolkit/button.h"

#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/speaker.h"
#include "toolkit/group.h"
#include "toolkit/image_button.h"
#include "widget_fixture.h"

namespace {

using widgettest::Frame;
using widgettest::ScriptedUser;

class ButtonTest : public widgettest::WidgetTest {};

// Differs from the face (7) and the bevel (15 and 8), so picking out this colour gives the caption
// and underline alone.
constexpr int CaptionColour = 4;

// Draws the expected text and line by hand first, keeps their pixels, then draws the button on a
// cleared screen and compares the two sets.
TEST_F(ButtonTest, CaptionIsCentredWithItsMarkedRunUnderlined) {
  // Characters are 8 pixels wide and high. "OK" on 60 by 20 starts at 30 - 8 + 1 = 23 across and
  // 10 - 4 + 1 = 7 down; "AB" on 7 by 7 starts at 3 - 8 + 1 = -4, outside the button. Pressing
  // shifts the text by one both ways and drops the underline. The first pair of '~' is removed and
  // later ones are drawn, as in "abc~d"; an empty run still gets a line one pixel long.
  struct Case {
    int w, h;
    const char* caption;
    // Moves the text down but not the underline, which stays on row 15 when this is 2.
    int textDY;
    bool pressed;
    const char* shown;   // the text as drawn
    int textX, textY;    // where it is drawn, relative to the button
    int lineX1, lineX2;  // underline columns, relative; lineX1 > lineX2: none
    int lineY;
  } cases[] = {
      {20, 20, "A", 0, false, "A", 7, 7, 1, 0, 0},  // 10 - 4 + 1
      {21, 21, "A", 0, false, "A", 7, 7, 1, 0, 0},
      {60, 20, "OK", 0, false, "OK", 23, 7, 1, 0, 0},
      {20, 20, "A", 3, false, "A", 7, 10, 1, 0, 0},
      {7, 7, "AB", 0, false, "AB", -4, 0, 1, 0, 0},
      {20, 20, "A", 3, true, "A", 8, 11, 1, 0, 0},
      {60, 20, "ab~c~d", 0, false, "abcd", 15, 7, 15 + 16 - 1, 15 + 24 - 1, 15},
      {60, 20, "ab~c~d", 2, false, "abcd", 15, 9, 15 + 16 - 1, 15 + 24 - 1, 15},
      {60, 20, "ab~c~d", 0, true, "abcd", 16, 8, 1, 0, 0},
      {60, 20, "a~b~c~d", 0, false, "abc~d", 11, 7, 11 + 8 - 1, 11 + 16 - 1, 15},
      {60, 20, "~~x", 0, false, "x", 27, 7, 26, 26, 15},
      {60, 20, "a~b", 0, false, "a~b", 19, 7, 1, 0, 0},  // a lone '~' stays, no underline
  };
  const int bx = 100, by = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.caption) + (c.pressed ? " pressed" : " raised") + " dy " +
                 std::to_string(c.textDY));
    Clear();
    platform::SetTextStyle(0, platform::HorizDir, 1);
    platform::SetColor(CaptionColour);
    platform::OutTextXY(bx + c.textX, by + c.textY, c.shown);
    if (c.lineX1 <= c.lineX2)
      platform::Line(bx + c.lineX1, by + c.lineY, bx + c.lineX2, by + c.lineY);
    const auto expected = PixelsOf(Snapshot(), CaptionColour, 0, 0, 639, 479);
    // Without this, a button that drew no caption could match an empty expectation.
    ASSERT_FALSE(expected.empty());

    Clear();
    Button button(bx, by, c.w, c.h, c.caption, 1, 0, 1, c.textDY, true, true, "");
    button.Color = CaptionColour;
    button.Pressed = c.pressed;
    button.Draw();
    EXPECT_EQ(PixelsOf(Snapshot(), CaptionColour, 0, 0, 639, 479), expected);
    // The face stays; only the bevel turns over.
    if (c.textX > 1 && c.textY > 1) {
      // The condition above leaves out the small button whose caption may cover this corner of the
      // face.
      EXPECT_EQ(Pixel(bx + 1, by + 1), 7);
      EXPECT_EQ(Pixel(bx, by), c.pressed ? 8 : 15);
      EXPECT_EQ(Pixel(bx + c.w, by + c.h), c.pressed ? 15 : 8);
    }
    EXPECT_EQ(platform::MouseHideLevel(), 0);
  }
}

TEST_F(ButtonTest, EmptyCaptionDrawsOnlyFaceAndFrame) {
  Clear();
  Button button(50, 60, 30, 20, "", 1, 0, 1, 0, true, true, "");
  button.Draw();
  // The far corner is inclusive, so a 30 by 20 button spans 31 by 21 pixels; the frame takes one
  // on every side and leaves 29 by 19.
  EXPECT_EQ(PixelsOf(Snapshot(), 7, 0, 0, 639, 479).size(), 29u * 19u);
  EXPECT_EQ(Pixel(50, 60), 15);
  EXPECT_EQ(Pixel(80, 80), 8);
}

// The press look appears and vanishes within a single HandleEvent call, so a callback has to catch
// it while the call runs; the checks afterwards cover what remains.
TEST_F(ButtonTest, ClickPlaysThePressSequenceThenGivesTheCommand) {
  Clear();
  Button button(100, 100, 40, 20, "Go", 99, 0, 1, 0, true, true, "go");
  button.Draw();
  const Frame raised = Snapshot();
  Pointer(110, 110, 1);
  ScriptedUser user;
  bool pressedSeen = false, drawnWithPointerShown = false;
  user.Watch([&] {
    // Colour 8 in the top left corner is the turned-over bevel; checking it along with the flag
    // proves that the pressed look was really drawn.
    if (Pixel(100, 100) == 8 && button.Pressed) pressedSeen = true;
    if (platform::MouseHideLevel() == 0) drawnWithPointerShown = true;
  });
  Use(user);
  Event event;
  // Set to nonzero values so that the handler's clearing of both codes can be seen.
  event.CharCode = 5;
  event.ScanCode = 6;
  const std::uint32_t start = platform::NowMs();
  button.HandleEvent(event);
  platform::InstallBackend(nullptr);

  EXPECT_EQ(event.What, 99);
  EXPECT_EQ(event.CharCode, 0);
  EXPECT_EQ(event.ScanCode, 0);
  EXPECT_EQ(event.Source, &button);
  EXPECT_TRUE(pressedSeen);
  EXPECT_FALSE(drawnWithPointerShown);  // hidden all through the sequence
  EXPECT_FALSE(button.Pressed);
  EXPECT_GE(platform::NowMs() - start, 205u);
  const auto tones = platform::ToneLog();
  ASSERT_EQ(tones.size(), 1u);
  EXPECT_EQ(tones[0].Hz, 10000u);
  EXPECT_EQ(tones[0].LengthUs, 5000u);
  // The button ends in its raised look again, pixel for pixel.
  EXPECT_EQ(Differences(Snapshot(), raised), 0);
  EXPECT_EQ(platform::MouseHideLevel(), 0);
}

TEST_F(ButtonTest, ButtonThatIsNotPressableAnswersAtOnce) {
  Button button(100, 100, 40, 20, "Go", 42, 0, 1, 0, false, true, "");
  // The button has not been drawn, so an unchanged screen means that the handler drew nothing at
  // all.
  const Frame before = Snapshot();
  // 100 + 40 and 100 + 20: the right and bottom edges belong to the button, and x = 141 is the
  // first column outside.
  Pointer(140, 120, 1);  // the far corner is still inside
  ScriptedUser user;
  Use(user);
  Event event;
  button.HandleEvent(event);
  platform::InstallBackend(nullptr);
  EXPECT_EQ(event.What, 42);
  EXPECT_EQ(user.Waits(), 0);
  EXPECT_TRUE(platform::ToneLog().empty());
  EXPECT_EQ(Differences(Snapshot(), before), 0);
}

// The mouse button is never released and nothing is remembered between passes, so each one plays a
// full sequence with its own tone and fills a fresh event.
TEST_F(ButtonTest, HeldButtonRepeatsSequenceAndCommandOnEveryPass) {
  Button button(100, 100, 40, 20, "Go", 99, 0, 1, 0, true, true, "");
  Pointer(120, 110, 1);
  for (int pass = 1; pass <= 3; ++pass) {
    Event event;
    button.HandleEvent(event);
    EXPECT_EQ(event.What, 99) << "pass " << pass;
  }
  EXPECT_EQ(platform::ToneLog().size(), 3u);
}

// The button mask is 1 for left, 2 for right and 3 for both. A right click inside empties the
// record, even of a command such as 55, while both buttons together leave it alone. EvActivate
// gives the command wherever the pointer is. The button is not pressable, so no case runs the
// press sequence.
TEST_F(ButtonTest, OnlyAnActivationBecomesTheCommand) {
  struct Case {
    const char* what;
    int x, y, buttons;
    std::uint16_t before, after;
  } cases[] = {
      {"left inside", 120, 110, 1, EvNothing, 99},
      {"left one pixel outside", 141, 110, 1, EvNothing, EvNothing},
      {"right inside asks for the hint", 120, 110, 2, 55, EvNothing},
      {"both buttons inside", 120, 110, 3, 55, 55},
      {"activation with the pointer elsewhere", 400, 400, 0, EvActivate, 99},
      {"key passes", 120, 110, 0, EvKey, EvKey},
      {"end modal passes", 400, 400, 0, EvEndModal, EvEndModal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Button button(100, 100, 40, 20, "Go", 99, 0, 1, 0, false, true, "");
    Pointer(c.x, c.y, c.buttons);
    Event event;
    event.What = c.before;
    button.HandleEvent(event);
    EXPECT_EQ(event.What, c.after);
  }
}

// A button lets a plain key pass, so it is the group that must turn Enter (13) into an activation
// for its focused child. The press sequence still runs, as the one tone shows.
TEST_F(ButtonTest, EnterFiresTheFocusedButtonWithThePointerElsewhere) {
  Group group;
  auto* button = InsertNew(
      group, std::make_unique<Button>(100, 100, 40, 20, "Go", 99, 0, 1, 0, true, true, ""));
  Pointer(500, 400);
  Keys({13});
  Event event;
  group.HandleEvent(event);
  EXPECT_EQ(event.What, 99);
  EXPECT_EQ(event.Source, button);
  EXPECT_EQ(platform::ToneLog().size(), 1u);
}

TEST_F(ButtonTest, PictureButtonDrawsItsPictureAndGivesItBack) {
  const std::string file = OwnFileName("put");
  WritePicture(file, 16, 16);
  Clear();
  {
    ImageButton button(100, 100, 40, 30, file, "", 5, 0, 1, 0, true, true, "");
    ASSERT_NE(button.Image, nullptr);
    // Holds the last column, not the count: 16 pixels give 15, the same inclusive corners that
    // ImageSize takes below.
    EXPECT_EQ(button.ImageW, 15);
    EXPECT_EQ(button.ImageH, 15);
    EXPECT_EQ(button.W, 40);  // the picture does not size the button
    EXPECT_EQ(HeapGrowth(), platform::ImageSize(0, 0, 15, 15));

    platform::ViewPortType before{}, after{};
    for (bool pressed : {false, true}) {
      SCOPED_TRACE(pressed ? "pressed" : "raised");
      // The picture sits one pixel inside the frame, at 101, and moves one further right and down
      // when pressed.
      const int shift = pressed ? 1 : 0;
      button.Pressed = pressed;
      // Taken anew for both looks, so each Draw must by itself restore the viewport it found.
      platform::GetViewSettings(before);
      button.Draw();
      platform::GetViewSettings(after);
      // Counting the mismatches gives one failure with a total instead of up to 256 separate ones.
      int wrong = 0;
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
          wrong += Pixel(101 + shift + x, 101 + shift + y) != PicturePixel(x, y);
      EXPECT_EQ(wrong, 0);
      EXPECT_EQ(after.X1, before.X1);
      EXPECT_EQ(after.Y1, before.Y1);
      EXPECT_EQ(after.X2, before.X2);
      EXPECT_EQ(after.Y2, before.Y2);
      EXPECT_EQ(after.Clip, before.Clip);
    }
  }
  EXPECT_EQ(HeapGrowth(), 0u);
}

// A missing picture is not an error: the pointer stays null, both sizes stay 0 and no memory is
// taken.
TEST_F(ButtonTest, PictureButtonWithoutItsFileIsAPlainButton) {
  Clear();
  ImageButton button(100, 100, 40, 30, "widgets_no_such_picture.put", "", 5, 0, 1, 0, true, true,
                     "");
  EXPECT_EQ(button.Image, nullptr);
  EXPECT_EQ(button.ImageW, 0);
  EXPECT_EQ(button.ImageH, 0);
  EXPECT_EQ(HeapGrowth(), 0u);
  button.Draw();
  // The whole face is bare: (40 - 1) by (30 - 1) pixels of colour 7 with nothing drawn over them.
  EXPECT_EQ(PixelsOf(Snapshot(), 7, 0, 0, 639, 479).size(), 39u * 29u);
}

}  // namespace
