// The page's "Download recording" link, told from the program.
#include "platform/web/page_recording.h"

#include <emscripten.h>

namespace platform {

namespace {

// clang-format off
EM_JS(void, vortel_page_offer_recording, (const char* fileName), {
  Module.vortelPage.offerRecording(UTF8ToString(fileName));
});

EM_JS(void, vortel_page_recording_cut, (), {
  Module.vortelPage.recordingCut();
});
// clang-format on

}  // namespace

void OfferRecording(const std::string& fileName) {
  vortel_page_offer_recording(fileName.c_str());
}

void RecordingCut() {
  vortel_page_recording_cut();
}

}  // namespace platform
