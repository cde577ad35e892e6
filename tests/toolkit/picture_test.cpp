// Picture files and the picture view: loading with its failures, the view's size, its
// drawing and its click.
#include "toolkit/picture.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "platform/data_file_cache.h"
#include "platform/speaker.h"
#include "toolkit/group.h"
#include "toolkit/picture_file.h"
#include "widget_fixture.h"

namespace {

using widgettest::Frame;
using widgettest::ScriptedUser;

// Pictures are written to a file of the test's own and loaded back, so the bytes written serve as
// the expected buffer. Heap growth is checked along with the results: it equals the picture's size
// while a buffer is held and is 0 once it is freed or a load has failed.
class PictureTest : public widgettest::WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    File = OwnFileName("put");
  }

 public:
  // Public because the case table's lambdas reach it through a PictureTest&, which a derived test
  // class may not do with a protected member.
  std::string File;
};

// Low byte first, for values 0 ... 65535: 0x10F gives 0F 01.
std::string Word(int value) {
  return std::string{static_cast<char>(value & 0xff), static_cast<char>(value >> 8)};
}

TEST_F(PictureTest, LoadPictureTakesTheFileAsItsBuffer) {
  // NoPicture returns normally with a null image and size 0; Stops throws a runtime failure.
  enum Outcome { Loaded, NoPicture, Stops };
  struct Case {
    const char* what;
    std::function<std::string(PictureTest&)> write;  // the bytes the buffer must hold
    Outcome outcome;
    // Width and height less one, as in the file's header: 16 x 16 gives 15 and 15, and a width of
    // 256 still fits a byte as 255.
    int w, h;
    int code = 0;  // the runtime error code of a stop, 0: any
  };
  const Case cases[] = {
      {"16 x 16", [](PictureTest& t) { return t.WritePicture(t.File, 16, 16); }, Loaded, 15, 15},
      {"1 x 1", [](PictureTest& t) { return t.WritePicture(t.File, 1, 1); }, Loaded, 0, 0},
      {"256 x 3", [](PictureTest& t) { return t.WritePicture(t.File, 256, 3); }, Loaded, 255, 2},
      {"longer than announced",
       [](PictureTest& t) {
         const std::string bytes = t.WritePicture(t.File, 5, 4);
         t.WriteFile(t.File, bytes + "trailing bytes");
         return bytes;
       },
       Loaded, 4, 3},
      {"size words over 255 keep their low bytes",
       [](PictureTest& t) {
         const std::string bytes = t.WritePicture(t.File, 16, 4);
         // The header words become 0x10F and 0x303, yet the buffer must equal the plain bytes, so
         // its own header has to hold the reduced words 0F 00 and 03 00.
         t.WriteFile(t.File, Word(0x100 + 15) + Word(0x300 + 3) + bytes.substr(4));
         return bytes;
       },
       Loaded, 15, 3},
      {"missing", [](PictureTest&) { return std::string(); }, NoPicture, 0, 0},
      {"3 bytes",
       [](PictureTest& t) {
         t.WriteFile(t.File, "abc");
         return std::string();
       },
       Stops, 0, 0},
      {"header only",
       [](PictureTest& t) {
         t.WriteFile(t.File, Word(15) + Word(15));
         return std::string();
       },
       Stops, 0, 0},
      {"one byte short",
       [](PictureTest& t) {
         const std::string bytes = t.WritePicture(t.File, 16, 16);
         t.WriteFile(t.File, bytes.substr(0, bytes.size() - 1));
         return std::string();
       },
       Stops, 0, 0},
      {"second open fails",
       [](PictureTest& t) {
         t.WritePicture(t.File, 16, 16);
         // The first open succeeds; a failure of the second counts as a missing file and does not
         // stop the program.
         platform::testing::FailNth(platform::testing::FileOp::Open, 2);
         return std::string();
       },
       NoPicture, 0, 0},
      {"heap too small",
       [](PictureTest& t) {
         t.WritePicture(t.File, 16, 16);
         // Leaves 50 bytes free, too few for the 16 x 16 buffer.
         platform::HeapSetBudget(platform::HeapUsed() + 50);
         return std::string();
       },
       Stops, 0, 0, platform::IoError::HeapOverflow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one file name, and a picture that has loaded is served from memory. Unless
    // it is forgotten here, the "missing" case would still get the picture of the case before.
    platform::RemoveFile(File);
    platform::ForgetDataFiles();
    ForgetFile(File);
    platform::testing::ClearFaults();
    platform::HeapSetBudget(platform::DefaultHeapBudget);
    // Has to follow the resets, since a writer may itself arm a fault or shrink the heap.
    const std::string expected = c.write(*this);
    // Start values that no case expects, so the checks show that the load sets all three, also
    // when there is no file.
    ImageBuffer image = reinterpret_cast<ImageBuffer>(1);
    std::uint8_t w = 99, h = 99;
    if (c.outcome == Stops) {
      // Caught by hand because the code inside the exception is checked too.
      try {
        LoadPicture(File, image, w, h);
        ADD_FAILURE() << "no runtime error";
      } catch (const platform::RuntimeFailure& failure) {
        if (c.code != 0) {
          EXPECT_EQ(failure.Code, c.code);
        }
      }
      // A load that stops must give back whatever buffer it had already taken.
      EXPECT_EQ(HeapGrowth(), 0u);
      continue;
    }
    LoadPicture(File, image, w, h);
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
    if (c.outcome == NoPicture) {
      EXPECT_EQ(image, nullptr);
      EXPECT_EQ(HeapGrowth(), 0u);
      continue;
    }
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(HeapGrowth(), expected.size());
    EXPECT_EQ(std::memcmp(image, expected.data(), expected.size()), 0);
    FreePicture(image, w, h);
    EXPECT_EQ(image, nullptr);
    EXPECT_EQ(HeapGrowth(), 0u);
  }
}

// A picture that loaded is kept: later loads copy it without a file operation, also once
// the file is gone. A load that failed kept nothing, so the next one reads the file.
TEST_F(PictureTest, APictureIsReadFromTheDiskUntilItHasLoadedOnce) {
  const std::string bytes = WritePicture(File, 16, 16);
  ImageBuffer image = nullptr;
  std::uint8_t w = 0, h = 0;
  // The first read succeeds and the second fails, so the load breaks off midway.
  platform::testing::FailNth(platform::testing::FileOp::Read, 2);
  EXPECT_THROW(LoadPicture(File, image, w, h), platform::RuntimeFailure);
  platform::testing::ClearFaults();
  for (const bool fileThere : {true, false}) {
    SCOPED_TRACE(fileThere ? "read from the disk" : "kept");
    if (!fileThere) {
      platform::RemoveFile(File);
      // With the next open armed to fail, an image can come from memory alone.
      platform::testing::FailNth(platform::testing::FileOp::Open, 1);
    }
    LoadPicture(File, image, w, h);
    platform::testing::ClearFaults();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(w, 15);
    EXPECT_EQ(h, 15);
    // The kept copy does not count here: growth is one buffer in both passes and 0 after the free.
    // Freeing the first image also leaves the second load intact, so the buffers are not shared.
    ASSERT_EQ(HeapGrowth(), bytes.size());
    EXPECT_EQ(std::memcmp(image, bytes.data(), bytes.size()), 0);
    FreePicture(image, w, h);
    EXPECT_EQ(HeapGrowth(), 0u);
  }
}

TEST_F(PictureTest, PictureViewIsAsLargeAsItsPictureAndDrawsIt) {
  WritePicture(File, 16, 16);
  Clear();
  {
    // The inner scope destroys the view before the heap check at the end, which shows that it
    // frees its picture.
    Picture picture(200, 150, File, 7, "pic");
    EXPECT_EQ(picture.W, 15);
    EXPECT_EQ(picture.H, 15);
    EXPECT_TRUE(picture.Selectable);
    EXPECT_EQ(picture.HintKey, "pic");
    picture.Draw();
    // Mismatches are counted, so a broken drawing gives one failure and not up to 256.
    int wrong = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) wrong += Pixel(200 + x, 150 + y) != PicturePixel(x, y);
    EXPECT_EQ(wrong, 0);
    // Nothing around it: no face, no frame.
    EXPECT_EQ(Pixel(199, 150), 0);
    // W 15 means the 16 columns 200 ... 215, so 216 is the first one outside; likewise row 166
    // below.
    EXPECT_EQ(Pixel(216, 165), 0);
    EXPECT_EQ(Pixel(200, 166), 0);
  }
  EXPECT_EQ(HeapGrowth(), 0u);
}

TEST_F(PictureTest, ClickOnThePictureGivesItsCommandAtOnce) {
  WritePicture(File, 16, 16);
  struct Case {
    // Both far edges belong to the picture: 200 + 15 and 150 + 15 still hit, one pixel further
    // misses. Both buttons together (3) are no click.
    int x, y, buttons;
    std::uint16_t after;
  } cases[] = {
      {200, 150, 1, 7},         {215, 165, 1, 7},         {216, 165, 1, EvNothing},
      {215, 166, 1, EvNothing}, {205, 155, 3, EvNothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    Picture picture(200, 150, File, 7, "");
    Pointer(c.x, c.y, c.buttons);
    ScriptedUser user;
    Use(user);
    Event event;
    picture.HandleEvent(event);
    platform::InstallBackend(nullptr);
    EXPECT_EQ(event.What, c.after);
    // No wait although the button is still down: the command does not depend on its release.
    EXPECT_EQ(user.Waits(), 0);
  }
  EXPECT_TRUE(platform::ToneLog().empty());
}

TEST_F(PictureTest, EnterOnTheFocusedPictureGivesItsCommand) {
  WritePicture(File, 16, 16);
  Group group;
  InsertNew(group, std::make_unique<Picture>(200, 150, File, 7, ""));
  // The pointer is kept off the picture, so the command can come from the key alone.
  Pointer(500, 400);
  Keys({13});
  Event event;
  group.HandleEvent(event);
  EXPECT_EQ(event.What, 7);
}

TEST_F(PictureTest, PictureViewWithoutItsFileCoversOnePixelAndDrawsNothing) {
  // A patterned background, so that drawing in any single colour would show up in the comparison.
  Stripes();
  const Frame before = Snapshot();
  Picture picture(200, 150, "widgets_no_such_picture.put", 7, "");
  EXPECT_EQ(picture.Image, nullptr);
  EXPECT_EQ(picture.W, 0);
  EXPECT_EQ(picture.H, 0);
  picture.Draw();
  EXPECT_EQ(Differences(Snapshot(), before), 0);
  EXPECT_EQ(HeapGrowth(), 0u);
  // Size 0 by 0 still covers its own corner pixel, so the view can be clicked there and gives its
  // command without a picture.
  Pointer(200, 150, 1);
  Event event;
  picture.HandleEvent(event);
  EXPECT_EQ(event.What, 7);
}

}  // namespace
