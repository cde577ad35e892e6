// Keeps the sound library's own complaints (ALSA's "cannot find card", one per probe)
// off stderr: a machine without a sound card just plays silently.
#pragma once

namespace platform {

// Before SDL's audio starts; harmless where ALSA is not there at all.
void SilenceSoundLibraryMessages();

}  // namespace platform
