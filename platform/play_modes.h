// The player's ways of playing that change what the program does with its input or how it
// draws: colour marks in the balls, play by keyboard, click to move. All are off unless
// the player turns them on; each change is told to the input's listeners, so that a
// recording holds what was in force and when it changed.
#pragma once

#include <optional>
#include <string_view>

namespace platform {

enum class PlayMode { Marks, Keyboard, ClickToMove };

inline constexpr PlayMode AllPlayModes[] = {PlayMode::Marks, PlayMode::Keyboard,
                                            PlayMode::ClickToMove};

bool PlayModeOn(PlayMode mode);
// A change (and only a change) is told to every input listener.
void SetPlayMode(PlayMode mode, bool on);
// Every mode off, told to no one: for a fresh run.
void ResetPlayModes();

// "marks", "keyboard", "click-to-move": the mode's word in scripts, settings and flags.
std::string_view PlayModeName(PlayMode mode);
std::optional<PlayMode> PlayModeNamed(std::string_view name);

}  // namespace platform
