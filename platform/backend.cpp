// The active back-end: the null one until a program installs its own.
#include "platform/backend.h"

#include "platform/null_backend.h"

namespace platform {

namespace {

Backend* active = nullptr;

}  // namespace

void InstallBackend(Backend* backend) {
  active = backend;
}

Backend& ActiveBackend() {
  static NullBackend none;
  return active != nullptr ? *active : none;
}

}  // namespace platform
