// The game's application object: its constructor starts graphics, plays the intro, sets
// up the game state and the score table and builds the main screen; its event handler
// turns the commands left in the event into the game.
#pragma once

#include <string>

#include "game/keyboard_play.h"
#include "toolkit/application.h"

class GameApplication : public Application {
 public:
  // `driverPath`: the directory of the surface's font files, empty for the current one.
  explicit GameApplication(const std::string& driverPath);

  void HandleEvent(Event& event) override;

 private:
  void DropTurn(Event& event);
  void AskQuit(Event& event);
  void GameOver(Event& event);
  void AskNewGame(Event& event);
  // What the player turned on or off since the last turn shows now.
  void FollowPlayModes();

  KeyboardPlay keyboard_;
  bool marksShown_ = false;  // the balls on the screen carry their marks
  Event left_;               // the event as this handler left it last turn
};
