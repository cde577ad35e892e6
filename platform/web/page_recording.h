// The page's "Download recording" link: the session's recording is a file in the page's
// memory (gone with the page), and the link hands it to the player as it is at the click,
// during play and on the end view.
#pragma once

#include <string>

namespace platform {

// Shows the link; it downloads `fileName` (a path in the page's file system).
void OfferRecording(const std::string& fileName);
// The recording reached its limit (its size, or a day of play) and stops there: the link
// says so.
void RecordingCut();

}  // namespace platform
