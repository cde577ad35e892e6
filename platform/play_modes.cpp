// The play modes in force.
#include "platform/play_modes.h"

#include <iterator>

#include "platform/input_listener.h"

namespace platform {

namespace {

// Holds one on/off flag for each play mode, tells the listeners when SetPlayMode really flips one,
// and translates between modes and their words.
bool modes[std::size(AllPlayModes)] = {};

// In the order of the PlayMode values, since Index uses the value itself as the position.
constexpr std::string_view Names[] = {"marks", "keyboard", "click-to-move"};

std::size_t Index(PlayMode mode) {
  return static_cast<std::size_t>(mode);
}

}  // namespace

bool PlayModeOn(PlayMode mode) {
  return modes[Index(mode)];
}

void SetPlayMode(PlayMode mode, bool on) {
  if (modes[Index(mode)] == on) return;
  modes[Index(mode)] = on;
  TellPlayModeChanged(mode, on);
}

void ResetPlayModes() {
  for (bool& mode : modes) mode = false;
}

std::string_view PlayModeName(PlayMode mode) {
  return Names[Index(mode)];
}

// The match is exact, including case.
std::optional<PlayMode> PlayModeNamed(std::string_view name) {
  for (const PlayMode mode : AllPlayModes)
    if (PlayModeName(mode) == name) return mode;
  return std::nullopt;
}

}  // namespace platform
