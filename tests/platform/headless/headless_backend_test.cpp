// The headless back-end: scripted input arrives at its moments on the program clock, the
// run ends once the script is over, screenshots are palette PNGs, and a scripted run
// reports how the program ended.
#include "platform/headless/headless_backend.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/headless/scripted_run.h"
#include "platform/input.h"
#include "platform/null_backend.h"
#include "platform/random.h"
#include "platform/runtime_error.h"
#include "platform/shot_file.h"
#include "support/platform_reset.h"
#include "support/work_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::HeadlessBackend;
using platform::ParseScript;

// Every test starts and ends on a reset platform, so a clock, screen or mouse range left by one
// test can't leak into the next. TearDown runs before the fixture's members are destroyed, so the
// reset happens while backend_ still exists.
class HeadlessBackendTest : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::ResetPlatform(); }
  void TearDown() override { testsupport::ResetPlatform(); }

  // Installs a back-end running `text` for the rest of the test.
  HeadlessBackend& Run(const std::string& text, const std::string& shotFolder = "") {
    platform::InputScript script = ParseScript(text);
    script.ShotFolder = shotFolder;
    // A second call in the same test destroys the previous back-end, so a reference returned
    // earlier must not be used after it.
    backend_ = std::make_unique<HeadlessBackend>(std::move(script));
    platform::InstallBackend(backend_.get());
    return *backend_;
  }

  // Owns the back-end; InstallBackend gets just a raw pointer, so this object has to live for as
  // long as it is installed.
  std::unique_ptr<HeadlessBackend> backend_;
};

TEST_F(HeadlessBackendTest, InputArrivesWhenTheClockPassesItsMoment) {
  // The key falls due at 100 ms: 99 ms is too early, one more reaches it. The trailing wait 500
  // keeps the script unfinished, so InputEnded can't cut in while the key is checked.
  Run("wait 100\nkey a\nwait 500\n");
  platform::Delay(99);
  EXPECT_FALSE(platform::KeyPressed());
  platform::Delay(1);
  EXPECT_TRUE(platform::KeyPressed());
  EXPECT_EQ(platform::ReadKey(), 'a');

  // Drawing moves the clock too, and applies what falls due.
  Run("wait 1\nkey b\nwait 500\n");
  // The first half left the clock at 100 ms. From zero, b is not yet due, so it is the charged
  // drawing that has to bring it in.
  platform::ResetClock();
  platform::ChargeDrawing(1000);
  EXPECT_TRUE(platform::KeyPressed());
}

TEST_F(HeadlessBackendTest, ReadKeyLetsTimePassUntilTheKeyComes) {
  Run("wait 100\nkey x\ntype yz\nwait 10\n");
  EXPECT_EQ(platform::ReadKey(), 'x');
  EXPECT_GE(platform::NowUs(), 100'000u);
  // ReadKey moves the clock on in steps while it waits, so it may overshoot the key's moment, but
  // by less than one poll.
  EXPECT_LT(platform::NowUs(), 100'000u + platform::PollUs);
  EXPECT_EQ(platform::ReadKey(), 'y');
  EXPECT_EQ(platform::ReadKey(), 'z');
  // The bounds here and below fit 50 ms for each typed character: y at 100, z at 150, then the
  // closing wait 10 runs from 200 to 210.
  EXPECT_GE(platform::NowUs(), 150'000u);
  // Nothing more will come: the run ends instead of waiting for ever.
  EXPECT_THROW(platform::ReadKey(), platform::InputEnded);
  EXPECT_TRUE(backend_->ScriptDone());
  EXPECT_GE(platform::NowUs(), 210'000u);
}

TEST_F(HeadlessBackendTest, RunEndsAtTheFirstWaitPointAfterTheScript) {
  auto& backend = Run("wait 10\n");
  platform::Delay(9);
  EXPECT_FALSE(backend.ScriptDone());
  // 9 + 1 reaches the script's end at 10 ms, and the Delay that gets there throws by itself.
  EXPECT_THROW(platform::Delay(1), platform::InputEnded);
  // The end is not reported just once: a later wait throws again, so a program that swallowed the
  // first exception is still stopped.
  EXPECT_THROW(platform::Pace(platform::PaceKind::EventTurn), platform::InputEnded);
  platform::ChargeDrawing(100);  // drawing never stops the program

  // Input that came with the last moment is still seen before the end.
  Run("wait 5\nkey q\n");
  // The clock already stands past 5 ms; starting from zero makes ReadKey itself travel to the
  // moment that both delivers q and ends the script.
  platform::ResetClock();
  EXPECT_EQ(platform::ReadKey(), 'q');
  EXPECT_THROW(platform::Pace(platform::PaceKind::Poll), platform::InputEnded);
}

TEST_F(HeadlessBackendTest, WithoutAScriptOnlyWaitingForAKeyEnds) {
  HeadlessBackend backend;
  platform::InstallBackend(&backend);
  // With no script there is no end to reach, so even a long delay returns normally and ScriptDone
  // stays false. Waiting for input does throw, because no key could ever arrive.
  platform::Delay(100000);
  platform::Pace(platform::PaceKind::EventTurn);
  EXPECT_FALSE(backend.ScriptDone());
  EXPECT_THROW(backend.WaitForInput(), platform::InputEnded);
  EXPECT_EQ(backend.ClockSeed(), 0u);
}

TEST_F(HeadlessBackendTest, PointerAndButtonsFollowTheScript) {
  ASSERT_NE(platform::MouseReset(), 0);
  // The range is set before the script runs, so the scripted moves have to respect it.
  platform::MouseSetYRange(100, 200);
  Run("move 700 -5\ndown left\ndown right\nwait 10\nup left\nmove 50 150\nwait 10\n");
  platform::Delay(1);
  auto state = platform::MouseState();
  // Left counts 1 and right 2, so both held give 3, and releasing left leaves 2. The script opens
  // without a wait, so these events are due by the first Delay.
  EXPECT_EQ(state.Buttons, 3);
  // The move to 700, -5 is held at the screen's last column, 639, and at the top of the range,
  // 100.
  EXPECT_EQ(state.X, 639);
  EXPECT_EQ(state.Y, 100);  // the driver's range holds the hand
  // This brings the clock to 11 ms, past the second group at 10 but short of the script's end at
  // 20, so Delay doesn't throw.
  platform::Delay(10);
  state = platform::MouseState();
  EXPECT_EQ(state.Buttons, 2);
  EXPECT_EQ(state.X, 50);
  EXPECT_EQ(state.Y, 150);
}

TEST_F(HeadlessBackendTest, ScreenshotIsAPalettePngOfTheFrame) {
  int driver = 0, mode = 0;
  platform::InitGraph(driver, mode, "");
  platform::SetFillStyle(platform::SolidFill, 4);
  platform::Bar(10, 20, 30, 40);
  platform::PutPixel(639, 479, 15);
  // The process id keeps test processes running at the same time from sharing one file.
  const std::string name = "vortel_shot_" + std::to_string(::getpid()) + ".png";
  const fs::path file = fs::temp_directory_path() / name;
  Run("wait 1\nshot " + name + "\nwait 100\n", fs::temp_directory_path().string());
  platform::Delay(1);
  platform::Bar(0, 0, 5, 5);  // after the shot: not in it

  std::ifstream in(file, std::ios::binary);
  const std::string png{std::istreambuf_iterator<char>(in), {}};
  // The bytes are already in memory, so removing the file before the checks leaves nothing behind
  // when an assertion fails.
  fs::remove(file);
  ASSERT_GT(png.size(), 8u);
  ASSERT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));

  // Reads a big-endian 32-bit number. The cast to unsigned char matters where char is signed: a
  // byte such as 0x80 would otherwise extend to 0xffffff80 and spoil the upper bytes.
  auto be32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(png[at])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(png[at + 1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(png[at + 2])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(png[at + 3]));
  };
  std::vector<std::string> order;
  std::map<std::string, std::string> chunks;
  // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, hence 12 bytes plus the
  // length for each step.
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::uint32_t length = be32(at);
    // Stops at a broken length before the CRC below could read past the end of the file.
    ASSERT_LE(at + 12 + length, png.size());
    const std::string type = png.substr(at + 4, 4);
    const std::string data = png.substr(at + 8, length);
    const auto* typeAndData = reinterpret_cast<const Bytef*>(png.data() + at + 4);
    // The CRC covers the type and the data but not the length field, so it starts at + 4 and spans
    // length + 4 bytes.
    EXPECT_EQ(crc32(0, typeAndData, length + 4), be32(at + 8 + length)) << type;
    order.push_back(type);
    chunks[type] += data;
    at += 12 + length;
  }
  EXPECT_EQ(order, (std::vector<std::string>{"IHDR", "PLTE", "IDAT", "IEND"}));
  // Width 0x0280 is 640 and height 0x01e0 is 480, at 8 bits per pixel with colour type 3, a
  // palette. The explicit 13 is needed because the literal begins with a zero byte, where a plain
  // C string would stop.
  EXPECT_EQ(chunks["IHDR"], std::string("\0\0\x02\x80\0\0\x01\xe0\x08\x03\0\0\0", 13));

  const std::string& plte = chunks["PLTE"];
  // Sixteen colours of three bytes each, packed below as 0xRRGGBB to match Palette.
  ASSERT_EQ(plte.size(), 48u);
  for (int i = 0; i < 16; ++i) {
    const std::uint32_t rgb =
        static_cast<std::uint32_t>(static_cast<unsigned char>(plte[3 * i])) << 16 |
        static_cast<std::uint32_t>(static_cast<unsigned char>(plte[3 * i + 1])) << 8 |
        static_cast<unsigned char>(plte[3 * i + 2]);
    EXPECT_EQ(rgb, platform::Palette[i]) << "colour " << i;
  }

  // Each of the 480 rows is one filter byte followed by 640 pixels.
  std::vector<unsigned char> raw(480 * 641);
  // Holds the buffer's capacity going in and the unpacked size coming out. Too much data makes
  // uncompress fail; too little is caught by the size check after it.
  uLongf rawSize = raw.size();
  const std::string& idat = chunks["IDAT"];
  ASSERT_EQ(
      uncompress(raw.data(), &rawSize, reinterpret_cast<const Bytef*>(idat.data()), idat.size()),
      Z_OK);
  ASSERT_EQ(rawSize, raw.size());
  // Skips the row's filter byte: pixel(10, 20) reads raw[20 * 641 + 1 + 10], which is raw[12831].
  auto pixel = [&](int x, int y) { return raw[static_cast<std::size_t>(y) * 641 + 1 + x]; };
  // Filter 0 stores bytes unchanged, which is what lets pixel() read colour numbers directly.
  for (int y = 0; y < 480; ++y) ASSERT_EQ(raw[static_cast<std::size_t>(y) * 641], 0) << "filter";
  EXPECT_EQ(pixel(10, 20), 4);
  EXPECT_EQ(pixel(30, 40), 4);
  // The bar includes its right edge: column 30 is filled and 31 is still background.
  EXPECT_EQ(pixel(31, 40), 0);
  EXPECT_EQ(pixel(639, 479), 15);
  EXPECT_EQ(pixel(0, 0), 0);
}

// --- Scripted runs --------------------------------------------------------------------

TEST_F(HeadlessBackendTest, ScriptedRunTellsHowTheProgramEnded) {
  using platform::ScriptedRunResult;
  // One way for a program to end, with the kind, code and complete stderr text expected from it.
  struct Case {
    const char* Name;
    std::function<int()> Program;
    ScriptedRunResult::Kind How;
    int Code;
    std::string Stderr;
  };
  const Case cases[] = {
      {"exit", [] { return 3; }, ScriptedRunResult::Exited, 3, ""},
      {"runtime error",
       [] {
         int driver = 0, mode = 0;
         platform::InitGraph(driver, mode, "");
         platform::RaiseRuntimeError(100, "read past end of file", "vortel.res");
         // Gives the lambda its int return type. Were it reached, the run would count as exit 0
         // and the case would fail.
         return 0;
       },
       ScriptedRunResult::RuntimeError, 100,
       "vortel: runtime error 100: read past end of file in 'vortel.res'\n"},
      {"script end",
       [] {
         int driver = 0, mode = 0;
         // This program opens graphics and then loops for ever, so the exception from Pace at the
         // script's end is its way out.
         platform::InitGraph(driver, mode, "");
         while (true) platform::Pace(platform::PaceKind::EventTurn);
         return 0;
       },
       ScriptedRunResult::ScriptEnd, 0, ""},
      {"window closed", []() -> int { throw platform::WindowClosed(130, "signal 2"); },
       ScriptedRunResult::Exited, 130, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    platform::Delay(7);  // the run starts from a fresh clock
    ::testing::internal::CaptureStderr();
    const auto result = platform::RunScripted(ParseScript("wait 200\n"), c.Program);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.Stderr);
    EXPECT_EQ(result.How, c.How);
    EXPECT_EQ(result.Code, c.Code);
    // Two of the programs leave graphics open when they are cut short, so closing the screen falls
    // to the run.
    EXPECT_FALSE(platform::GraphicsOpen());
    // The seam's own back-end is back: no input will ever come.
    EXPECT_THROW(platform::ActiveBackend().WaitForInput(), platform::InputEnded);
    EXPECT_NE(dynamic_cast<platform::NullBackend*>(&platform::ActiveBackend()), nullptr);
  }
}

TEST_F(HeadlessBackendTest, ScriptedRunSeedsAndTimesFromItsScript) {
  std::vector<int> keys;
  std::uint32_t seed = 0;
  // Starts at 1 so that the expected 0 can come only from the program's own clock reading.
  std::uint64_t startUs = 1;
  // The results are captured by reference so that they outlive the exception that breaks the loop:
  // k is stored, and the next ReadKey finds the script over.
  const auto result = platform::RunScripted(ParseScript("seed 99\nwait 100\nkey k\n"), [&] {
    startUs = platform::NowUs();
    platform::Randomize();
    seed = platform::RandSeed();
    while (true) keys.push_back(platform::ReadKey());
    return 0;
  });
  EXPECT_EQ(result.How, platform::ScriptedRunResult::ScriptEnd);
  EXPECT_EQ(startUs, 0u);
  EXPECT_EQ(seed, 99u);
  EXPECT_EQ(keys, std::vector<int>{'k'});
}

// A shot replaces nothing but an earlier shot: never one of the game's files, a folder,
// a link or a FIFO (which would hang the write).
TEST_F(HeadlessBackendTest, ShotsNeverReplaceAFileThatIsNotAShot) {
  testsupport::ScopedWorkDir dir;
  int driver = 0, mode = 0;
  platform::InitGraph(driver, mode, "");
  testsupport::WriteFileBytes("vortel.res", testsupport::Bytes(150, 7));
  ASSERT_EQ(::mkfifo("fifo.png", 0644), 0);
  fs::create_directory("folder.png");
  // Makes a genuine shot through the back-end, which serves as the replaceable file below. The
  // shot is due at 1 ms and Delay(2) passes it, while wait 100 keeps the script from ending.
  Run("wait 1\nshot earlier.png\nwait 100\n");
  platform::Delay(2);
  ASSERT_TRUE(fs::exists("earlier.png"));
  // The link leads to a file that may be replaced and is refused all the same, so the name itself
  // is judged, not its target.
  fs::create_symlink("earlier.png", "link.png");
  // The player's own picture: a PNG, but not of the screen.
  testsupport::WriteFileBytes("photo.png",
                              {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I',
                               'H',  'D', 'R', 0,   0,    4,    0,    0,    0, 3, 0, 8,  2});
  // A missing file and an earlier shot are allowed. The photo has the PNG signature and is still
  // refused, so the signature alone is not enough.
  const struct {
    const char* name;
    bool allowed;
  } cases[] = {{"new.png", true},   {"earlier.png", true}, {"vortel.res", false},
               {"fifo.png", false}, {"folder.png", false}, {"link.png", false},
               {"photo.png", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(platform::MayWriteShot(c.name), c.allowed);
  }
  // The same rule has to hold when a script asks for the shot: Delay returns normally and the 150
  // bytes stay as they were.
  Run("wait 1\nshot vortel.res\nwait 100\n");
  platform::Delay(2);
  EXPECT_EQ(testsupport::ReadFileBytes("vortel.res"), testsupport::Bytes(150, 7));

  // With a shot folder, a plain name lands there.
  fs::create_directory("shots");
  Run("wait 1\nshot in.png\nwait 100\n", "shots");
  platform::Delay(2);
  EXPECT_TRUE(fs::exists("shots/in.png"));
  EXPECT_FALSE(fs::exists("in.png"));
}

}  // namespace
