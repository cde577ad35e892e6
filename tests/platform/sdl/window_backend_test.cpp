// The window back-end with SDL's offscreen display: window events into the keyboard
// buffer and the mouse driver, the picture with its pointer, presenting only changes,
// and the ways the program ends.
#include "platform/sdl/window_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/folder_lock.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/play_modes.h"
#include "platform/player_settings.h"
#include "platform/program_run.h"
#include "platform/runtime_error.h"
#include "platform/screenshot.h"
#include "platform/script/input_recorder.h"
#include "platform/script/input_script.h"
#include "platform/speaker.h"
#include "platform/text_screen.h"
#include "support/lock_holder.h"
#include "support/offscreen_display.h"
#include "support/platform_reset.h"
#include "support/work_dir.h"

namespace {

using platform::WindowBackend;

void PushKeyDown(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  SDL_PushEvent(&e);
}

void PushText(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
  SDL_PushEvent(&e);
}

void PushMotion(int x, int y, int dx, int dy) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  SDL_PushEvent(&e);
}

void PushButton(Uint8 button, bool down, int x = 0, int y = 0) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  SDL_PushEvent(&e);
}

void PushWindowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  SDL_PushEvent(&e);
}

void PushQuit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
}

std::vector<int> DrainKeys() {
  std::vector<int> codes;
  while (platform::KeyPressed()) codes.push_back(platform::ReadKey());
  return codes;
}

std::uint32_t Opaque(int colour) {
  return 0xFF000000u | platform::Palette[colour];
}

void FillScreen(int colour) {
  platform::SetFillStyle(platform::SolidFill, colour);
  platform::Bar(0, 0, platform::GetMaxX(), platform::GetMaxY());
}

class WindowBackendTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testsupport::UseOffscreenDisplay(); }

  void SetUp() override {
    testsupport::ResetPlatform();
    WindowBackend::Options quiet;
    quiet.Sound = false;
    quiet.Signals = false;
    Open(quiet);
  }

  void TearDown() override {
    testsupport::ResetPlatform();
    backend_.reset();
  }

  void Open(WindowBackend::Options options) {
    platform::InstallBackend(nullptr);
    backend_.reset();
    options.Scale = options.Scale == 0 ? 1 : options.Scale;
    backend_ = std::make_unique<WindowBackend>(options);
    platform::InstallBackend(backend_.get());
    backend_->HandleEvents();  // whatever the window said about itself on opening
  }

  void StartGraphics() {
    int driver = 0, mode = 0;
    platform::InitGraph(driver, mode, "");
  }

  std::uint32_t PixelAt(int x, int y) {
    int w = 0, h = 0;
    const std::vector<std::uint32_t> pixels = backend_->ReadPixels(w, h);
    if (x < 0 || y < 0 || x >= w || y >= h || pixels.empty()) return 0;
    return pixels[static_cast<std::size_t>(y) * w + x];
  }

  std::unique_ptr<WindowBackend> backend_;
};

TEST_F(WindowBackendTest, KeysReachTheKeyboardBuffer) {
  struct Case {
    const char* Name;
    SDL_Keycode Sym;
    Uint16 Mod;
    std::vector<int> Codes;
  };
  const Case cases[] = {
      {"Enter", SDLK_RETURN, KMOD_NONE, {13}},
      {"keypad Enter", SDLK_KP_ENTER, KMOD_NONE, {13}},
      {"Esc", SDLK_ESCAPE, KMOD_NONE, {27}},
      {"Tab", SDLK_TAB, KMOD_NONE, {9}},
      {"Backspace", SDLK_BACKSPACE, KMOD_NONE, {8}},
      {"Up", SDLK_UP, KMOD_NONE, {0, 72}},
      {"Down", SDLK_DOWN, KMOD_NONE, {0, 80}},
      {"Left", SDLK_LEFT, KMOD_NONE, {0, 75}},
      {"Right", SDLK_RIGHT, KMOD_NONE, {0, 77}},
      {"Home", SDLK_HOME, KMOD_NONE, {0, 71}},
      {"End", SDLK_END, KMOD_NONE, {0, 79}},
      {"Delete", SDLK_DELETE, KMOD_NONE, {0, 83}},
      {"PgUp", SDLK_PAGEUP, KMOD_NONE, {0, 73}},
      {"PgDn", SDLK_PAGEDOWN, KMOD_NONE, {0, 81}},
      {"F1", SDLK_F1, KMOD_NONE, {0, 59}},
      {"F10", SDLK_F10, KMOD_NONE, {0, 68}},
      {"F11 has no code", SDLK_F11, KMOD_NONE, {}},
      {"keypad 8 without Num Lock", SDLK_KP_8, KMOD_NONE, {0, 72}},
      {"keypad 8 with Num Lock (text)", SDLK_KP_8, KMOD_NUM, {}},
      {"letters come as text", SDLK_a, KMOD_NONE, {}},
      {"Alt+Enter is the window's", SDLK_RETURN, KMOD_LALT, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    PushKeyDown(c.Sym, c.Mod);
    backend_->HandleEvents();
    EXPECT_EQ(DrainKeys(), c.Codes);
  }
}

TEST_F(WindowBackendTest, TextArrivesInCodePage437) {
  struct Case {
    const char* Utf8;
    std::vector<int> Codes;
  };
  const Case cases[] = {
      {"a", {'a'}},
      {" ", {' '}},
      {"Z~", {'Z', '~'}},
      {"\xC3\xA9", {130}},   // é
      {"\xC3\x9C", {154}},   // Ü
      {"\xE2\x82\xAC", {}},  // € has no code
      {"\xC3\xB1"
       "x",
       {164, 'x'}},  // ñ then x
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.Utf8)));
    PushText(c.Utf8);
    backend_->HandleEvents();
    EXPECT_EQ(DrainKeys(), c.Codes);
  }
}

TEST_F(WindowBackendTest, AltEnterTogglesFullscreenAndBack) {
  ASSERT_FALSE(backend_->Fullscreen());
  PushKeyDown(SDLK_RETURN, KMOD_LALT);
  backend_->HandleEvents();
  EXPECT_TRUE(backend_->Fullscreen());
  PushKeyDown(SDLK_RETURN, KMOD_RALT);
  backend_->HandleEvents();
  EXPECT_FALSE(backend_->Fullscreen());
  int w = 0, h = 0;
  SDL_GetWindowSize(SDL_GetWindowFromID(backend_->WindowId()), &w, &h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  EXPECT_TRUE(DrainKeys().empty());
}

TEST_F(WindowBackendTest, MouseEventsMoveTheDriversPointer) {
  platform::MouseReset();
  platform::MouseSetXRange(100, 400);
  // Coming into the window, the pointer goes where the hand is.
  PushWindowEvent(SDL_WINDOWEVENT_ENTER);
  PushMotion(150, 200, 3, 3);
  backend_->HandleEvents();
  EXPECT_EQ(platform::MouseState().X, 150);
  EXPECT_EQ(platform::MouseState().Y, 200);

  // Then it follows the hand's motion, stops at the range and comes back at once: where
  // the pointer stops, the system pointer is moved back to it.
  struct Step {
    int Dx, Dy, X, Y;
  };
  const Step steps[] = {{10, -5, 160, 195}, {300, 0, 400, 195}, {50, 0, 400, 195},
                        {-1, 0, 399, 195},  {0, -500, 399, 0},  {0, 1, 399, 1}};
  int handX = 150, handY = 200;
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(s.Dx) + "," + std::to_string(s.Dy));
    handX += s.Dx;
    handY += s.Dy;
    PushMotion(handX, handY, s.Dx, s.Dy);
    backend_->HandleEvents();
    EXPECT_EQ(platform::MouseState().X, s.X);
    EXPECT_EQ(platform::MouseState().Y, s.Y);
    if (handX != s.X || handY != s.Y) {
      SDL_GetMouseState(&handX, &handY);  // where SDL moved the system pointer
      EXPECT_EQ(handX, s.X);
      EXPECT_EQ(handY, s.Y);
    }
    backend_->HandleEvents();  // the system pointer's move, as the window reports it
    EXPECT_EQ(platform::MouseState().X, s.X);
    EXPECT_EQ(platform::MouseState().Y, s.Y);
  }

  PushButton(SDL_BUTTON_LEFT, true);
  backend_->HandleEvents();
  EXPECT_EQ(platform::MouseReadState().Buttons, 1);
  PushButton(SDL_BUTTON_RIGHT, true);
  PushButton(SDL_BUTTON_MIDDLE, true);
  backend_->HandleEvents();
  EXPECT_EQ(platform::MouseReadState().Buttons, 3);
  PushButton(SDL_BUTTON_LEFT, false);
  backend_->HandleEvents();
  EXPECT_EQ(platform::MouseState().Buttons, 2);
  // A release outside the window never comes: losing the focus lets go of the buttons.
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  backend_->HandleEvents();
  EXPECT_EQ(platform::MouseState().Buttons, 0);

  // A quick click, pressed and released between two reads of the program, stays down
  // through the program's drawing until it is read, then lets go.
  PushButton(SDL_BUTTON_LEFT, true);
  PushButton(SDL_BUTTON_LEFT, false);
  backend_->HandleEvents();
  platform::Pace(platform::PaceKind::EventTurn);
  platform::ChargeDrawing(300 * 20);  // a line of text
  EXPECT_EQ(platform::MouseReadState().Buttons, 1);
  platform::Pace(platform::PaceKind::EventTurn);
  EXPECT_EQ(platform::MouseReadState().Buttons, 0);

  // Leaving and coming back elsewhere: placed under the hand again.
  PushWindowEvent(SDL_WINDOWEVENT_LEAVE);
  PushWindowEvent(SDL_WINDOWEVENT_ENTER);
  PushMotion(600, 470, -2, 0);
  backend_->HandleEvents();
  EXPECT_EQ(platform::MouseState().X, 400);  // the range still holds
  EXPECT_EQ(platform::MouseState().Y, 470);
}

TEST_F(WindowBackendTest, PictureShowsTheFrameInThePaletteColours) {
  StartGraphics();
  for (int c = 0; c < 16; ++c) {
    platform::SetFillStyle(platform::SolidFill, c);
    platform::Bar(c * 40, 0, c * 40 + 39, 479);
  }
  for (int c = 0; c < 16; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(PixelAt(c * 40, 0), Opaque(c));
    EXPECT_EQ(PixelAt(c * 40 + 39, 479), Opaque(c));
  }
}

TEST_F(WindowBackendTest, PointerIsDrawnExactlyWhileTheDriverShowsIt) {
  StartGraphics();
  FillScreen(1);
  platform::MouseReset();  // at the centre, hidden until shown
  // The arrow's tip is its outline, the pixel below and right of it is filled.
  auto tip = [&] { return PixelAt(320, 240); };
  auto fill = [&] { return PixelAt(321, 242); };
  EXPECT_EQ(tip(), Opaque(1));
  EXPECT_EQ(fill(), Opaque(1));
  platform::MouseShow();
  EXPECT_EQ(tip(), 0xFF000000u);
  EXPECT_EQ(fill(), 0xFFFFFFFFu);
  platform::MouseHide();
  platform::MouseHide();
  EXPECT_EQ(fill(), Opaque(1));
  platform::MouseShow();  // still one hide to match
  EXPECT_EQ(fill(), Opaque(1));
  platform::MouseShow();
  EXPECT_EQ(fill(), 0xFFFFFFFFu);
  // Never part of the frame itself.
  EXPECT_EQ(platform::GetPixel(321, 242), 1);
}

TEST_F(WindowBackendTest, ADragsRangeEndsWithTheDropForTheSystemPointer) {
  platform::MouseReset();
  PushWindowEvent(SDL_WINDOWEVENT_ENTER);
  PushMotion(300, 200, 0, 0);
  PushButton(SDL_BUTTON_LEFT, true, 300, 200);
  backend_->HandleEvents();
  int buttons = 0, x = 0, y = 0;
  platform::MouseRead(buttons, x, y);  // the program sees the press and confines the drag
  ASSERT_EQ(buttons, 1);
  platform::MouseSetXRange(100, 400);
  platform::MouseSetYRange(100, 300);
  // Past the range's edge with the button held: the system pointer is brought back.
  PushMotion(50, 150, -250, -50);
  backend_->HandleEvents();
  backend_->HandleEvents();  // the system pointer's move, as the window reports it
  int handX = 0, handY = 0;
  SDL_GetMouseState(&handX, &handY);
  EXPECT_EQ(handX, 100);
  EXPECT_EQ(handY, 150);

  // The drop, and at once one jump of the hand, before the program has read the drop: the
  // jump waits behind it and comes in while the drag's range still holds.
  PushButton(SDL_BUTTON_LEFT, false, 100, 150);
  PushMotion(20, 20, -80, -130);
  backend_->HandleEvents();
  platform::MouseRead(buttons, x, y);
  EXPECT_EQ(buttons, 0);
  platform::Pace(platform::PaceKind::Poll);
  EXPECT_EQ(platform::MouseState().X, 100);
  EXPECT_EQ(platform::MouseState().Y, 100);
  SDL_GetMouseState(&handX, &handY);
  EXPECT_EQ(handX, 100) << "the system pointer was not pulled back to the range";
  EXPECT_EQ(handY, 150);
  // The program ends the range: the pointer goes to the hand.
  platform::MouseSetXRange(0, platform::ScreenWidth - 1);
  platform::MouseSetYRange(0, platform::ScreenHeight - 1);
  platform::Pace(platform::PaceKind::Poll);
  platform::Pace(platform::PaceKind::Poll);
  EXPECT_EQ(platform::MouseState().X, 20);
  EXPECT_EQ(platform::MouseState().Y, 20);
}

TEST_F(WindowBackendTest, PointerFollowsTheFrameIntoALetterboxedWindow) {
  StartGraphics();
  FillScreen(2);
  platform::MouseReset();
  platform::MouseShow();
  SDL_SetWindowSize(SDL_GetWindowFromID(backend_->WindowId()), 1000, 700);
  backend_->HandleEvents();
  int w = 0, h = 0;
  backend_->ReadPixels(w, h);
  ASSERT_EQ(w, 1000);
  ASSERT_EQ(h, 700);
  EXPECT_EQ(PixelAt(179, 350), 0xFF000000u);  // the bar
  EXPECT_EQ(PixelAt(180, 110), Opaque(2));    // the frame's corner
  EXPECT_EQ(PixelAt(180 + 321, 110 + 242), 0xFFFFFFFFu);

  // A hand over the left bar puts the pointer on the frame's left edge, drawn there.
  PushWindowEvent(SDL_WINDOWEVENT_ENTER);
  PushMotion(20, 110 + 100, 0, 0);
  backend_->HandleEvents();
  EXPECT_EQ(platform::MouseState().X, 0);
  EXPECT_EQ(platform::MouseState().Y, 100);
  EXPECT_EQ(PixelAt(180 + 1, 110 + 102), 0xFFFFFFFFu);
  EXPECT_EQ(PixelAt(179, 110 + 102), 0xFF000000u);  // nothing of it over the bar
  // The system pointer is not pulled out of the bar: it stays free to leave the window.
  SDL_WarpMouseInWindow(SDL_GetWindowFromID(backend_->WindowId()), 20, 110 + 100);
  backend_->HandleEvents();
  backend_->HandleEvents();
  int handX = 0, handY = 0;
  SDL_GetMouseState(&handX, &handY);
  EXPECT_EQ(handX, 20);
  EXPECT_EQ(handY, 110 + 100);
}

TEST_F(WindowBackendTest, PlayModeKeysTurnTheModesOnAndOffAndSaySoInTheTitle) {
  using platform::PlayMode;
  testsupport::ScopedWorkDir dir;
  const std::string file = (dir.Path() / "settings").string();
  platform::PlayerSettings saved;
  saved.Set(PlayMode::Keyboard, true);  // as the file has it; a flag turned it off
  platform::SettingsKeeper keeper(file, saved);
  WindowBackend::Options options;
  options.Sound = false;
  options.Signals = false;
  options.Keeper = &keeper;
  Open(options);
  const struct {
    SDL_Keycode Sym;
    PlayMode Mode;
    const char* Says;
  } keys[] = {{SDLK_m, PlayMode::Marks, "colour marks on"},
              {SDLK_t, PlayMode::ClickToMove, "click to move on"},
              {SDLK_k, PlayMode::Keyboard, "keyboard play on"},
              {SDLK_m, PlayMode::Marks, "colour marks off"}};
  for (const auto& key : keys) {
    SCOPED_TRACE(key.Says);
    const bool was = platform::PlayModeOn(key.Mode);
    PushKeyDown(key.Sym, KMOD_LCTRL);
    backend_->HandleEvents();
    EXPECT_NE(platform::PlayModeOn(key.Mode), was);
    EXPECT_NE(backend_->Title().find(key.Says), std::string::npos) << backend_->Title();
    EXPECT_TRUE(DrainKeys().empty()) << "the key reached the program";
  }
  // What the keys changed is kept; the keyboard, never touched here, stays as saved.
  const platform::PlayerSettings kept = platform::ReadSettings(file);
  EXPECT_FALSE(kept.On(PlayMode::Marks));
  EXPECT_TRUE(kept.On(PlayMode::Keyboard));
  EXPECT_TRUE(kept.On(PlayMode::ClickToMove));
  // Ctrl with Alt is AltGr, which types: no window key.
  PushKeyDown(SDLK_m, KMOD_LCTRL | KMOD_RALT);
  backend_->HandleEvents();
  EXPECT_FALSE(platform::PlayModeOn(PlayMode::Marks));

  // Watching a recording, the recording's modes hold.
  platform::ResetPlayModes();
  const platform::InputScript script = platform::ParseScript("wait 1000\n");
  options.Replay = &script;
  options.Keeper = nullptr;
  Open(options);
  PushKeyDown(SDLK_m, KMOD_LCTRL);
  backend_->HandleEvents();
  EXPECT_FALSE(platform::PlayModeOn(PlayMode::Marks));
  EXPECT_NE(backend_->Title().find("as recorded"), std::string::npos) << backend_->Title();
}

TEST_F(WindowBackendTest, FillingAWindowOfNoWholeMultipleKeepsThePointerUnderTheHand) {
  StartGraphics();
  FillScreen(2);
  platform::MouseReset();
  platform::MouseShow();
  PushKeyDown(SDLK_f, KMOD_LCTRL);
  backend_->HandleEvents();
  EXPECT_TRUE(backend_->Filling());
  EXPECT_TRUE(DrainKeys().empty());
  SDL_SetWindowSize(SDL_GetWindowFromID(backend_->WindowId()), 1000, 700);
  backend_->HandleEvents();
  int w = 0, h = 0;
  backend_->ReadPixels(w, h);
  ASSERT_EQ(w, 1000);
  ASSERT_EQ(h, 700);
  // 700 high is 933 wide in the frame's proportions: bars only left and right.
  const int left = (1000 - 933) / 2;
  EXPECT_EQ(PixelAt(left - 1, 350), 0xFF000000u);
  EXPECT_EQ(PixelAt(left + 933, 350), 0xFF000000u);
  for (const auto& [x, y] : {std::pair{left, 0}, std::pair{left + 932, 699}, std::pair{500, 0}})
    EXPECT_EQ(PixelAt(x, y), Opaque(2)) << x << "," << y;

  // The hand anywhere over the picture: the pointer on the frame pixel shown there, and
  // the arrow drawn from there (its white inside, the green beside it).
  PushWindowEvent(SDL_WINDOWEVENT_ENTER);
  const double scale = 933.0 / 640;
  for (const auto& [handX, handY] : {std::pair{left + 10, 20}, std::pair{501, 350},
                                     std::pair{left + 901, 650}, std::pair{777, 123}}) {
    SCOPED_TRACE(std::to_string(handX) + "," + std::to_string(handY));
    PushMotion(handX, handY, 1, 1);
    backend_->HandleEvents();
    const platform::MouseDriverState pointer = platform::MouseState();
    EXPECT_EQ(pointer.X, static_cast<int>((handX + 0.5 - left) / scale));
    EXPECT_EQ(pointer.Y, static_cast<int>((handY + 0.5) / scale));
    // The hand is inside the pixel it points at, as the picture shows it.
    EXPECT_LE(left + pointer.X * scale, handX + 0.5);
    EXPECT_GT(left + (pointer.X + 1) * scale, handX + 0.5);
    const auto at = [&](double frameX, double frameY) {
      return PixelAt(static_cast<int>(left + frameX * scale), static_cast<int>(frameY * scale));
    };
    if (pointer.X + 4 < 640 && pointer.Y + 8 < 480) {
      EXPECT_EQ(at(pointer.X + 3.5, pointer.Y + 7.5), 0xFFFFFFFFu);
      EXPECT_EQ(at(pointer.X + 11.5, pointer.Y + 3.5), Opaque(2));
    }
  }

  // Back to whole-number scaling: the 640 x 480 frame, centred.
  PushKeyDown(SDLK_f, KMOD_LCTRL);
  backend_->HandleEvents();
  EXPECT_FALSE(backend_->Filling());
  EXPECT_EQ(PixelAt(179, 350), 0xFF000000u);
  EXPECT_EQ(PixelAt(180, 110), Opaque(2));
}

TEST_F(WindowBackendTest, TheWindowsSizeIsKeptWhenThePlayerChangesIt) {
  testsupport::ScopedWorkDir dir;
  const std::string file = (dir.Path() / "settings").string();
  platform::SettingsKeeper keeper(file, platform::PlayerSettings{});
  WindowBackend::Options options;
  options.Sound = false;
  options.Signals = false;
  options.Keeper = &keeper;
  options.Width = 900;
  options.Height = 650;
  Open(options);
  int w = 0, h = 0;
  SDL_GetWindowSize(SDL_GetWindowFromID(backend_->WindowId()), &w, &h);
  EXPECT_EQ(w, 900);
  EXPECT_EQ(h, 650);
  EXPECT_FALSE(std::filesystem::exists(file)) << "opened as kept: nothing to keep";
  SDL_SetWindowSize(SDL_GetWindowFromID(backend_->WindowId()), 1000, 700);
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_RESIZED;
  e.window.data1 = 1000;
  e.window.data2 = 700;
  SDL_PushEvent(&e);
  backend_->HandleEvents();
  backend_.reset();  // kept at the latest when the window goes
  platform::InstallBackend(nullptr);
  const platform::PlayerSettings kept = platform::ReadSettings(file);
  EXPECT_EQ(kept.WindowWidth, 1000);
  EXPECT_EQ(kept.WindowHeight, 700);
}

TEST_F(WindowBackendTest, OnlyChangesArePresentedAndOnlyNewFramesUploaded) {
  StartGraphics();
  FillScreen(3);
  platform::MouseReset();
  platform::MouseShow();
  backend_->PresentIfChanged();
  const std::uint64_t presents = backend_->Presents(), uploads = backend_->Uploads();

  backend_->PresentIfChanged();  // nothing changed
  for (int i = 0; i < 20; ++i) platform::Pace(platform::PaceKind::EventTurn);
  EXPECT_EQ(backend_->Presents(), presents);
  EXPECT_EQ(backend_->Uploads(), uploads);

  platform::MouseMoveTo(10, 10);  // the pointer moves: presented, the frame not uploaded
  backend_->PresentIfChanged();
  EXPECT_EQ(backend_->Presents(), presents + 1);
  EXPECT_EQ(backend_->Uploads(), uploads);

  platform::PutPixel(5, 5, 14);  // the frame changes: uploaded once
  platform::PutPixel(6, 5, 14);
  backend_->PresentIfChanged();
  backend_->PresentIfChanged();
  EXPECT_EQ(backend_->Presents(), presents + 2);
  EXPECT_EQ(backend_->Uploads(), uploads + 1);
}

TEST_F(WindowBackendTest, ChangesArePresentedWhileTheProgramRuns) {
  StartGraphics();
  std::uint64_t presents = backend_->Presents();
  FillScreen(4);  // its drawing time passes while the picture is presented
  EXPECT_GT(backend_->Presents(), presents);
  presents = backend_->Presents();
  platform::PutPixel(0, 0, 1);
  // A tenth of a second of event-loop turns: the change shows without being asked for.
  for (int i = 0; i < 70; ++i) platform::Pace(platform::PaceKind::EventTurn);
  EXPECT_GT(backend_->Presents(), presents);
  EXPECT_EQ(PixelAt(0, 0), Opaque(1));
}

TEST_F(WindowBackendTest, ReadKeyWaitsForAKeyFromTheWindow) {
  PushKeyDown(SDLK_ESCAPE);
  EXPECT_EQ(platform::ReadKey(), 27);
  PushKeyDown(SDLK_F2);
  EXPECT_EQ(platform::ReadKey(), 0);
  EXPECT_EQ(platform::ReadKey(), 60);
}

TEST_F(WindowBackendTest, ClosingTheWindowStopsAtTheNextWaitPoint) {
  PushQuit();
  backend_->HandleEvents();
  EXPECT_TRUE(backend_->Closing());
  // Drawing is no wait point and goes on.
  StartGraphics();
  FillScreen(5);
  try {
    platform::Delay(1);
    FAIL() << "no stop at the delay";
  } catch (const platform::WindowClosed& closed) {
    EXPECT_EQ(closed.Code, 0);
  }
  // Every later wait point stops too.
  EXPECT_THROW(platform::Pace(platform::PaceKind::EventTurn), platform::WindowClosed);
  EXPECT_THROW(platform::ReadKey(), platform::WindowClosed);
}

TEST_F(WindowBackendTest, QuitEventIsPickedUpByTheRunningProgram) {
  PushQuit();
  int turns = 0;
  try {
    for (; turns < 1000; ++turns) platform::Pace(platform::PaceKind::EventTurn);
  } catch (const platform::WindowClosed& closed) {
    EXPECT_EQ(closed.Code, 0);
  }
  EXPECT_LT(turns, 1000);
}

TEST_F(WindowBackendTest, SignalStopsWithItsExitCode) {
  WindowBackend::Options options;
  options.Sound = false;
  options.Signals = true;
  Open(options);
  std::raise(SIGTERM);  // only noted by the handler
  EXPECT_TRUE(backend_->Closing());
  try {
    platform::Delay(1);
    FAIL() << "no stop at the delay";
  } catch (const platform::WindowClosed& closed) {
    EXPECT_EQ(closed.Code, 128 + SIGTERM);
  }
}

// The terminal going away ends the program in order as well, and the handlers are put
// back when the window goes.
TEST_F(WindowBackendTest, HangUpStopsLikeTheOtherSignals) {
  for (int sig : {SIGHUP, SIGINT}) {
    SCOPED_TRACE(sig);
    WindowBackend::Options options;
    options.Sound = false;
    options.Signals = true;
    Open(options);
    std::raise(sig);
    EXPECT_TRUE(backend_->Closing());
    try {
      platform::Delay(1);
      ADD_FAILURE() << "no stop at the delay";
    } catch (const platform::WindowClosed& closed) {
      EXPECT_EQ(closed.Code, 128 + sig);
    }
  }
  platform::InstallBackend(nullptr);
  backend_.reset();
  struct sigaction now {};
  sigaction(SIGHUP, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
}

TEST_F(WindowBackendTest, SpeakerPlaysThroughTheSoundDevice) {
  WindowBackend::Options options;
  options.Sound = true;
  options.Signals = false;
  Open(options);
  ASSERT_TRUE(backend_->HasSound()) << "the dummy sound device is always there";
  platform::Sound(1000);
  platform::Delay(5);
  platform::NoSound();
  platform::Delay(50);  // the device takes the tone while the program goes on
}

TEST_F(WindowBackendTest, TheSoundThreadSleepsWhileTheSpeakerIsSilent) {
  WindowBackend::Options options;
  options.Sound = true;
  options.Signals = false;
  Open(options);
  ASSERT_TRUE(backend_->HasSound());
  // Waits, on the wall clock, until the sound thread is resting or not (five seconds at most).
  const auto restingBecomes = [&](bool resting) {
    for (int i = 0; i < 1000 && backend_->SoundResting() != resting; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return backend_->SoundResting() == resting;
  };
  EXPECT_TRUE(restingBecomes(true)) << "silent from the start";
  platform::Sound(1000);
  EXPECT_TRUE(restingBecomes(false)) << "a tone wakes it";
  platform::Delay(30);
  platform::NoSound();
  platform::Delay(30);
  EXPECT_TRUE(restingBecomes(true)) << "silent again once the tone is out";
}

// A recording of what the window hands to the program, with its program times.
class RecordedWindowTest : public WindowBackendTest {
 protected:
  void SetUp() override {
    WindowBackendTest::SetUp();
    workDir_.emplace();
    std::string error;
    recorder_ = platform::InputRecorder::Create("test.rec", "test", error);
    ASSERT_NE(recorder_, nullptr) << error;
    platform::AddInputListener(recorder_.get());
  }
  void TearDown() override {
    recorder_.reset();
    WindowBackendTest::TearDown();
    workDir_.reset();
  }
  platform::InputScript Recorded() {
    return platform::ParseScript(testsupport::ReadFileText("test.rec"));
  }

  std::optional<testsupport::ScopedWorkDir> workDir_;
  std::unique_ptr<platform::InputRecorder> recorder_;
};

TEST_F(RecordedWindowTest, KeyEndsTheWaitAtTheMomentItCame) {
  // The program clock is well behind the wall clock: the wait has time to catch up.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  PushKeyDown(SDLK_ESCAPE);
  EXPECT_EQ(platform::ReadKey(), 27);
  const platform::InputScript script = Recorded();
  ASSERT_EQ(script.Actions.size(), 1u);
  // Where the program saw it, a replay gives it.
  EXPECT_EQ(script.Actions[0].AtUs, platform::NowUs());
}

TEST_F(RecordedWindowTest, AQuietProgramRestsUntilAKeyAndTakesItWhereItWoke) {
  platform::Pace(platform::PaceKind::EventTurn);
  // The key comes while the program rests.
  std::thread typist([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    PushKeyDown(SDLK_ESCAPE);
  });
  // As the game's loop does: quiet at the end of every turn without a key. A word said in
  // a turn that took input in (the window's own events of its start, on a busy machine)
  // counts for nothing, so a turn or two may pass before the rest.
  int turns = 0;
  std::uint64_t rested = 0;
  while (!platform::KeyPressed() && turns < 1000) {
    rested = platform::NowUs();
    platform::QuietUntil(platform::QuietForever);
    platform::Pace(platform::PaceKind::EventTurn);
    ++turns;
  }
  typist.join();
  ASSERT_TRUE(platform::KeyPressed());
  EXPECT_LE(turns, 3) << "the program did not rest";
  // Nothing counted meanwhile: the time slept is no time of the program's.
  EXPECT_EQ(platform::NowUs(), rested + platform::EventTurnUs);
  const platform::InputScript script = Recorded();
  ASSERT_EQ(script.Actions.size(), 1u);
  EXPECT_EQ(script.Actions[0].AtUs, platform::NowUs());
}

TEST_F(RecordedWindowTest, InputComesInOnlyAtANewMoment) {
  platform::Pace(platform::PaceKind::EventTurn);
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  PushKeyDown(SDLK_ESCAPE);
  platform::Delay(0);  // the same moment again: a replay would have given it before
  EXPECT_FALSE(platform::KeyPressed());
  platform::Pace(platform::PaceKind::EventTurn);
  EXPECT_TRUE(platform::KeyPressed());
  const platform::InputScript script = Recorded();
  ASSERT_EQ(script.Actions.size(), 1u);
  EXPECT_EQ(script.Actions[0].AtUs, platform::NowUs());
}

TEST_F(RecordedWindowTest, ScreenshotKeySavesThePictureAsSeenAndMarksTheRecording) {
  WindowBackend::Options options;
  options.Sound = false;
  options.Signals = false;
  options.ScreenshotFolder = (workDir_->Path() / "shots").string();
  std::filesystem::create_directory(options.ScreenshotFolder);
  Open(options);
  StartGraphics();
  FillScreen(1);
  platform::MouseReset();
  platform::MouseShow();

  ::testing::internal::CaptureStdout();
  for (int i = 0; i < 2; ++i) {
    PushKeyDown(SDLK_F12);
    backend_->HandleEvents();
  }
  const std::string said = ::testing::internal::GetCapturedStdout();
  EXPECT_TRUE(DrainKeys().empty()) << "the key reached the program";

  // Two pictures in the same second do not overwrite each other.
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(options.ScreenshotFolder))
    files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
  for (const auto& file : files) {
    const std::string name = file.filename().string();
    EXPECT_EQ(name.rfind("vortel-", 0), 0u) << name;
    EXPECT_NE(said.find(name), std::string::npos) << said;
  }
  // With the pointer drawn in at the centre, as the window shows it.
  const std::vector<std::uint8_t> seen = platform::ViewedFrame(true);
  EXPECT_EQ(seen[242 * 640 + 321], 15);
  EXPECT_EQ(seen[240 * 640 + 320], 0);
  EXPECT_EQ(seen[0], 1);
  ASSERT_TRUE(platform::WriteScreenshot("seen.png", true));
  EXPECT_EQ(testsupport::ReadFileBytes(files[0]), testsupport::ReadFileBytes("seen.png"));

  const platform::InputScript script = Recorded();
  std::vector<std::filesystem::path> shots;
  for (const platform::ScriptAction& action : script.Actions) {
    EXPECT_EQ(action.What, platform::ScriptAction::Shot);
    EXPECT_EQ(action.A, 1) << "with the pointer";
    shots.push_back(std::filesystem::path(options.ScreenshotFolder) / script.ShotFile(action));
  }
  std::sort(shots.begin(), shots.end());
  EXPECT_EQ(shots, files);
}

TEST_F(WindowBackendTest, OnlyTheChangedRowsAreUploaded) {
  StartGraphics();
  FillScreen(3);
  backend_->PresentIfChanged();
  struct Case {
    const char* Name;
    int Y1, Y2;  // rows drawn into
    int Rows;    // rows that differ and go up
  };
  const Case cases[] = {{"one pixel", 200, 200, 1},
                        {"a cell", 80, 119, 40},
                        {"top and bottom rows", 0, 479, 2},
                        {"redrawn the same", 300, 300, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::uint64_t rows = backend_->UploadedRows();
    if (c.Rows == 2) {
      platform::PutPixel(7, c.Y1, 14);
      platform::PutPixel(7, c.Y2, 14);
    } else {
      platform::SetFillStyle(platform::SolidFill, c.Rows == 0 ? 3 : 12);
      platform::Bar(150, c.Y1, 189, c.Y2);
    }
    backend_->PresentIfChanged();
    EXPECT_EQ(backend_->UploadedRows() - rows, static_cast<std::uint64_t>(c.Rows));
    EXPECT_EQ(PixelAt(7, c.Y2), Opaque(c.Rows == 2 ? 14 : 3));
    EXPECT_EQ(PixelAt(150, c.Y1), Opaque(c.Rows == 0 ? 3 : (c.Rows == 2 ? 3 : 12)));
  }
}

TEST_F(WindowBackendTest, OnlyChangedPartsAreSentAndThePictureIsTheWholeOnes) {
  // At 1:1 and twice the frame: a run of pointer moves, a drawn bar and the pointer hidden
  // and shown again leave the window as a whole present would have drawn it, no trail.
  for (const int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    WindowBackend::Options options;
    options.Sound = false;
    options.Signals = false;
    options.Scale = scale;
    options.Renderer = platform::RendererChoice::Software;
    Open(options);
    StartGraphics();
    FillScreen(3);
    platform::SetFillStyle(platform::SolidFill, 9);
    platform::Bar(100, 100, 300, 200);
    platform::MouseReset();
    platform::MouseShow();
    backend_->PresentIfChanged();
    const std::uint64_t parts = backend_->PartPresents(), rows = backend_->UploadedRows();
    for (int i = 0; i < 40; ++i) {
      platform::MouseMoveTo(90 + 7 * i, 95 + 3 * i);
      backend_->PresentIfChanged();
    }
    EXPECT_EQ(backend_->PartPresents() - parts, 40u);
    EXPECT_EQ(backend_->UploadedRows(), rows) << "the frame did not change";
    platform::MouseMoveTo(635, 475);  // the arrow runs over the frame's edge
    backend_->PresentIfChanged();
    platform::MouseHide();
    platform::SetFillStyle(platform::SolidFill, 14);
    platform::Bar(200, 150, 260, 170);
    backend_->PresentIfChanged();
    platform::MouseShow();
    platform::MouseMoveTo(250, 160);
    backend_->PresentIfChanged();
    EXPECT_EQ(backend_->PartPresents() - parts, 43u);

    int w = 0, h = 0, fullW = 0, fullH = 0;
    const std::vector<std::uint32_t> shown = backend_->ReadShownPixels(w, h);
    const std::vector<std::uint32_t> whole = backend_->ReadPixels(fullW, fullH);
    ASSERT_FALSE(shown.empty());
    ASSERT_EQ(w, fullW);
    ASSERT_EQ(h, fullH);
    std::size_t differ = 0;
    for (std::size_t i = 0; i < shown.size(); ++i)
      differ += (shown[i] & 0xFFFFFF) != (whole[i] & 0xFFFFFF);
    EXPECT_EQ(differ, 0u);
  }
}

TEST(RendererChoiceTest, NamesAndSoftwareOpenGl) {
  struct Case {
    const char* Value;
    bool Valid;
    platform::RendererChoice Want;
  };
  const Case cases[] = {{"", true, platform::RendererChoice::Automatic},
                        {"software", true, platform::RendererChoice::Software},
                        {"accelerated", true, platform::RendererChoice::Accelerated},
                        {"Software", false, {}},
                        {"gpu", false, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Value);
    setenv("VORTEL_RENDERER", c.Value, 1);
    if (c.Valid)
      EXPECT_EQ(platform::RendererFromEnvironment(), c.Want);
    else
      EXPECT_THROW(platform::RendererFromEnvironment(), std::runtime_error);
  }
  unsetenv("VORTEL_RENDERER");
  for (const char* soft :
       {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Software Rasterizer", "Mesa X11 swrast"})
    EXPECT_TRUE(platform::IsSoftwareOpenGl(soft)) << soft;
  for (const char* card :
       {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)",
        "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "NVIDIA GeForce GTX 1060/PCIe/SSE2"})
    EXPECT_FALSE(platform::IsSoftwareOpenGl(card)) << card;
}

TEST_F(WindowBackendTest, ForcedSoftwareRendererDrawsTheSamePicture) {
  WindowBackend::Options options;
  options.Sound = false;
  options.Signals = false;
  options.Renderer = platform::RendererChoice::Software;
  Open(options);
  EXPECT_TRUE(backend_->SoftwareRenderer());
  StartGraphics();
  FillScreen(9);
  platform::MouseReset();
  platform::MouseShow();
  EXPECT_EQ(PixelAt(0, 0), Opaque(9));
  EXPECT_EQ(PixelAt(321, 242), 0xFFFFFFFFu);
}

TEST_F(WindowBackendTest, TheSoundLibrarySaysNothingOnStderr) {
  // ALSA itself, with or without a sound card here: never its own lines; --verbose adds
  // one line of the game's when there is no sound.
  setenv("SDL_AUDIODRIVER", "alsa", 1);
  for (bool verbose : {false, true}) {
    SCOPED_TRACE(verbose ? "verbose" : "quiet");
    WindowBackend::Options options;
    options.Signals = false;
    options.Verbose = verbose;
    ::testing::internal::CaptureStderr();
    Open(options);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.find("ALSA lib"), std::string::npos) << said;
    if (verbose) {
      EXPECT_LE(std::count(said.begin(), said.end(), '\n'), 1) << said;
      EXPECT_EQ(said.empty(), backend_->HasSound()) << said;
    } else {
      EXPECT_EQ(said, "");
    }
  }
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

void PushKeyRepeat(SDL_Keycode sym) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.repeat = 1;
  e.key.keysym.sym = sym;
  SDL_PushEvent(&e);
}

void PushKeyUp(SDL_Keycode sym) {
  SDL_Event e{};
  e.type = SDL_KEYUP;
  e.key.state = SDL_RELEASED;
  e.key.keysym.sym = sym;
  SDL_PushEvent(&e);
}

// An event of the test's own that the window ignores, to see how far it read the queue.
void PushMarker() {
  SDL_Event e{};
  e.type = SDL_USEREVENT;
  SDL_PushEvent(&e);
}

// The types of the events still in SDL's queue, which the window did not read.
std::vector<Uint32> EventsLeft() {
  SDL_PumpEvents();
  std::vector<Uint32> left;
  SDL_Event e;
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1)
    if (e.type != SDL_WINDOWEVENT) left.push_back(e.type);  // the window's own news
  return left;
}

// A runtime error while the window is open: the report stays on the text screen, with the
// same line as on stderr, until the player has read it; then the run ends with its code.
TEST_F(WindowBackendTest, TheReportStaysOnTheTextScreenUntilAKeyOrAClick) {
  const std::string report =
      "vortel: runtime error 101: disk write error in '/home/kim/.local/share/vortel/vortel.res' "
      "(No space left on device); the score 150 of 'Kim' is not stored";
  struct Case {
    const char* Name;
    std::function<void()> End;  // what the player does that ends the report
  };
  const Case cases[] = {
      {"a key", [] { PushKeyDown(SDLK_RETURN); }},
      {"a letter", [] { PushKeyDown(SDLK_q); }},
      {"a click", [] { PushButton(SDL_BUTTON_LEFT, true, 300, 200); }},
      {"a right click", [] { PushButton(SDL_BUTTON_RIGHT, true, 300, 200); }},
      {"closing the window", [] { PushWindowEvent(SDL_WINDOWEVENT_CLOSE); }},
      {"quitting", [] { PushQuit(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    WindowBackend::Options quiet;
    quiet.Sound = false;
    quiet.Signals = false;
    Open(quiet);
    platform::InstallBackend(nullptr);
    ::testing::internal::CaptureStderr();
    const platform::ProgramEnd end = platform::RunProgram(*backend_, [&]() -> int {
      StartGraphics();
      FillScreen(4);
      platform::MouseReset();
      platform::MouseShow();
      // What does not end it comes first: none of it is a player who read the report.
      PushKeyRepeat(SDLK_RETURN);
      PushKeyUp(SDLK_RETURN);
      PushKeyDown(SDLK_LSHIFT);
      PushMotion(10, 10, 1, 1);
      PushButton(SDL_BUTTON_LEFT, false, 10, 10);
      PushText("a");
      PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
      c.End();
      PushMarker();  // left in the queue when the report ended where it should
      PushQuit();    // and the end of a test that failed
      throw platform::RuntimeFailure(platform::IoError::DiskWrite, report);
    });
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), report + "\n");
    EXPECT_EQ(end.How, platform::ProgramEnd::RuntimeError);
    EXPECT_EQ(end.Code, 101);
    EXPECT_EQ(end.Report, report);
    EXPECT_EQ(EventsLeft(), (std::vector<Uint32>{SDL_USEREVENT, SDL_QUIT}));

    // The window shows the text screen, pixel for pixel, without the pointer.
    const std::vector<std::uint8_t> text = platform::TextScreen(report);
    int w = 0, h = 0;
    const std::vector<std::uint32_t> pixels = backend_->ReadPixels(w, h);
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 480);
    std::size_t differ = 0;
    for (std::size_t i = 0; i < text.size(); ++i) differ += pixels[i] != Opaque(text[i]);
    EXPECT_EQ(differ, 0u);
    EXPECT_EQ(pixels[0], Opaque(0));
  }
}

// A window that was closed, or a signal: nobody waits for the report, which is on stderr.
TEST_F(WindowBackendTest, TheReportDoesNotWaitForAWindowThatIsClosing) {
  for (bool signal : {false, true}) {
    SCOPED_TRACE(signal ? "a signal" : "the window closed");
    WindowBackend::Options options;
    options.Sound = false;
    options.Signals = signal;
    Open(options);
    platform::InstallBackend(nullptr);
    ::testing::internal::CaptureStderr();
    const platform::ProgramEnd end = platform::RunProgram(*backend_, [&]() -> int {
      StartGraphics();
      if (signal) {
        std::raise(SIGTERM);
      } else {
        PushQuit();
        backend_->HandleEvents();
      }
      PushMarker();
      platform::RaiseRuntimeError(platform::IoError::AccessDenied, "file access denied",
                                  "vortel.res");
    });
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(end.Code, 5);
    EXPECT_EQ(EventsLeft(), std::vector<Uint32>{SDL_USEREVENT});
  }
}

// Waiting for a table another instance holds, the window lives on: it handles its events
// and shows its picture, its title says what it waits for, input waits for the program's
// next moment, and a close ends the program only after the wait, at its next wait point.
TEST_F(WindowBackendTest, WhileTheProgramWaitsForALockTheWindowLivesAndSaysWhy) {
  testsupport::ScopedWorkDir dir;
  StartGraphics();
  FillScreen(2);
  backend_->PresentIfChanged();
  SDL_Window* window = SDL_GetWindowFromID(backend_->WindowId());

  // The test's eyes inside the wait: what the title says, and the player's doings.
  class Watcher : public platform::Backend {
   public:
    Watcher(WindowBackend& window, std::function<void()> act) : window_(window), act_(act) {}
    void ClockAdvanced(std::uint64_t nowUs) override { window_.ClockAdvanced(nowUs); }
    void WaitPoint() override { window_.WaitPoint(); }
    void WaitForInput() override { window_.WaitForInput(); }
    void WaitOutside(std::int64_t us) override {
      titles.insert(SDL_GetWindowTitle(SDL_GetWindowFromID(window_.WindowId())));
      if (act_) std::exchange(act_, nullptr)();
      window_.WaitOutside(us);
    }
    std::set<std::string> titles;

   private:
    WindowBackend& window_;
    std::function<void()> act_;
  };

  const std::uint64_t presents = backend_->Presents();
  {
    Watcher watcher(*backend_, [] {
      PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
      PushKeyDown(SDLK_ESCAPE);
    });
    platform::InstallBackend(&watcher);
    {
      const testsupport::LockHolder holder(300);
      const platform::FolderLock lock("vortel.res");
    }
    platform::InstallBackend(backend_.get());
    EXPECT_EQ(watcher.titles, std::set<std::string>{
                                  "VORTEL - waiting for vortel.res, which another instance holds"});
  }
  EXPECT_STREQ(SDL_GetWindowTitle(window), "VORTEL");
  EXPECT_GT(backend_->Presents(), presents) << "the uncovered window was not drawn again";
  EXPECT_TRUE(DrainKeys().empty()) << "a key reached the program inside its call";
  platform::Pace(platform::PaceKind::EventTurn);
  EXPECT_EQ(DrainKeys(), std::vector<int>{27});

  Watcher closing(*backend_, [] { PushQuit(); });
  platform::InstallBackend(&closing);
  {
    const testsupport::LockHolder holder(300);
    const platform::FolderLock lock("vortel.res");  // waited for to the end
  }
  platform::InstallBackend(backend_.get());
  EXPECT_THROW(platform::Delay(1), platform::WindowClosed);
}

class RunInWindowTest : public WindowBackendTest {
 protected:
  void SetUp() override { testsupport::ResetPlatform(); }

  // Runs a program that only notes that it ran; what was said on stderr goes to `said`.
  static int RunNoting(bool& ran, std::string& said) {
    ran = false;
    ::testing::internal::CaptureStderr();
    const int code = platform::RunInWindow([&] {
      ran = true;
      return 0;
    });
    said = ::testing::internal::GetCapturedStderr();
    return code;
  }
};

TEST_F(RunInWindowTest, ReturnsTheProgramsResultOrItsStopsCode) {
  EXPECT_EQ(platform::RunInWindow([] { return 7; }), 7);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(platform::RunInWindow([]() -> int {
              int driver = 0, mode = 0;
              platform::InitGraph(driver, mode, "");
              PushKeyDown(SDLK_SPACE);  // what ends the report in the window
              platform::RaiseRuntimeError(platform::IoError::DiskRead, "read past end of file",
                                          "vortel.dat");
            }),
            platform::IoError::DiskRead);
  const std::string report = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(report.find("runtime error 100"), std::string::npos) << report;
  EXPECT_FALSE(platform::GraphicsOpen());
  EXPECT_EQ(platform::RunInWindow([]() -> int { throw platform::InputEnded(); }), 0);
  EXPECT_EQ(dynamic_cast<WindowBackend*>(&platform::ActiveBackend()), nullptr);
}

TEST_F(RunInWindowTest, ClosingTheWindowEndsTheProgramWithZero) {
  const int code = platform::RunInWindow([&]() -> int {
    int driver = 0, mode = 0;
    platform::InitGraph(driver, mode, "");
    PushQuit();
    for (;;) platform::ReadKey();
  });
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(platform::GraphicsOpen());
}

TEST_F(RunInWindowTest, WithoutADisplaySaysSoAndReturnsOne) {
  const char* was = std::getenv("SDL_VIDEODRIVER");
  const std::string saved = was ? was : "";
  setenv("SDL_VIDEODRIVER", "no-such-display", 1);
  bool ran = false;
  std::string said;
  const int code = RunNoting(ran, said);
  setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  EXPECT_EQ(code, 1);
  EXPECT_FALSE(ran);
  EXPECT_NE(said.find("vortel: "), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

// With no display named, or one that is not there, the window program never runs on an
// invisible offscreen window: one line, and 1. Only an explicit SDL_VIDEODRIVER picks an
// invisible driver (as these tests do).
TEST_F(RunInWindowTest, NoDisplayIsOneLineAndOne) {
  const struct {
    const char* name;
    const char* display;  // nullptr: not set
    const char* said;
  } cases[] = {
      {"DISPLAY not set", nullptr,
       "vortel: cannot open a window: no display (DISPLAY is not set)\n"},
      {"no server", ":97", "vortel: cannot open a window: "},
  };
  std::map<std::string, std::string> saved;
  for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* value = std::getenv(name)) saved[name] = value;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("WAYLAND_DISPLAY");
    if (c.display != nullptr) {
      setenv("DISPLAY", c.display, 1);
    } else {
      unsetenv("DISPLAY");
    }
    bool ran = false;
    std::string said;
    EXPECT_EQ(RunNoting(ran, said), 1);
    EXPECT_FALSE(ran);
    EXPECT_EQ(said.rfind(c.said, 0), 0u) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  }
  for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
    if (saved.count(name) != 0) {
      setenv(name, saved[name].c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
}

}  // namespace
