// ALSA prints through an error handler that is one global of its library; SDL loads the
// library by its name at run time, so the same loaded copy gets a silent handler here.
#include "platform/sdl/sound_library_messages.h"

#include <dlfcn.h>

namespace platform {

namespace {

extern "C" void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void SilenceSoundLibraryMessages() {
  // Kept loaded for the whole process, so that the handler stays in place when SDL
  // unloads and loads the library again.
  static void* const alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (alsa == nullptr) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  const auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (set != nullptr) set(&IgnoreAlsaMessage);
}

}  // namespace platform
