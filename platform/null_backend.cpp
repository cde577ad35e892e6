// The back-end without a screen, input or sound.
#include "platform/null_backend.h"

#include "platform/runtime_error.h"

namespace platform {

void NullBackend::WaitForInput() {
  throw InputEnded();
}

}  // namespace platform
