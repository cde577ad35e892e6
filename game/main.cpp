// The player's program: the game in a window.
#include <string_view>
#include <vector>

#include "game/vortel_main.h"
#include "platform/sdl/sdl_backend.h"

int main(int argc, char** argv) {
  // Help and version need no window.
  const std::string_view option = argc > 1 ? argv[1] : "";
  if (option == "--help" || option == "--version") return VortelMain(argc, argv);
  // --verbose is the window's; the game sees the other arguments.
  bool verbose = false;
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (i > 0 && std::string_view(argv[i]) == "--verbose")
      verbose = true;
    else
      args.push_back(argv[i]);
  }
  args.push_back(nullptr);
  const int count = static_cast<int>(args.size()) - 1;
  return platform::RunInWindow([&] { return VortelMain(count, args.data()); }, verbose);
}
