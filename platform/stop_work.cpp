// The one pending piece of stop work.
#include "platform/stop_work.h"

#include <cstdio>
#include <utility>

#include "platform/runtime_error.h"

namespace platform {

namespace {

std::function<void()> pending;

}  // namespace

ScopedStopWork::ScopedStopWork(std::function<void()> work) {
  pending = std::move(work);
}

ScopedStopWork::~ScopedStopWork() {
  pending = nullptr;
}

void RunStopWork() {
  // Taken out of the slot before it runs, so work that leads back here finds nothing pending; a
  // moved-from std::function has no specified content, hence the explicit nullptr below.
  std::function<void()> work = std::move(pending);
  pending = nullptr;
  if (!work) return;
  try {
    work();
  } catch (const RuntimeFailure& failure) {
    std::fprintf(stderr, "%s\n", failure.what());
  } catch (...) {
  }
}

}  // namespace platform
