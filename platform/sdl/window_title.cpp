// The window's title with the status note or a notice.
#include "platform/sdl/window_title.h"

#include "platform/sdl/display_guard.h"
#include "platform/sdl/sdl_screen.h"
#include "platform/status_note.h"

namespace platform {

namespace {

constexpr const char* Name = "VORTEL";

}  // namespace

WindowTitle::WindowTitle(SdlScreen& screen) : screen_(screen) {
  Show();
  ListenToStatusNote([this](const std::string&) { Show(); });
}

WindowTitle::~WindowTitle() {
  ListenToStatusNote(nullptr);
}

void WindowTitle::Notice(const std::string& text) {
  notice_ = text;
  Show();
}

void WindowTitle::NoticeOver() {
  notice_.clear();
  Show();
}

void WindowTitle::Show() {
  if (DisplayLost()) return;  // nothing to ask a server that is gone
  const std::string& said = !StatusNote().empty() ? StatusNote() : notice_;
  screen_.SetTitle(said.empty() ? std::string(Name) : std::string(Name) + " - " + said);
}

}  // namespace platform
