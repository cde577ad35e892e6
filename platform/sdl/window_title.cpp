// The window's title with the status note.
#include "platform/sdl/window_title.h"

#include <SDL.h>

#include <string>

#include "platform/status_note.h"

namespace platform {

namespace {

constexpr const char* PlainTitle = "VORTEL";

void ShowNote(SDL_Window* window, const std::string& note) {
  SDL_SetWindowTitle(window, note.empty() ? PlainTitle : (PlainTitle + (" - " + note)).c_str());
}

}  // namespace

WindowTitle::WindowTitle(SDL_Window* window) : window_(window) {
  ShowNote(window_, StatusNote());
  ListenToStatusNote([this](const std::string& note) { ShowNote(window_, note); });
}

WindowTitle::~WindowTitle() {
  ListenToStatusNote(nullptr);
}

}  // namespace platform
