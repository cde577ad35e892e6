// The player's program in a browser page: the game on the page back-end, which finds the
// data files and the score table in the page's own directory.
#include "game/vortel_main.h"
#include "platform/web/page_backend.h"

int main() {
  char program[] = "vortel";
  char* arguments[] = {program, nullptr};
  return platform::RunInPage([&] { return VortelMain(1, arguments); });
}
