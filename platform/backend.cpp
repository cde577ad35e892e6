// The active back-end: the headless one without a script until another is installed.
#include "platform/backend.h"

#include "platform/headless/headless_backend.h"

namespace platform {

namespace {

HeadlessBackend& DefaultBackend() {
  static HeadlessBackend backend;
  return backend;
}

Backend* active = nullptr;

}  // namespace

void InstallBackend(Backend* backend) {
  active = backend;
}

Backend& ActiveBackend() {
  return active != nullptr ? *active : DefaultBackend();
}

}  // namespace platform
