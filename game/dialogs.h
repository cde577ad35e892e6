// The game's five modal dialogs: the quit and new-game questions, the About box, the
// high-score name entry and the score table. Each is built, executed on the application
// and destroyed, which puts back the screen it covered.
#pragma once

#include <string_view>

class Group;

// The About box's own lines (credit, tools, toolkit, notice).
inline constexpr std::string_view AboutCreditLine = "Logic game by VORTEL developers";
inline constexpr std::string_view AboutToolsLine = "Made with C++20, CMake and SDL2";
inline constexpr std::string_view AboutToolsCreditLine = "Thanks: SDL2 team, Hershey fonts";
inline constexpr std::string_view AboutToolkitLine = "Windows, buttons, hints: own toolkit";
inline constexpr std::string_view AboutToolkitCreditLine = "Toolkit by VORTEL developers";
inline constexpr std::string_view AboutNoticeLine = "Free software: see LICENSE and NOTICE";
inline constexpr std::string_view AboutStars = "*****************************************";

// Results of Execute: the close box (and Esc) is 1, the OK button 2, Cancel 3.
constexpr int DialogOk = 2;

int RunQuitDialog(Group& application);
int RunNewGameDialog(Group& application);
void RunAboutDialog(Group& application);

enum class NameEntryKind { AfterGameOver, OnNewGame };
// Asks for the player's name (starting from the last one typed), stores it in PlayerName
// however the dialog is closed, enters Score into the score file and redraws the info bar.
void RunNameEntry(Group& application, NameEntryKind kind);

// The ten records of the score file in file order; a missing or short file stops the
// program with the runtime error report.
void RunScoreTable(Group& application);
