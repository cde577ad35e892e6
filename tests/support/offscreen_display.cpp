// SDL's offscreen display and dummy sound device for the window tests, set before SDL starts.
#include "support/offscreen_display.h"

#include <stdlib.h>

namespace testsupport {

void UseOffscreenDisplay() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("SDL_RENDER_DRIVER", "software", 1);
  // Without a GPU library behind the window surface (they leak at exit).
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
}

}  // namespace testsupport
