// Stop signals: the handler only notes the signal; the program acts on it where it waits.
#include "platform/sdl/stop_signals.h"

#include <csignal>
#include <iterator>

namespace platform {

namespace {

constexpr int Handled[] = {SIGINT, SIGTERM, SIGHUP};

volatile std::sig_atomic_t pendingSignal = 0;
struct sigaction previous[std::size(Handled)];

extern "C" void OnStopSignal(int sig) {
  if (pendingSignal == 0) pendingSignal = sig;
}

}  // namespace

StopSignals::StopSignals() {
  pendingSignal = 0;
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  // A second signal of a kind is not waited for: it ends the process the usual way.
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < std::size(Handled); ++i) sigaction(Handled[i], &action, &previous[i]);
}

StopSignals::~StopSignals() {
  for (std::size_t i = 0; i < std::size(Handled); ++i) sigaction(Handled[i], &previous[i], nullptr);
  pendingSignal = 0;
}

int PendingStopSignal() {
  return pendingSignal;
}

}  // namespace platform
