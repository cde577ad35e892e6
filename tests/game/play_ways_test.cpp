// One seeded game played three ways, by mouse drags, by keyboard play and by click to
// move: a user at the game's resting points chooses the same moves from the board each
// time (long and short ones, lines, refused ones, a tool bar button), and every way
// reaches the same board, score and sound after every move and the same score table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "game/state.h"
#include "game/vortel_main.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/heap.h"
#include "platform/input.h"
#include "platform/play_modes.h"
#include "platform/runtime_error.h"
#include "platform/script/input_script.h"
#include "platform/service_reset.h"
#include "platform/speaker.h"
#include "replay_fixture.h"

namespace {

using platform::PlayMode;
using replaytest::ReplayTest;
using replaytest::Rows;

enum class Way { Drag, Keyboard, Clicks };

const char* WayName(Way way) {
  return way == Way::Drag ? "drag" : way == Way::Keyboard ? "keyboard" : "click to move";
}

struct Step {
  Rows Board;
  int Score;
  bool Sound;
  bool operator==(const Step&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Step& step) {
  out << "score " << step.Score << (step.Sound ? ", sound on" : ", sound off");
  for (const std::string& row : step.Board) out << "\n  " << row;
  return out;
}

constexpr int CellX(int column) {
  return 150 + 42 * (column - 1) + 1 + 19;
}
constexpr int CellY(int row) {
  return 80 + 42 * (row - 1) + 1 + 19;
}
constexpr int SoundButtonX = 85, SoundButtonY = 15;

struct Move {
  int C, R, TC, TR;
};

Rows BoardNow() {
  Rows rows;
  for (int y = 1; y <= BoardCells; ++y) {
    std::string row;
    for (int x = 1; x <= BoardCells; ++x)
      row += Board[x][y] == EmptyCell ? '.' : "0123456789abcdef"[Board[x][y] & 15];
    rows.push_back(row);
  }
  return rows;
}

bool InLine(const Rows& board, int c, int r, int colour) {
  const int steps[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
  for (const auto& step : steps) {
    int run = 1;
    for (int sign : {-1, 1}) {
      for (int k = 1;; ++k) {
        const int x = c + sign * k * step[0], y = r + sign * k * step[1];
        if (x < 1 || x > 8 || y < 1 || y > 8) break;
        const char cell = board[static_cast<std::size_t>(y - 1)][static_cast<std::size_t>(x - 1)];
        if (cell == '.' || std::stoi(std::string(1, cell), nullptr, 16) != colour) break;
        ++run;
      }
    }
    if (run >= 4) return true;
  }
  return false;
}

// The user: at each resting point of the game it notes the step and chooses the next
// move from the board, then gives the input of that move the way it plays.
class User : public platform::Backend {
 public:
  User(Way way, std::uint32_t seed) : way_(way), seed_(seed) {}

  std::vector<Step> Steps;
  bool Ended = false;  // the board is full and its score entered

  void ClockAdvanced(std::uint64_t nowUs) override {
    while (!queue_.empty() && queue_.front().AtUs <= nowUs) {
      const platform::ScriptAction action = queue_.front();
      queue_.pop_front();
      switch (action.What) {
        case platform::ScriptAction::Move:
          platform::MouseMoveTo(action.A, action.B);
          break;
        case platform::ScriptAction::Down:
          platform::MouseSetButtons(platform::MouseState().Buttons | action.A);
          break;
        case platform::ScriptAction::Up:
          platform::MouseSetButtons(platform::MouseState().Buttons & ~action.A);
          break;
        case platform::ScriptAction::Key:
          platform::PushKeyCode(static_cast<std::uint8_t>(action.A));
          break;
        case platform::ScriptAction::ExtendedKey:
          platform::PushExtendedKey(static_cast<std::uint8_t>(action.A));
          break;
        default:
          break;
      }
    }
  }
  std::uint32_t ClockSeed() override { return seed_; }
  void WaitForInput() override {
    // Only the intro waits for a key.
    if (queue_.empty()) Give("key enter\nmove 600 300\n");
    platform::Pace(platform::PaceKind::Poll);
  }
  void WaitPoint() override {
    if (std::uncaught_exceptions() > 0 || !queue_.empty() || platform::NowUs() < restUntil_) return;
    if (platform::NowUs() < 9'000'000) return;  // the intro and the first drop
    if (Ended) throw platform::InputEnded();
    if (BoardFull) {
      // The name entry of the game's score; its new-game question ends the run.
      Give("wait 500\ntype abc\nkey enter\nwait 1000\n");
      Ended = true;
      return;
    }
    Steps.push_back({BoardNow(), Score, SoundOn});
    if (Steps.size() > 200) throw platform::InputEnded();  // a game that never ends
    Choose();
  }

 private:
  // Parses `script` and queues its actions from now on.
  void Give(const std::string& script) {
    const platform::InputScript parsed = platform::ParseScript(script);
    const std::uint64_t now = platform::NowUs() + 1000;
    for (platform::ScriptAction action : parsed.Actions) {
      action.AtUs += now;
      queue_.push_back(action);
    }
    // Time for the drop, the spin of every recoloured ball and the flash of a line.
    restUntil_ = now + parsed.EndUs + 3'000'000;
  }

  std::uint32_t Next() {
    pick_ = pick_ * 1103515245u + 12345u;
    return pick_ >> 16;
  }

  void Choose() {
    const Rows board = Steps.back().Board;
    const auto at = [&](int c, int r) {
      return board[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)];
    };
    std::vector<Move> lines, longs, shorts, refused;
    for (int c = 1; c <= 8; ++c)
      for (int r = 1; r <= 8; ++r) {
        if (at(c, r) == '.') continue;
        const int colour = std::stoi(std::string(1, at(c, r)), nullptr, 16);
        for (int tc = 1; tc <= 8; ++tc)
          for (int tr = 1; tr <= 8; ++tr) {
            const int dc = std::abs(tc - c), dr = std::abs(tr - r);
            if (dc == 0 && dr == 0) continue;
            if (at(tc, tr) != '.') {
              refused.push_back({c, r, tc, tr});
              continue;
            }
            bool legal = dc <= 1 && dr <= 1;
            const bool onLine = dc == 0 || dr == 0 || dc == dr;
            if (!legal && onLine) {
              legal = true;
              const int sc = (tc > c) - (tc < c), sr = (tr > r) - (tr < r);
              for (int x = c + sc, y = r + sr; x != tc || y != tr; x += sc, y += sr)
                legal = legal && at(x, y) != '.';
            }
            if (!legal) continue;
            Rows after = board;
            after[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)] = '.';
            after[static_cast<std::size_t>(tr - 1)][static_cast<std::size_t>(tc - 1)] = at(c, r);
            if (dc <= 1 && dr <= 1 && InLine(after, tc, tr, colour))
              lines.push_back({c, r, tc, tr});
            else
              (dc <= 1 && dr <= 1 ? shorts : longs).push_back({c, r, tc, tr});
          }
      }
    const std::size_t turn = Steps.size();
    // The pointer rests where no view lies (the start of the event loop centres it over
    // the board, where it would start the cells' empty hints, which cut drops short).
    std::string input = MoveTo(600, 300);
    if (turn == 3) input += PressSoundTwice();
    const auto pick = [&](const std::vector<Move>& moves) { return moves[Next() % moves.size()]; };
    if (turn % 7 == 5 && !refused.empty()) {
      input += MoveInput(pick(refused));
    } else if (!lines.empty()) {
      input += MoveInput(pick(lines));
    } else if (turn % 2 == 0 && !longs.empty()) {
      input += MoveInput(pick(longs));
    } else if (!shorts.empty()) {
      input += MoveInput(pick(shorts));
    } else if (!longs.empty()) {
      input += MoveInput(pick(longs));
    }
    Give(input);
  }

  static std::string MoveTo(int x, int y) {
    return "move " + std::to_string(x) + " " + std::to_string(y) + "\n";
  }
  static std::string ClickAt(int x, int y) {
    return MoveTo(x, y) + "wait 50\ndown left\nwait 40\nup left\nwait 150\n";
  }

  // Arrow keys from the cursor's place to (column, row), or onto the tool bar's button.
  std::string Walk(int column, int row) {
    std::string keys;
    if (!cursorShown_) {
      keys += "key down\nwait 40\n";  // the first key only shows the cursor
      cursorShown_ = true;
    }
    for (; cursorColumn_ < column; ++cursorColumn_) keys += "key right\nwait 40\n";
    for (; cursorColumn_ > column; --cursorColumn_) keys += "key left\nwait 40\n";
    for (; cursorRow_ < row; ++cursorRow_) keys += "key down\nwait 40\n";
    for (; cursorRow_ > row; --cursorRow_) keys += "key up\nwait 40\n";
    return keys;
  }

  std::string MoveInput(const Move& m) {
    switch (way_) {
      case Way::Drag:
        return MoveTo(CellX(m.C), CellY(m.R)) + "wait 50\ndown left\nwait 100\n" +
               MoveTo(CellX(m.TC), CellY(m.TR)) + "wait 100\nup left\nwait 100\n" +
               MoveTo(600, 300);
      case Way::Clicks:
        return ClickAt(CellX(m.C), CellY(m.R)) + MoveTo(CellX(m.TC), CellY(m.TR)) + "wait 100\n" +
               ClickAt(CellX(m.TC), CellY(m.TR)) + MoveTo(600, 300);
      case Way::Keyboard: {
        std::string keys = Walk(m.C, m.R) + "key space\nwait 100\n";
        keys += Walk(m.TC, m.TR);
        return keys + "key enter\nwait 100\n";
      }
    }
    return "";
  }

  // The sound button, pressed and pressed again: off, then on.
  std::string PressSoundTwice() {
    if (way_ != Way::Keyboard) {
      const std::string click =
          MoveTo(SoundButtonX, SoundButtonY) + "wait 50\ndown left\nwait 40\nup left\nwait 400\n";
      return click + click + MoveTo(600, 300);
    }
    // Up from the top row onto the tool bar's first button, right to the third, and back.
    std::string keys = Walk(cursorColumn_, 1) + "key up\nwait 40\nkey right\nwait 40\n";
    keys += "key right\nwait 40\nkey space\nwait 400\nkey enter\nwait 400\n";
    keys += "key down\nwait 40\n";
    return keys;
  }

  Way way_;
  std::uint32_t seed_;
  std::deque<platform::ScriptAction> queue_;
  std::uint64_t restUntil_ = 0;
  std::uint32_t pick_ = 19;
  bool cursorShown_ = false;
  int cursorColumn_ = 1, cursorRow_ = 1;
};

class PlayWaysTest : public ReplayTest {
 protected:
  struct Game {
    std::vector<Step> Steps;
    std::string Table;
  };

  Game Play(Way way) {
    // Every run starts from the same default table.
    std::filesystem::remove("vortel.res");
    platform::ResetServices();
    if (way == Way::Keyboard) platform::SetPlayMode(PlayMode::Keyboard, true);
    if (way == Way::Clicks) platform::SetPlayMode(PlayMode::ClickToMove, true);
    User user(way, 4242);
    platform::InstallBackend(&user);
    char program[] = "vortel";
    char* argv[] = {program, nullptr};
    try {
      VortelMain(1, argv);
      ADD_FAILURE() << "the game ended by itself";
    } catch (const platform::InputEnded&) {
    }
    platform::NoSound();
    if (platform::GraphicsOpen()) platform::CloseGraph();
    platform::InstallBackend(nullptr);
    EXPECT_EQ(platform::HeapUsed(), 0u);
    EXPECT_TRUE(user.Ended) << WayName(way) << ": the game never ended";
    std::ifstream in("vortel.res", std::ios::binary);
    return {user.Steps, std::string(std::istreambuf_iterator<char>(in), {})};
  }
};

TEST_F(PlayWaysTest, EveryWayPlaysTheSameGame) {
  const Game drag = Play(Way::Drag);
  ASSERT_GT(drag.Steps.size(), 15u);
  // A move that makes a line scores its balls and drops none.
  int lines = 0;
  for (std::size_t i = 1; i < drag.Steps.size(); ++i)
    lines += drag.Steps[i].Score > drag.Steps[i - 1].Score + 3;
  EXPECT_GT(lines, 0) << "no line was made";

  for (const Way way : {Way::Keyboard, Way::Clicks}) {
    SCOPED_TRACE(WayName(way));
    const Game other = Play(way);
    for (std::size_t i = 0; i < drag.Steps.size() && i < other.Steps.size(); ++i)
      ASSERT_EQ(other.Steps[i], drag.Steps[i]) << "after move " << i;
    ASSERT_EQ(other.Steps.size(), drag.Steps.size());
    EXPECT_EQ(other.Table, drag.Table);
  }
}

}  // namespace
