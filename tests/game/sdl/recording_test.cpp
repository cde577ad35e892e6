// Recording a session in the window and replaying it: a player's session (the intro,
// drags with a long jump, a hint, a dialog, a name typed at a game over, quit) made of
// SDL events pushed through SDL's queue into the window back-end with SDL's offscreen
// display; its recording replayed headless and in the window gives the same run.
#include "game/recording.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/recorded_table.h"
#include "game/scores.h"
#include "game/state.h"
#include "game/vortel_main.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/headless/scripted_run.h"
#include "platform/input.h"
#include "platform/script/input_script.h"
#include "platform/sdl/window_backend.h"
#include "support/offscreen_display.h"
#include "support/platform_reset.h"
#include "support/work_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Bytes;
using testsupport::ReadFileBytes;

// --- The player ---------------------------------------------------------------------------

void Push(SDL_Event e) {
  SDL_PushEvent(&e);
}

void KeyDown(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  Push(e);
}

void Text(char c) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  e.text.text[0] = c;
  Push(e);
}

// Where the hand is: a button event carries it, as the window system's do.
int handX = 0, handY = 0;

// The hand moves the pointer to (x, y) on the frame (the window is at scale 1).
void MoveTo(int x, int y) {
  const platform::MouseDriverState now = platform::MouseState();
  handX = x;
  handY = y;
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.xrel = x - now.X;
  e.motion.yrel = y - now.Y;
  Push(e);
}

void Button(bool down) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = handX;
  e.button.y = handY;
  Push(e);
}

constexpr int CellX(int column) {
  return 150 + 42 * (column - 1) + 20;
}
constexpr int CellY(int row) {
  return 80 + 42 * (row - 1) + 20;
}
constexpr int RestX = 600, RestY = 300;

bool Ball(int c, int r) {
  return c >= 1 && c <= 8 && r >= 1 && r <= 8 && Board[c][r] != EmptyCell;
}
bool Empty(int c, int r) {
  return c >= 1 && c <= 8 && r >= 1 && r <= 8 && Board[c][r] == EmptyCell;
}

// Sits between the program and the window back-end: at the program's wait points it
// pushes the next step's events into SDL's queue, once the back-end has taken in the
// last ones and the step's wait on the program clock is over.
class Player : public platform::Backend {
 public:
  // A step pushes its events and returns how long (program ms) to wait after they are in.
  using Step = std::function<int()>;

  enum class Plan {
    WholeGame,               // a whole game, its name entry and the quit
    StoppedWhileAHintShows,  // a move, then a hint shows and `stop` ends the session
    InstantClickOnOk,        // a name typed, OK clicked with no time between press and
                             // release, then `stop`
    WithModes,               // the play modes turned on and off with the window's keys
  };
  Player(platform::Backend& window, Plan plan, std::function<void()> stop) : window_(window) {
    if (plan == Plan::WholeGame) Session();
    if (plan == Plan::StoppedWhileAHintShows) StoppedSession(std::move(stop));
    if (plan == Plan::InstantClickOnOk) InstantClickOnOk(std::move(stop));
    if (plan == Plan::WithModes) ModesSession();
  }

  int LongJumps() const { return longJumps_; }
  // The name was in the table right after the click on OK.
  bool NameStoredAtOnce() const { return nameStoredAtOnce_; }
  int Moves() const { return moves_; }
  bool GameOver() const { return gameOver_; }

  void GraphicsOpened() override { window_.GraphicsOpened(); }
  void GraphicsClosed() override { window_.GraphicsClosed(); }
  void ClockAdvanced(std::uint64_t nowUs) override { window_.ClockAdvanced(nowUs); }
  void WaitPoint() override {
    window_.WaitPoint();
    Drive();
  }
  void WaitForInput() override { window_.WaitForInput(); }
  void SpeakerChanged(std::uint64_t atUs, unsigned hz) override {
    window_.SpeakerChanged(atUs, hz);
  }
  std::uint32_t ClockSeed() override { return window_.ClockSeed(); }

 private:
  void Then(Step step) { steps_.push_back(std::move(step)); }
  void Click(int x, int y) {
    Then([=] { return MoveTo(x, y), 50; });
    Then([] { return Button(true), 60; });
    Then([] { return Button(false), 60; });
  }
  void Key(SDL_Keycode sym, int waitMs) {
    Then([=] { return KeyDown(sym), waitMs; });
  }
  void Screenshot() { Key(SDLK_F12, 50); }

  void Session() {
    Then([] {
      SDL_Event enter{};
      enter.type = SDL_WINDOWEVENT;
      enter.window.event = SDL_WINDOWEVENT_ENTER;
      Push(enter);
      return MoveTo(RestX, RestY), 100;
    });
    Key(SDLK_RETURN, 9500);  // past the intro
    Screenshot();
    // The hint of the About button, from resting on it.
    Then([] { return MoveTo(135, 15), 1500; });
    Screenshot();
    Then([] { return MoveTo(RestX, RestY), 500; });
    // The About box, closed with Esc.
    Click(135, 15);
    Then([] { return MoveTo(RestX, RestY), 800; });
    Screenshot();
    Key(SDLK_ESCAPE, 800);
    Then([this] { return PlanMove(), 0; });
  }

  // The intro, a move, and the pointer left on the About button: its hint shows a while
  // after the last input, and then the session is stopped.
  void StoppedSession(std::function<void()> stop) {
    Then([] { return MoveTo(RestX, RestY), 100; });
    Key(SDLK_RETURN, 9500);
    Then([this] {
      return NextMove([this](int c, int r, int toC, int toR) { Drag(c, r, toC, toR, false); }), 0;
    });
    Then([] { return MoveTo(135, 15), 2000; });
    Then([stop] { return stop(), 0; });
  }

  // A new game asks for the name (the table's scores are all 0); the name is typed and OK
  // clicked with its press and release in one go, as a quick hand or a tap does.
  void InstantClickOnOk(std::function<void()> stop) {
    Then([] { return MoveTo(RestX, RestY), 100; });
    Key(SDLK_RETURN, 9500);
    Click(60, 15);
    Key(SDLK_RETURN, 1000);
    Click(270, 230);
    for (const char c : std::string("Ann")) Then([c] { return Text(c), 60; });
    Then([] { return MoveTo(265, 264), 300; });
    Then([] { return Button(true), Button(false), 1500; });
    Then([this] {
      const std::string table = testsupport::ReadFileText("vortel.res");
      nameStoredAtOnce_ = table.find("Ann") != std::string::npos;
      return 0;
    });
    Then([stop] { return stop(), 0; });
  }

  // Marks on; a move by keyboard play, one by click to move and one dragged; marks off.
  void ModesSession() {
    Then([] { return MoveTo(RestX, RestY), 100; });
    Key(SDLK_RETURN, 9500);  // past the intro
    // The main screen starts with the pointer in its centre, on a cell: resting there, its
    // empty hint would fire in a while and take the key of that turn. The hand moves on.
    Then([] { return MoveTo(RestX, RestY + 10), 300; });
    Then([] { return KeyDown(SDLK_m, KMOD_LCTRL), 300; });
    Then([] { return KeyDown(SDLK_k, KMOD_LCTRL), 300; });
    Then([this] {
      return NextMove([this](int c, int r, int toC, int toR) { ByKeys(c, r, toC, toR); }), 0;
    });
    Then([] { return KeyDown(SDLK_k, KMOD_LCTRL), 300; });
    Then([] { return KeyDown(SDLK_t, KMOD_LCTRL), 300; });
    Then([this] {
      return NextMove([this](int c, int r, int toC, int toR) { ByClicks(c, r, toC, toR); }), 0;
    });
    Then([] { return KeyDown(SDLK_t, KMOD_LCTRL), 300; });
    Then([this] {
      return NextMove([this](int c, int r, int toC, int toR) { Drag(c, r, toC, toR, false); }), 0;
    });
    Then([] { return KeyDown(SDLK_m, KMOD_LCTRL), 300; });
    Key(SDLK_ESCAPE, 800);  // the quit question, yes
    Key(SDLK_RETURN, 0);
  }

  // A ball and an empty neighbour of it, from the board as it is now; the move's steps
  // go first in the queue.
  void NextMove(const std::function<void(int, int, int, int)>& move) {
    std::deque<Step> rest = std::move(steps_);
    steps_.clear();
    for (int c = 1; c <= 8 && steps_.empty(); ++c)
      for (int r = 1; r <= 8 && steps_.empty(); ++r)
        for (int dc = -1; dc <= 1 && steps_.empty(); ++dc)
          for (int dr = -1; dr <= 1 && steps_.empty(); ++dr)
            if (Ball(c, r) && Empty(c + dc, r + dr)) move(c, r, c + dc, r + dr);
    for (Step& step : rest) steps_.push_back(std::move(step));
  }

  // Keyboard play from the cursor's start on the top left cell (the first key shows it).
  void ByKeys(int c, int r, int toC, int toR) {
    ++moves_;
    Key(SDLK_DOWN, 60);
    const auto walk = [this](int fromC, int fromR, int toC, int toR) {
      for (int i = fromC; i < toC; ++i) Key(SDLK_RIGHT, 60);
      for (int i = fromC; i > toC; --i) Key(SDLK_LEFT, 60);
      for (int i = fromR; i < toR; ++i) Key(SDLK_DOWN, 60);
      for (int i = fromR; i > toR; --i) Key(SDLK_UP, 60);
    };
    walk(1, 1, c, r);
    Then([] { return Text(' '), 100; });
    walk(c, r, toC, toR);
    Key(SDLK_RETURN, 1500);
  }

  void ByClicks(int c, int r, int toC, int toR) {
    ++moves_;
    Click(CellX(c), CellY(r));
    Then([=] { return MoveTo(CellX(toC), CellY(toR)), 100; });
    Click(CellX(toC), CellY(toR));
    Then([] { return MoveTo(RestX, RestY), 1500; });
  }

  void Drag(int c, int r, int toC, int toR, bool planNext = true) {
    ++moves_;
    Then([=] { return MoveTo(CellX(c), CellY(r)), 50; });
    Then([] { return Button(true), 100; });
    Then([=] { return MoveTo(CellX(toC), CellY(toR)), 100; });
    Then([] { return Button(false), 100; });
    Then([] { return MoveTo(RestX, RestY), 1500; });
    if (planNext) Then([this] { return PlanMove(), 0; });
  }

  // The next move from the board as it stands: a long jump when one is open (two at
  // most), else a ball to a neighbouring cell, until the board is full.
  void PlanMove() {
    if (BoardFull || moves_ > 150) {
      NameEntryAndQuit();
      return;
    }
    static constexpr int Directions[8][2] = {{1, 0}, {-1, 0}, {0, 1},  {0, -1},
                                             {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    if (longJumps_ < 2) {
      for (int c = 1; c <= 8; ++c)
        for (int r = 1; r <= 8; ++r)
          for (const auto& d : Directions) {
            if (!Ball(c, r) || !Ball(c + d[0], r + d[1])) continue;
            int n = 2;
            while (Ball(c + n * d[0], r + n * d[1])) ++n;
            if (!Empty(c + n * d[0], r + n * d[1])) continue;
            ++longJumps_;
            Drag(c, r, c + n * d[0], r + n * d[1]);
            return;
          }
    }
    for (int i = 0; i < 64; ++i) {
      // A different start each time, so that the balls spread over the board.
      const int cell = (i + moves_ * 11) % 64;
      const int c = cell % 8 + 1, r = cell / 8 + 1;
      if (!Ball(c, r)) continue;
      for (const auto& d : Directions) {
        if (Empty(c + d[0], r + d[1])) {
          Drag(c, r, c + d[0], r + d[1]);
          return;
        }
      }
    }
    NameEntryAndQuit();
  }

  void NameEntryAndQuit() {
    gameOver_ = BoardFull;
    // The name entry of the game over: the name typed into its input line.
    Click(270, 230);
    for (const char c : std::string("Tester")) Then([c] { return Text(c), 60; });
    Screenshot();
    Key(SDLK_RETURN, 1500);
    Key(SDLK_RETURN, 2000);  // yes to the new game
    Then([] { return MoveTo(RestX, RestY), 300; });
    Screenshot();
    Key(SDLK_ESCAPE, 800);  // the quit question, yes
    Key(SDLK_RETURN, 0);
  }

  void Drive() {
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;  // not all taken in yet
    if (!dueUs_) dueUs_ = platform::NowUs() + static_cast<std::uint64_t>(waitMs_) * 1000;
    if (platform::NowUs() < *dueUs_ || steps_.empty()) return;
    Step step = std::move(steps_.front());
    steps_.pop_front();
    waitMs_ = step();
    dueUs_.reset();
    // The unpaced window takes SDL's events in once a few wall milliseconds have passed,
    // while the program clock runs on; a loaded machine could stretch that to seconds of
    // program time (a hint shows, a drop is cut). Past that interval the events go in at
    // the program's next moment, whatever the load.
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT))
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
  }

  platform::Backend& window_;
  std::deque<Step> steps_;
  int waitMs_ = 0;
  std::optional<std::uint64_t> dueUs_;
  int longJumps_ = 0, moves_ = 0;
  bool gameOver_ = false;
  bool nameStoredAtOnce_ = false;
};

// --- Runs -----------------------------------------------------------------------------

struct Session {
  int Code = -1;
  Bytes Frame;
  int LongJumps = 0, Moves = 0;
  bool GameOver = false;
  bool NameStoredAtOnce = false;
  int Score = 0;  // at the end
};

Bytes CurrentFrame() {
  const std::uint8_t* frame = platform::FrameBuffer();
  return {frame, frame + platform::ScreenWidth * platform::ScreenHeight};
}

platform::WindowBackend::Options TestWindow() {
  platform::WindowBackend::Options options;
  options.Scale = 1;
  options.Sound = false;
  options.Signals = false;
  options.Paced = false;  // the program clock runs as fast as it can
  return options;
}

// The player's session in the window, recorded into `fileName`.
Session RecordInWindow(const std::string& fileName, Player::Plan plan = Player::Plan::WholeGame,
                       std::function<void()> stop = nullptr) {
  Session session;
  const auto recorder = OpenRecording(fileName);
  EXPECT_NE(recorder, nullptr);
  if (!recorder) return session;
  std::string program = "vortel";
  char* argv[] = {program.data(), nullptr};
  std::optional<Player> player;
  platform::WindowBackend::Options options = TestWindow();
  options.Signals = stop != nullptr;
  session.Code = platform::RunInWindow(
      [&] {
        platform::Backend& window = platform::ActiveBackend();
        player.emplace(window, plan, stop);
        platform::InstallBackend(&*player);
        struct Back {
          platform::Backend& Window;
          ~Back() { platform::InstallBackend(&Window); }
        } back{window};
        return RunRecorded(*recorder, ScoreFileLocation, [&] { return VortelMain(1, argv); });
      },
      options);
  session.Frame = CurrentFrame();
  session.Score = Score;
  if (player) {
    session.LongJumps = player->LongJumps();
    session.Moves = player->Moves();
    session.GameOver = player->GameOver();
    session.NameStoredAtOnce = player->NameStoredAtOnce();
  }
  return session;
}

struct Replay {
  platform::ScriptedRunResult Result{platform::ScriptedRunResult::ScriptEnd, -1};
  Bytes Frame;
  std::optional<std::string> Table;  // the replay's table at its end
};

// The recording replayed headless, as vortel-replay does.
Replay ReplayHeadless(const std::string& recording) {
  Replay replay;
  const platform::InputScript script = platform::ParseScript(recording);
  EXPECT_TRUE(script.HasTable);
  ReplayScoreTable table(script.Table);
  std::string program = "vortel";
  char* argv[] = {program.data(), nullptr};
  replay.Result = platform::RunScripted(script, [&] { return VortelMain(1, argv); });
  replay.Frame = CurrentFrame();
  replay.Table = ReadTableBytes(table.FileName());
  return replay;
}

// The recording watched in the window, as vortel --replay does; a key is pressed now and
// then (the program never gets it; after the end of the recording it ends the watching).
int ReplayInWindow(const platform::InputScript& script, Bytes& frame) {
  ReplayScoreTable table(script.HasTable ? script.Table : std::nullopt);
  platform::WindowBackend::Options options = TestWindow();
  options.Replay = &script;
  std::string program = "vortel";
  char* argv[] = {program.data(), nullptr};
  const int code = platform::RunInWindow(
      [&] {
        // The keys stop before the window goes, however the program ends.
        struct Keys {
          std::atomic<bool> Done = false;
          std::thread Thread{[this] {
            while (!Done) {
              std::this_thread::sleep_for(std::chrono::milliseconds(50));
              KeyDown(SDLK_a);
            }
          }};
          ~Keys() {
            Done = true;
            Thread.join();
          }
        } keys;
        return VortelMain(1, argv);
      },
      options);
  frame = CurrentFrame();
  return code;
}

// The recording watched in the window, from a fresh platform, exits 0 on `last`.
void ExpectWatchedTo(const std::string& recording, const Bytes& last, const char* which) {
  testsupport::ResetPlatform();
  Bytes watched;
  EXPECT_EQ(ReplayInWindow(platform::ParseScript(recording), watched), 0);
  EXPECT_TRUE(watched == last) << "the " << which << " frames differ";
}

std::vector<std::string> ShotNames(const std::string& recording) {
  std::vector<std::string> names;
  std::istringstream lines(recording);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("shot ", 0) == 0) names.push_back(line.substr(5, line.find(' ', 5) - 5));
  }
  return names;
}

// A table nobody can stay below: every entry scores 0.
Bytes LowTable() {
  Bytes bytes;
  for (int i = 0; i < ScoreTableEntries; ++i) {
    const ScoreRecordBytes record = EncodeScoreRecord({"low", 0});
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  return bytes;
}

class RecordingTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testsupport::UseOffscreenDisplay(); }
  void SetUp() override {
    testsupport::ResetPlatform();
    workDir_.emplace(testsupport::ScopedWorkDir::Contents::DataFiles);
    testsupport::WriteFileBytes("vortel.res", LowTable());
  }
  void TearDown() override {
    workDir_.reset();
    testsupport::ResetPlatform();
  }
  std::optional<testsupport::ScopedWorkDir> workDir_;
};

TEST_F(RecordingTest, RecordedSessionReplaysExactlyHeadlessAndInTheWindow) {
  const Bytes tableBefore = ReadFileBytes("vortel.res");
  const Session session = RecordInWindow("session.rec");
  ASSERT_EQ(session.Code, 0);
  EXPECT_GE(session.LongJumps, 1);
  EXPECT_TRUE(session.GameOver) << session.Moves << " moves";
  const Bytes table = ReadFileBytes("vortel.res");
  EXPECT_NE(table, tableBefore) << "the name entered the table";

  const std::string recording = testsupport::ReadFileText("session.rec");
  EXPECT_EQ(recording.rfind("# vortel ", 0), 0u);
  EXPECT_NE(recording.find("\nseed "), std::string::npos);
  EXPECT_NE(recording.find("\ntable "), std::string::npos);
  EXPECT_NE(recording.find("\nkey T\n"), std::string::npos);
  // The window's screenshots, kept apart from the replay's.
  const std::vector<std::string> shots = ShotNames(recording);
  EXPECT_EQ(shots.size(), 5u);
  for (const std::string& shot : shots) {
    ASSERT_TRUE(fs::exists(shot)) << shot;
    fs::rename(shot, "window-" + shot);
  }

  testsupport::ResetPlatform();
  const Replay replay = ReplayHeadless(recording);
  EXPECT_EQ(replay.Result.How, platform::ScriptedRunResult::Exited);
  EXPECT_EQ(replay.Result.Code, 0);
  EXPECT_TRUE(replay.Frame == session.Frame) << "the final frames differ";
  ASSERT_TRUE(replay.Table.has_value());
  EXPECT_EQ(Bytes(replay.Table->begin(), replay.Table->end()), table);
  for (const std::string& shot : shots) {
    SCOPED_TRACE(shot);
    const Bytes mine = ReadFileBytes(shot), window = ReadFileBytes("window-" + shot);
    EXPECT_FALSE(mine.empty());
    EXPECT_TRUE(mine == window) << "the shot differs";
  }

  ExpectWatchedTo(recording, session.Frame, "final");
  // Neither replay touched the player's table.
  EXPECT_EQ(ReadFileBytes("vortel.res"), table);
}

TEST_F(RecordingTest, PlayModesTurnedOnInTheWindowAreRecordedAndReplayWithoutFlags) {
  const Session session = RecordInWindow("modes.rec", Player::Plan::WithModes);
  ASSERT_EQ(session.Code, 0);
  // Each move took its turn of three balls.
  EXPECT_EQ(session.Moves, 3);
  EXPECT_EQ(session.Score, 3 + 3 * 3);
  const std::string recording = testsupport::ReadFileText("modes.rec");
  for (const char* line : {"\nmarks on\n", "\nkeyboard on\n", "\nkeyboard off\n",
                           "\nclick-to-move on\n", "\nclick-to-move off\n", "\nmarks off\n"})
    EXPECT_NE(recording.find(line), std::string::npos) << line;
  // The window's keys never reach the program.
  EXPECT_EQ(recording.find("code "), std::string::npos);

  testsupport::ResetPlatform();
  const Replay replay = ReplayHeadless(recording);
  EXPECT_EQ(replay.Result.How, platform::ScriptedRunResult::Exited);
  EXPECT_TRUE(replay.Frame == session.Frame) << "the final frames differ";

  ExpectWatchedTo(recording, session.Frame, "final");
}

TEST_F(RecordingTest, RecordingCutByAKillReplaysToItsLastLine) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const Session session = RecordInWindow("cut.rec");
    _exit(session.Code == 0 ? 0 : 1);
  }
  // Killed in the middle of the game, after a few moves.
  const auto start = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - start < std::chrono::seconds(120)) {
    const std::string text = testsupport::ReadFileText("cut.rec");
    std::size_t moves = 0;
    for (std::size_t at = text.find("\nup left"); at != std::string::npos;
         at = text.find("\nup left", at + 1))
      ++moves;
    if (moves >= 6) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the session ended before it was killed";

  const std::string recording = testsupport::ReadFileText("cut.rec");
  ASSERT_FALSE(recording.empty());
  EXPECT_EQ(recording.back(), '\n');
  const Bytes table = ReadFileBytes("vortel.res");
  const Replay replay = ReplayHeadless(recording);
  EXPECT_EQ(replay.Result.How, platform::ScriptedRunResult::ScriptEnd);

  // Watched in the window, the last frame stays until a key.
  ExpectWatchedTo(recording, replay.Frame, "last");
  EXPECT_EQ(ReadFileBytes("vortel.res"), table);
}

// Stopped from outside, the recording ends with the time since the last input and a line
// saying how: the replays end on the window's last picture, the hint that came after the
// last input included.
TEST_F(RecordingTest, StoppedSessionReplaysToTheWindowsLastPicture) {
  const struct {
    const char* Name;
    std::function<void()> Stop;
    int Code;
    std::string LastLine;
  } cases[] = {
      {"closed by the window manager",
       [] {
         SDL_Event e{};
         e.type = SDL_QUIT;
         Push(e);
       },
       0, "# ended: the window was closed"},
      {"SIGTERM", [] { raise(SIGTERM); }, 128 + SIGTERM, "# ended: signal 15"},
      {"SIGHUP", [] { raise(SIGHUP); }, 128 + SIGHUP, "# ended: signal 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    testsupport::ResetPlatform();
    const Session session =
        RecordInWindow("stopped.rec", Player::Plan::StoppedWhileAHintShows, c.Stop);
    EXPECT_EQ(session.Code, c.Code);
    EXPECT_EQ(session.Moves, 1);
    const std::string recording = testsupport::ReadFileText("stopped.rec");
    std::vector<std::string> lines;
    std::istringstream in(recording);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.back(), c.LastLine);
    EXPECT_EQ(lines[lines.size() - 2].rfind("wait ", 0), 0u) << lines[lines.size() - 2];

    testsupport::ResetPlatform();
    const Replay replay = ReplayHeadless(recording);
    EXPECT_EQ(replay.Result.How, platform::ScriptedRunResult::ScriptEnd);
    EXPECT_TRUE(replay.Frame == session.Frame) << "the last frames differ";

    ExpectWatchedTo(recording, session.Frame, "last");
  }
}

// A click whose press and release come together, on OK while the name is edited, is a
// click on OK, in the window and in the replay of its recording.
TEST_F(RecordingTest, InstantClickOnOkWhileTheNameIsEditedStoresTheName) {
  const Session session = RecordInWindow("click.rec", Player::Plan::InstantClickOnOk, [] {
    SDL_Event e{};
    e.type = SDL_QUIT;
    Push(e);
  });
  EXPECT_EQ(session.Code, 0);
  EXPECT_TRUE(session.NameStoredAtOnce) << "the click on OK was lost";

  testsupport::ResetPlatform();
  const Replay replay = ReplayHeadless(testsupport::ReadFileText("click.rec"));
  ASSERT_TRUE(replay.Table.has_value());
  EXPECT_NE(replay.Table->find("Ann"), std::string::npos) << "the replay lost the click";
  EXPECT_TRUE(replay.Frame == session.Frame) << "the last frames differ";
}

#ifdef VORTEL_PROGRAM
TEST_F(RecordingTest, RecordingThatCannotBeMadeStopsBeforeTheWindow) {
  const Bytes table = ReadFileBytes("vortel.res"), logo = ReadFileBytes("vortel.dat");
  ASSERT_EQ(::mkfifo("pipe.rec", 0600), 0);  // nobody reads it: an open that waits hangs
  const struct {
    const char* File;
    bool TableThere;
  } cases[] = {{"vortel.res", true},
               {"vortel.dat", true},
               {"pipe.rec", true},
               {"no-such-folder/session.rec", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.File);
    if (!c.TableThere) fs::remove("vortel.res");
    // Without a display: had the window been tried, it would have said so.
    // A scratch home and settings folder: the player's own settings stay out of it.
    const std::string command =
        std::string(
            "SDL_VIDEODRIVER=no-such-display HOME=\"$PWD\" XDG_CONFIG_HOME=\"$PWD/config\" ") +
        VORTEL_PROGRAM + " --record " + c.File + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string said;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) said += buffer;
    const int status = pclose(pipe);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find(c.File), std::string::npos) << said;
    if (c.TableThere) {
      EXPECT_EQ(ReadFileBytes("vortel.res"), table);
    } else {
      EXPECT_FALSE(fs::exists("vortel.res")) << "the game started";
    }
    EXPECT_EQ(ReadFileBytes("vortel.dat"), logo);
  }
}

TEST_F(RecordingTest, WatchingARecordingLeavesThePlayersTableAlone) {
  // A table the player may not write would stop a game at start; a recording brings its own.
  std::ofstream("watched.rec") << "# vortel recording\nseed 1\ntable none\nwait 10\n";
  ASSERT_EQ(::chmod("vortel.res", 0444), 0);
  const std::string command =
      std::string(
          "SDL_VIDEODRIVER=no-such-display HOME=\"$PWD\" XDG_CONFIG_HOME=\"$PWD/config\" ") +
      VORTEL_PROGRAM + " --replay watched.rec 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string said;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) said += buffer;
  const int status = pclose(pipe);
  ::chmod("vortel.res", 0644);
  // It went on to the window, which this display cannot open.
  EXPECT_EQ(WEXITSTATUS(status), 1) << said;
  EXPECT_EQ(said.find("runtime error"), std::string::npos) << said;
  for (const auto& entry : fs::directory_iterator("."))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}
#endif

}  // namespace
