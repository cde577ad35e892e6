// The active back-end: the null one until a program installs its own.
#include "platform/backend.h"

#include <chrono>
#include <thread>

#include "platform/null_backend.h"

namespace platform {

namespace {

Backend* active = nullptr;

}  // namespace

void Backend::WaitOutside(std::int64_t us) {
  std::this_thread::sleep_for(std::chrono::microseconds(us));
}

void InstallBackend(Backend* backend) {
  active = backend;
}

Backend& ActiveBackend() {
  static NullBackend none;
  return active != nullptr ? *active : none;
}

}  // namespace platform
