// The soak player's back-end: it sees every wait point of the program, tells from the
// clock's last step what kind of loop is waiting (event loop, poll loop or delay), looks at
// the screen for dialogs, and acts like a player who moves the pointer, presses buttons
// and types.
#include "soak_player.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <utility>

#include "game/draw.h"
#include "game/scores.h"
#include "game/state.h"
#include "game/vortel_main.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/heap.h"
#include "platform/input.h"
#include "platform/runtime_error.h"
#include "platform/speaker.h"

namespace soak {

namespace {

constexpr int MaxKeptFailures = 40;
// Wait points without reaching a resting game or a dialog before the run counts as hung.
constexpr std::uint64_t Watchdog = 4'000'000;
constexpr int RestX = 600, RestY = 300;  // no view lies here
constexpr int NewButtonX = 60, NewButtonY = 15;
constexpr std::uint8_t KeyEnter = 13, KeyEsc = 27, KeyBackspace = 8;

enum class Wait { EventTurn, Poll, Delay };
enum class Dialog { None, Quit, NewGame, NameEntry };

const char* DialogName(Dialog dialog) {
  switch (dialog) {
    case Dialog::None:
      return "none";
    case Dialog::Quit:
      return "quit question";
    case Dialog::NewGame:
      return "new-game question";
    case Dialog::NameEntry:
      return "name entry";
  }
  return "?";
}

using Cells = std::array<std::array<std::int16_t, BoardCells + 1>, BoardCells + 1>;

Cells CopyBoard() {
  Cells cells{};
  for (int c = 1; c <= BoardCells; ++c)
    for (int r = 1; r <= BoardCells; ++r) cells[c][r] = Board[c][r];
  return cells;
}

int BallCount(const Cells& cells) {
  int count = 0;
  for (int c = 1; c <= BoardCells; ++c)
    for (int r = 1; r <= BoardCells; ++r) count += cells[c][r] != EmptyCell;
  return count;
}

struct Move {
  int C = 0, R = 0, TC = 0, TR = 0;
  bool Legal = false;
  bool Long = false;
};

// The cells strictly between source and target of a move along a line.
std::vector<std::pair<int, int>> Between(const Move& m) {
  std::vector<std::pair<int, int>> cells;
  const int dc = (m.TC > m.C) - (m.TC < m.C), dr = (m.TR > m.R) - (m.TR < m.R);
  for (int c = m.C + dc, r = m.R + dr; c != m.TC || r != m.TR; c += dc, r += dr)
    cells.emplace_back(c, r);
  return cells;
}

// Every drag from a ball to any other cell, with whether the rules let it happen, in a
// fixed order, each handed to `visit` until it returns false (a board has thousands, so
// they are not kept).
template <class Visit>
void ForEachMove(const Cells& cells, Visit&& visit) {
  for (int c = 1; c <= BoardCells; ++c)
    for (int r = 1; r <= BoardCells; ++r) {
      if (cells[c][r] == EmptyCell) continue;
      for (int tc = 1; tc <= BoardCells; ++tc)
        for (int tr = 1; tr <= BoardCells; ++tr) {
          Move m{c, r, tc, tr};
          const int dc = std::abs(tc - c), dr = std::abs(tr - r);
          if (cells[tc][tr] != EmptyCell) {
            m.Legal = false;
          } else if (dc <= 1 && dr <= 1) {
            m.Legal = true;
          } else if (dc == 0 || dr == 0 || dc == dr) {
            m.Long = true;
            m.Legal = true;
            // The cells of Between(m), walked without making the list.
            const int sc = (tc > c) - (tc < c), sr = (tr > r) - (tr < r);
            for (int bc = c + sc, br = r + sr; bc != tc || br != tr; bc += sc, br += sr)
              m.Legal = m.Legal && cells[bc][br] != EmptyCell;
          }
          if (!visit(m)) return;
        }
    }
}

// One run of the program, from the intro to the confirmed quit.
class Player : public platform::Backend {
 public:
  Player(const SoakOptions& options, SoakReport& report, std::mt19937& rng, int gamesBefore,
         std::uint32_t gameSeed)
      : options_(options),
        report_(report),
        rng_(rng),
        gamesBefore_(gamesBefore),
        gameSeed_(gameSeed) {}

  bool QuitAnswered() const { return quitAnswered_; }
  int GamesThisRun() const { return gamesThisRun_; }
  void Fail(const std::string& what) {
    ++report_.FailureCount;
    if (static_cast<int>(report_.Failures.size()) >= MaxKeptFailures) return;
    std::ostringstream where;
    where << "run " << report_.Runs << ", game " << report_.Games + 1 << ", turn " << report_.Turns
          << ": " << what;
    report_.Failures.push_back(where.str());
  }

  // --- Backend ---------------------------------------------------------------------------
  void ClockAdvanced(std::uint64_t nowUs) override {
    lastStep_ = nowUs - lastNow_;
    lastNow_ = nowUs;
  }
  std::uint32_t ClockSeed() override { return gameSeed_; }
  void SpeakerChanged(std::uint64_t, unsigned hz) override {
    // The click of a dropped ball; every other sound of the game is far higher.
    if (hz != 0 && static_cast<int>(hz) == ClickFrequency) ++clicks_;
  }
  void WaitForInput() override {
    if (!introKeyGiven_) {
      introKeyGiven_ = true;
      IntroKey();
      return;
    }
    Fail("the program waits for a key where none is due");
    platform::PushKeyCode(KeyEsc);
  }
  void WaitPoint() override {
    // A destructor that waits while a stop unwinds is no place to act.
    if (std::uncaught_exceptions() > 0) return;
    ++report_.WaitPoints;
    report_.PeakHeap = std::max(report_.PeakHeap, platform::HeapUsed());
    const Wait kind = lastStep_ == platform::EventTurnUs ? Wait::EventTurn
                      : lastStep_ == platform::PollUs    ? Wait::Poll
                                                         : Wait::Delay;
    if (++sinceProgress_ > Watchdog) {
      Fail("no resting point or dialog for " + std::to_string(Watchdog) + " wait points");
      throw platform::InputEnded();
    }
    Step(kind);
    previous_ = kind;
  }

 private:
  enum class State {
    Main,
    PressBall,
    AwaitDrag,
    DragMid,
    DragEnd,
    PressNew,
    ReleaseNew,
    AwaitDialog,
    InDialog
  };

  // --- The player's moves ----------------------------------------------------------------
  void IntroKey() {
    switch (std::uniform_int_distribution<int>(0, 4)(rng_)) {
      case 0:
        platform::PushKeyCode(KeyEnter);
        break;
      case 1:
        platform::PushKeyCode(' ');
        break;
      case 2:
        platform::PushKeyCode('v');
        break;
      case 3:
        platform::PushKeyCode(KeyEsc);
        break;
      default:
        // Its second code stays waiting and cuts the first drop short.
        platform::PushExtendedKey(platform::Scan::Up);
        break;
    }
  }

  void Step(Wait kind) {
    if (!started_) {
      // The first turn of the event loop: the game stands at its start values.
      if (kind != Wait::EventTurn) return;
      started_ = true;
      StartAccounting(Move{});
    }
    switch (state_) {
      case State::Main:
        MainWait(kind);
        break;
      case State::PressBall:
        if (kind != Wait::EventTurn) break;
        platform::MouseSetButtons(1);
        waited_ = 0;
        state_ = State::AwaitDrag;
        break;
      case State::AwaitDrag:
        if (kind == Wait::Poll) {
          // The drag loop runs: the ball follows the pointer half way, then to the target.
          const int mx = (CellCentreX(move_.C) + CellCentreX(move_.TC)) / 2 + 3;
          const int my = (CellCentreY(move_.R) + CellCentreY(move_.TR)) / 2 - 2;
          platform::MouseMoveTo(mx, my);
          state_ = State::DragMid;
        } else if (kind == Wait::EventTurn && ++waited_ > 5) {
          Fail("pressing on a ball started no drag");
          platform::MouseSetButtons(0);
          state_ = State::Main;
        }
        break;
      case State::DragMid:
        if (kind != Wait::Poll) break;
        platform::MouseMoveTo(CellCentreX(move_.TC), CellCentreY(move_.TR));
        state_ = State::DragEnd;
        break;
      case State::DragEnd:
        if (kind != Wait::Poll) break;
        platform::MouseSetButtons(0);
        state_ = State::Main;
        consecutive_ = 0;
        break;
      case State::PressNew:
        if (kind != Wait::EventTurn) break;
        platform::MouseSetButtons(1);
        state_ = State::ReleaseNew;
        break;
      case State::ReleaseNew:
        // Inside the button's press sequence: let go before the next pass repeats it.
        platform::MouseSetButtons(0);
        platform::MouseMoveTo(RestX, RestY);
        AwaitDialog();
        break;
      case State::AwaitDialog:
        if (kind != Wait::EventTurn) break;
        if (const Dialog dialog = Probe(); dialog != Dialog::None) {
          OpenDialog(dialog);
        } else if (++waited_ > 20) {
          Fail(std::string("the ") + DialogName(expected_.front()) + " did not open");
          expected_.clear();
          state_ = State::Main;
          consecutive_ = 0;
        }
        break;
      case State::InDialog:
        DialogWait(kind);
        break;
    }
  }

  void MainWait(Wait kind) {
    if (kind != Wait::EventTurn) {
      consecutive_ = 0;
      return;
    }
    consecutive_ = previous_ == Wait::EventTurn ? consecutive_ + 1 : 1;
    const Dialog dialog = Probe();
    if (dialog != Dialog::None) {
      OpenDialog(dialog);
      return;
    }
    if (afterDialog_) {
      // The first turn of the event loop after a dialog: a new game, or a game over with
      // the board still full, starts from here.
      afterDialog_ = false;
      AfterDialog();
    }
    if (consecutive_ >= 2) Resting();
  }

  // Two turns of the event loop in a row with nothing drawn between them: the last move
  // and its drop are over.
  void Resting() {
    sinceProgress_ = 0;
    CheckTurn();
    const Cells cells = CopyBoard();
    if (BoardFull) {
      if (!gameOver_) {
        gameOver_ = true;
        ++report_.Games;
        ++gamesThisRun_;
        report_.BestScore = std::max<int>(report_.BestScore, Score);
        if (Score > LowestScore) Fail("game over with a score for the table, but no name entry");
      }
      ClickNew();
      return;
    }
    gameOver_ = false;
    if (gamesThisRun_ >= options_.GamesPerRun || gamesBefore_ + gamesThisRun_ >= options_.Games) {
      platform::PushKeyCode(KeyEsc);
      expected_ = {Dialog::Quit};
      AwaitDialog();
      return;
    }
    std::size_t legal = 0, refused = 0;
    ForEachMove(cells, [&](const Move& m) {
      ++(m.Legal ? legal : refused);
      return true;
    });
    if (legal == 0) {
      // No ball at all: nothing but a new game goes on.
      ++report_.Abandoned;
      ClickNew();
      return;
    }
    const bool refuse = refused != 0 && std::uniform_int_distribution<int>(0, 99)(rng_) <
                                            options_.RefusedMovePercent;
    // The pick-th move of the pool, the refused moves or the legal ones, in their order.
    std::size_t pick =
        std::uniform_int_distribution<std::size_t>(0, (refuse ? refused : legal) - 1)(rng_);
    ForEachMove(cells, [&](const Move& m) {
      if (m.Legal == refuse) return true;
      if (pick-- > 0) return true;
      move_ = m;
      return false;
    });
    ++report_.Moves;
    report_.LongMoves += move_.Legal && move_.Long;
    report_.RefusedMoves += !move_.Legal;
    StartAccounting(move_);
    platform::MouseMoveTo(CellCentreX(move_.C), CellCentreY(move_.R));
    state_ = State::PressBall;
  }

  void AwaitDialog() {
    state_ = State::AwaitDialog;
    waited_ = 0;
  }

  void ClickNew() {
    expected_ = {Dialog::NewGame};
    platform::MouseMoveTo(NewButtonX, NewButtonY);
    state_ = State::PressNew;
  }

  // --- Dialogs ---------------------------------------------------------------------------
  // The three dialogs the player meets are 320 x 100 windows in the middle of the screen
  // with a red title bar; the name entry has a white input box, the quit question the
  // longer title.
  static Dialog Probe() {
    const std::uint8_t* frame = platform::FrameBuffer();
    const auto at = [frame](int x, int y) { return frame[y * platform::ScreenWidth + x]; };
    for (int x = 405; x <= 455; x += 5)
      if (at(x, 192) != 4 || at(x, 203) != 4) return Dialog::None;
    if (at(300, 223) == 15 && at(360, 223) == 15 && at(360, 237) == 15) return Dialog::NameEntry;
    for (int y = 195; y <= 202; ++y)
      for (int x = 270; x <= 397; ++x)
        if (at(x, y) == 15) return Dialog::Quit;
    return Dialog::NewGame;
  }

  void OpenDialog(Dialog dialog) {
    sinceProgress_ = 0;
    dialog_ = dialog;
    state_ = State::InDialog;
    answered_ = false;
    dialogTurns_ = 0;
    keys_.clear();
    const bool expected = !expected_.empty() && expected_.front() == dialog;
    if (expected) expected_.erase(expected_.begin());
    if (dialog == Dialog::NameEntry) {
      // After a game over it comes by itself, for a score above the table's lowest.
      const bool afterGameOver = BoardFull && Score > LowestScore;
      if (afterGameOver && !gameOver_) {
        gameOver_ = true;
        ++report_.Games;
        ++gamesThisRun_;
        report_.BestScore = std::max<int>(report_.BestScore, Score);
      }
      if (!expected && !afterGameOver)
        Fail("a name entry for a score that does not enter the table");
      if (afterGameOver) expected_ = {Dialog::NewGame};
      ++report_.NameEntries;
      report_.EntriesOnNewGame += !afterGameOver;
      entryScore_ = Score;
      tableBefore_ = CheckScoreFile();
      PlanName();
    } else if (!expected) {
      Fail(std::string("an unexpected ") + DialogName(dialog));
    }
    unexpected_ = !expected && dialog != Dialog::NameEntry;
  }

  void PlanName() {
    static constexpr std::string_view letters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 -_.!";
    const int length = std::uniform_int_distribution<int>(0, 14)(rng_);
    name_.clear();
    for (int i = 0; i < length; ++i) {
      if (std::uniform_int_distribution<int>(0, 19)(rng_) == 0) {
        name_.push_back(static_cast<char>(std::uniform_int_distribution<int>(128, 254)(rng_)));
      } else {
        name_.push_back(
            letters[std::uniform_int_distribution<std::size_t>(0, letters.size() - 1)(rng_)]);
      }
    }
    // Into the edit with Down, the old name away, the new one in, and Enter presses OK.
    keys_.assign(ScoreNameLength + 1, KeyBackspace);
    for (char c : name_) keys_.push_back(static_cast<std::uint8_t>(c));
    keys_.push_back(KeyEnter);
  }

  void DialogWait(Wait kind) {
    if (++dialogTurns_ > 200000) {
      Fail(std::string("the ") + DialogName(dialog_) + " does not close");
      throw platform::InputEnded();
    }
    if (kind == Wait::EventTurn) {
      const Dialog now = Probe();
      if (now != dialog_) {
        CloseDialog();
        if (now != Dialog::None) {
          OpenDialog(now);
        } else if (!expected_.empty()) {
          // The next one comes by itself (the new-game question after a game-over entry).
          AwaitDialog();
          return;
        } else {
          state_ = State::Main;
          afterDialog_ = true;
          MainWait(kind);
          return;
        }
      }
      if (!answered_) {
        answered_ = true;
        platform::MouseMoveTo(RestX, RestY);
        if (dialog_ == Dialog::NameEntry) {
          platform::PushExtendedKey(platform::Scan::Down);
        } else {
          // Enter presses the focused OK; an unexpected question is refused with Esc.
          platform::PushKeyCode(unexpected_ ? KeyEsc : KeyEnter);
          if (dialog_ == Dialog::Quit && !unexpected_) quitAnswered_ = true;
          if (dialog_ == Dialog::NewGame && Score >= LeaderScore) expected_ = {Dialog::NameEntry};
        }
        return;
      }
    }
    // The name goes in one key at a time, each once the editor has taken the one before.
    if (dialog_ == Dialog::NameEntry && answered_ && !keys_.empty() && !platform::KeyPressed()) {
      platform::PushKeyCode(keys_.front());
      keys_.erase(keys_.begin());
    }
  }

  void CloseDialog() {
    sinceProgress_ = 0;
    if (dialog_ != Dialog::NameEntry) return;
    const std::string stored = name_.substr(0, ScoreNameLength);
    if (!keys_.empty()) Fail("the name entry closed before the name was typed");
    if (PlayerName != stored) Fail("the name typed is not the name kept");
    // The new entry stands above every lower score and below every equal one; the last
    // entry drops out, and when none is lower it is the last one that is replaced.
    const std::vector<ScoreRecord> table = CheckScoreFile();
    if (tableBefore_.size() == static_cast<std::size_t>(ScoreTableEntries)) {
      std::vector<ScoreRecord> expected = tableBefore_;
      std::size_t p = expected.size() - 1;
      for (std::size_t i = 0; i < expected.size(); ++i) {
        if (expected[i].Score < entryScore_) {
          p = i;
          break;
        }
      }
      expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(p),
                      ScoreRecord{stored, static_cast<std::int16_t>(entryScore_)});
      expected.resize(ScoreTableEntries);
      const auto same = [](const ScoreRecord& a, const ScoreRecord& b) {
        return a.Name == b.Name && a.Score == b.Score;
      };
      if (table.size() != expected.size() ||
          !std::equal(table.begin(), table.end(), expected.begin(), same))
        Fail("the score file is not the old table with the new entry in its place");
    }
    int best = 0, lowest = table.empty() ? 0 : table[0].Score;
    for (const ScoreRecord& record : table) {
      best = std::max<int>(best, record.Score);
      lowest = std::min<int>(lowest, record.Score);
    }
    if (!table.empty() && (LeaderScore != best || LowestScore != lowest))
      Fail("leader or lowest score does not follow the file");
  }

  // After the last dialog: a confirmed new game starts on an empty board with score 0.
  void AfterDialog() {
    if (!BoardFull && BallCount(CopyBoard()) == 0) {
      if (Score != 0) Fail("a new game starts with score " + std::to_string(Score));
      gameOver_ = false;
    }
    StartAccounting(Move{});
  }

  // --- Checks ----------------------------------------------------------------------------
  void StartAccounting(const Move& move) {
    turnMove_ = move;
    turnBoard_ = CopyBoard();
    turnScore_ = Score;
    turnDropCounter_ = DropCounter;
    clicks_ = 0;
    accounting_ = true;
  }

  void CheckTurn() {
    const Cells cells = CopyBoard();
    for (int c = 1; c <= BoardCells; ++c)
      for (int r = 1; r <= BoardCells; ++r)
        if (cells[c][r] != EmptyCell && (cells[c][r] < 8 || cells[c][r] > 15))
          Fail("cell " + std::to_string(c) + "," + std::to_string(r) + " holds " +
               std::to_string(cells[c][r]));

    const std::uint32_t heap = platform::HeapUsed();
    if (report_.BaselineHeap == 0) report_.BaselineHeap = heap;
    if (heap != report_.BaselineHeap)
      Fail("tracked heap " + std::to_string(heap) + " at rest, baseline " +
           std::to_string(report_.BaselineHeap));
    if (platform::MouseHideLevel() != 0)
      Fail("pointer hide level " + std::to_string(platform::MouseHideLevel()) + " at rest");
    CheckScoreFile();

    if (!accounting_) return;
    accounting_ = false;
    ++report_.Turns;
    // Dropped balls are heard; removed ones follow from the count. Each drop is worth 1,
    // each removed ball 10, and the score stops at 32767.
    const int dropped = clicks_;
    const int removed = BallCount(turnBoard_) + dropped - BallCount(cells);
    report_.BallsDropped += dropped;
    report_.BallsRemoved += std::max(removed, 0);
    report_.LineTurns += removed > 0;
    const int expectedScore = std::min(32767, turnScore_ + dropped + 10 * removed);
    if (dropped > 3) Fail(std::to_string(dropped) + " balls dropped in one turn");
    if (removed < 0 || (removed > 0 && removed < 4))
      Fail(std::to_string(removed) + " balls vanished in one turn");
    if (Score != expectedScore)
      Fail("score " + std::to_string(Score) + " after " + std::to_string(turnScore_) + " + " +
           std::to_string(dropped) + " dropped + 10 x " + std::to_string(removed) +
           " removed, expected " + std::to_string(expectedScore));

    const Move& m = turnMove_;
    if (m.C == 0) return;  // a start of a game, not a move
    if (!m.Legal) {
      if (cells != turnBoard_) Fail("a refused move changed the board");
      if (dropped != 0) Fail("a refused move dropped balls");
      return;
    }
    const int due = 4 - turnDropCounter_;
    if (dropped == 0 && removed < 4) Fail("a move neither dropped balls nor removed a line");
    if (dropped != 0 && dropped != due && !BoardFull)
      Fail(std::to_string(dropped) + " balls dropped where " + std::to_string(due) + " were due");
    if (!BoardFull && DropCounter != 1)
      Fail("the drop counter stays at " + std::to_string(DropCounter));
    if (removed != 0) return;
    // Without a line the move itself stands on the board: the mover on the target, the
    // balls jumped over recoloured, every other ball where it was.
    const int mover = turnBoard_[m.C][m.R];
    if (cells[m.TC][m.TR] != mover) Fail("the moved ball is not on its target");
    std::vector<std::pair<int, int>> between;
    if (m.Long) between = Between(m);
    for (const auto& [c, r] : between) {
      if (cells[c][r] != std::abs(turnBoard_[c][r] - mover) + 8)
        Fail("a jumped ball has the wrong colour");
    }
    for (int c = 1; c <= BoardCells; ++c)
      for (int r = 1; r <= BoardCells; ++r) {
        const bool involved =
            (c == m.C && r == m.R) || (c == m.TC && r == m.TR) ||
            std::find(between.begin(), between.end(), std::pair{c, r}) != between.end();
        if (!involved && turnBoard_[c][r] != EmptyCell && cells[c][r] != turnBoard_[c][r])
          Fail("a ball away from the move changed");
      }
  }

  // The score file is ten 15-byte records in table order, whatever happened.
  std::vector<ScoreRecord> CheckScoreFile() {
    std::ifstream in(ScoreFileName, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};
    if (bytes.size() != ScoreRecordSize * ScoreTableEntries) {
      Fail("the score file holds " + std::to_string(bytes.size()) + " bytes");
      return {};
    }
    std::vector<ScoreRecord> table;
    for (int i = 0; i < ScoreTableEntries; ++i) {
      ScoreRecordBytes record;
      std::copy_n(bytes.begin() + i * ScoreRecordSize, ScoreRecordSize, record.begin());
      if (record[0] > ScoreNameLength)
        Fail("a score record with a name length of " + std::to_string(record[0]));
      table.push_back(DecodeScoreRecord(record));
      if (i > 0 && table[i].Score > table[i - 1].Score) Fail("the score file is out of order");
    }
    return table;
  }

  const SoakOptions& options_;
  SoakReport& report_;
  std::mt19937& rng_;
  const int gamesBefore_;
  const std::uint32_t gameSeed_;

  std::uint64_t lastNow_ = 0, lastStep_ = 0;
  std::uint64_t sinceProgress_ = 0;
  Wait previous_ = Wait::Delay;
  int consecutive_ = 0;
  bool introKeyGiven_ = false;
  bool started_ = false;
  State state_ = State::Main;
  int waited_ = 0;

  Move move_;
  bool gameOver_ = false;
  int gamesThisRun_ = 0;
  bool quitAnswered_ = false;

  Dialog dialog_ = Dialog::None;
  std::vector<Dialog> expected_;
  bool answered_ = false;
  bool unexpected_ = false;
  bool afterDialog_ = false;
  int dialogTurns_ = 0;
  std::string name_;
  std::vector<std::uint8_t> keys_;
  int entryScore_ = 0;
  std::vector<ScoreRecord> tableBefore_;

  bool accounting_ = false;
  Move turnMove_;
  Cells turnBoard_{};
  int turnScore_ = 0;
  int turnDropCounter_ = 1;
  int clicks_ = 0;
};

}  // namespace

SoakReport PlaySoak(const SoakOptions& options) {
  SoakReport report;
  std::mt19937 rng(options.Seed);
  std::string program = "vortel";
  std::string fontDir = options.FontDir;
  std::vector<char*> argv{program.data()};
  if (!fontDir.empty()) argv.push_back(fontDir.data());
  argv.push_back(nullptr);

  while (report.Games < options.Games) {
    platform::ResetClock();
    platform::ClearKeyboard();
    platform::ResetMouseDriver();
    platform::ClearToneLog();
    Player player(options, report, rng, report.Games, static_cast<std::uint32_t>(rng()));
    platform::InstallBackend(&player);
    int code = -1;
    try {
      const auto program = [&] {
        return VortelMain(static_cast<int>(argv.size()) - 1, argv.data());
      };
      code = options.Around ? options.Around(program) : program();
    } catch (const platform::RuntimeFailure& failure) {
      player.Fail(std::string("runtime error: ") + failure.what());
    } catch (const platform::InputEnded&) {
      // The watchdog stopped a hung run; its failure is recorded.
    } catch (const platform::ProgramStop& stop) {
      player.Fail(std::string("program stop: ") + stop.what());
    }
    report.MaxTonesPerRun = std::max(report.MaxTonesPerRun, platform::ToneLog().size());
    report.ProgramUs += platform::NowUs();
    platform::NoSound();
    if (platform::GraphicsOpen()) platform::CloseGraph();
    platform::InstallBackend(nullptr);
    ++report.Runs;
    if (code != 0 && code != -1) player.Fail("exit code " + std::to_string(code));
    if (code == 0 && !player.QuitAnswered()) player.Fail("the run ended without a confirmed quit");
    if (platform::HeapUsed() != 0)
      player.Fail("the run ended holding " + std::to_string(platform::HeapUsed()) + " heap bytes");
    if (player.GamesThisRun() == 0) break;  // nothing gets played: stop rather than spin
  }
  return report;
}

std::string Describe(const SoakReport& r) {
  std::ostringstream out;
  out << "games " << r.Games << " (abandoned without a ball: " << r.Abandoned << ") in " << r.Runs
      << " runs\n"
      << "turns " << r.Turns << ", moves " << r.Moves << " (long " << r.LongMoves << ", refused "
      << r.RefusedMoves << ")\n"
      << "balls dropped " << r.BallsDropped << ", removed " << r.BallsRemoved << " in "
      << r.LineTurns << " turns; name entries " << r.NameEntries << " (" << r.EntriesOnNewGame
      << " on a new game); best score " << r.BestScore << "\n"
      << "tracked heap: baseline " << r.BaselineHeap << ", peak " << r.PeakHeap
      << " bytes; wait points " << r.WaitPoints << "; tones logged per run up to "
      << r.MaxTonesPerRun << "\n"
      << "invariant failures " << r.FailureCount << "\n";
  for (const std::string& failure : r.Failures) out << "  " << failure << "\n";
  return out.str();
}

}  // namespace soak
