// Start-up of the game and its controller: each turn it acts on the code the previous
// turn left in the event, then hands the event to the views.
#include "game/app.h"

#include "game/ball_drag.h"
#include "game/board.h"
#include "game/click_to_move.h"
#include "game/commands.h"
#include "game/dialogs.h"
#include "game/draw.h"
#include "game/intro.h"
#include "game/main_screen.h"
#include "game/scores.h"
#include "game/session_progress.h"
#include "game/state.h"
#include "platform/clock.h"
#include "platform/play_modes.h"
#include "platform/random.h"
#include "toolkit/hint.h"
#include "toolkit/services.h"

namespace {

constexpr std::uint8_t EscapeKey = 27;

}  // namespace

GameApplication::GameApplication(const std::string& driverPath) {
  DriverPath = driverPath;
  InitGraphics();
  HintFont = 1;
  HintCharSize = 1;
  HintFileName = "vortel.hlp";
  HintFillColor = 14;
  // The mouse is reset only when Run starts: until then no pointer shows.
  HideMouse();
  PlayIntro();
  ShowMouse();
  platform::Randomize();
  ResetGameState();
  StartSession();
  CreateScoreFile();
  ReadScoreTable();
  BuildMainScreen(*this);
  marksShown_ = platform::PlayModeOn(platform::PlayMode::Marks);
}

void GameApplication::HandleEvent(Event& event) {
  // The first turn drops the first three balls.
  if (FirstTurnPending) {
    event.What = EvDropBalls;
    FirstTurnPending = false;
  }
  FollowPlayModes();
  if (platform::PlayModeOn(platform::PlayMode::Keyboard) &&
      keyboard_.HandleKey(event, left_, *this)) {
    // A move or a press by keyboard: its drop or its command comes next turn, as a
    // mouse's would.
  } else if (IsCellCommand(event.What)) {
    if (platform::PlayModeOn(platform::PlayMode::ClickToMove)) {
      MoveBallByClicks(event);
    } else {
      DragBall(event);
    }
  } else {
    switch (event.What) {
      case EvDropBalls:
        DropTurn(event);
        break;
      case EvToggleSound:
        SoundOn = !SoundOn;
        event.What = EvNothing;
        break;
      case EvExit:
        // Handled as Esc on the next turn.
        event.What = EvKey;
        event.CharCode = EscapeKey;
        break;
      case EvKey:
        if (event.CharCode == EscapeKey) AskQuit(event);
        break;
      case EvAbout:
        RunAboutDialog(*this);
        ClearEvent(event);
        break;
      case EvScoreTable:
        RunScoreTable(*this);
        ClearEvent(event);
        break;
      case EvGameOver:
        GameOver(event);
        break;
      case EvNewGame:
        AskNewGame(event);
        break;
      default:
        break;
    }
  }
  left_ = event;
  Application::HandleEvent(event);
}

void GameApplication::FollowPlayModes() {
  if (!platform::PlayModeOn(platform::PlayMode::Keyboard)) keyboard_.Hide();
  const bool marks = platform::PlayModeOn(platform::PlayMode::Marks);
  if (marks == marksShown_) return;
  marksShown_ = marks;
  for (int row = 1; row <= BoardCells; ++row)
    for (int column = 1; column <= BoardCells; ++column)
      if (Board[column][row] != EmptyCell) DrawCell(column, row, Board[column][row]);
  if (LegendColour != 0) DrawColourLegend(LegendColour);
}

// One ball of the three-ball drop per turn; a line left by the move ends the drop first.
void GameApplication::DropTurn(Event& event) {
  if (RemoveAllLines()) {
    event.What = EvNothing;
    DropCounter = 1;
    TurnCompleted();
    return;
  }
  int column, row, colour;
  do {
    column = platform::Random(8) + 1;
    row = platform::Random(8) + 1;
    colour = platform::Random(16);
  } while (colour < 8 || (Board[column][row] != EmptyCell && !BoardFull));
  AddToScore(1);
  DrawScoreLine();
  Board[column][row] = static_cast<std::int16_t>(colour);
  DrawCell(column, row, colour);
  if (SoundOn) Beep(static_cast<unsigned>(ClickFrequency), static_cast<unsigned>(ClickDuration));
  platform::Delay(static_cast<unsigned>(StepDelay));
  if (DropCounter == 3) {
    event.What = EvNothing;
    DropCounter = 1;
  } else {
    ++DropCounter;
  }
  RemoveAllLines();
  TestBoardFull();
  if (BoardFull) event.What = EvGameOver;
  if (event.What != EvDropBalls) TurnCompleted();
}

void GameApplication::AskQuit(Event& event) {
  if (RunQuitDialog(*this) == DialogOk) {
    event.What = EvQuit;
  } else {
    ClearEvent(event);
  }
}

// Below the table's lowest score nothing happens: the full board waits, re-tested every
// turn, until the player starts a new game or quits.
void GameApplication::GameOver(Event& event) {
  if (Score <= LowestScore) {
    GameEnded({std::nullopt, Score});
    return;
  }
  RunNameEntry(*this, NameEntryKind::AfterGameOver);
  GameEnded({PlayerName, Score});
  event.What = EvNewGame;
  Score = 0;
}

void GameApplication::AskNewGame(Event& event) {
  const int answer = RunNewGameDialog(*this);
  ClearEvent(event);
  if (answer != DialogOk) return;
  if (Score >= LeaderScore) {
    RunNameEntry(*this, NameEntryKind::OnNewGame);
    GameEnded({PlayerName, Score});
    Score = 0;
  }
  GameEnded({std::nullopt, Score});
  GameStarted();
  for (int column = 1; column <= BoardCells; ++column) {
    for (int row = 1; row <= BoardCells; ++row) Board[column][row] = EmptyCell;
  }
  HideMouse();
  Score = 0;
  Draw();
  ShowMouse();
  event.What = EvDropBalls;
}
