// The status note and its one listener.
#include "platform/status_note.h"

#include <utility>

namespace platform {

namespace {

std::string note;
StatusNoteListener listener;

}  // namespace

void SetStatusNote(const std::string& text) {
  if (text == note) return;
  note = text;
  if (listener) listener(note);
}

const std::string& StatusNote() {
  return note;
}

void ListenToStatusNote(StatusNoteListener newListener) {
  listener = std::move(newListener);
}

}  // namespace platform
