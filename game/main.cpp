// The player's program: the game in a window.
#include "game/vortel_main.h"
#include "platform/sdl/sdl_backend.h"

int main(int argc, char** argv) {
  // Help, version, usage errors and a score table that cannot be kept need no window.
  return VortelMain(argc, argv, platform::RunInWindow);
}
