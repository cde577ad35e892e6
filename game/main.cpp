// The player's program: the game in a window.
#include <string_view>

#include "game/vortel_main.h"
#include "platform/sdl/sdl_backend.h"

int main(int argc, char** argv) {
  // Help and version need no window.
  const std::string_view option = argc > 1 ? argv[1] : "";
  if (option == "--help" || option == "--version") return VortelMain(argc, argv);
  return platform::RunInWindow([&] { return VortelMain(argc, argv); });
}
