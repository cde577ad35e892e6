// A short note on what the program is waiting for (a score table that another instance
// holds, say), for a window to show in its title; empty while there is none. Whoever
// shows it listens for changes; without a listener the note is kept and nothing is shown.
#pragma once

#include <functional>
#include <string>

namespace platform {

void SetStatusNote(const std::string& note);  // "" takes the note away
const std::string& StatusNote();

// Hears every change of the note; an empty function stops the listening.
using StatusNoteListener = std::function<void(const std::string& note)>;
void ListenToStatusNote(StatusNoteListener listener);

}  // namespace platform
