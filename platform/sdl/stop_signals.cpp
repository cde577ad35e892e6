// Stop signals: the handler only notes the signal; the program acts on it where it waits.
#include "platform/sdl/stop_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <iterator>

namespace platform {

namespace {

constexpr int Handled[] = {SIGINT, SIGTERM, SIGHUP};

volatile std::sig_atomic_t pendingSignal = 0;
struct sigaction previous[std::size(Handled)];
// The self-pipe: the handler writes a byte, a sleep polls the other end.
int wakeRead = -1, wakeWrite = -1;

extern "C" void OnStopSignal(int sig) {
  if (pendingSignal == 0) pendingSignal = sig;
  if (wakeWrite >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(wakeWrite, &byte, 1);
  }
}

}  // namespace

StopSignals::StopSignals() {
  pendingSignal = 0;
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
    wakeRead = ends[0];
    wakeWrite = ends[1];
  }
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
  if (wakeRead >= 0) {
    ::close(wakeRead);
    ::close(wakeWrite);
  }
  wakeRead = wakeWrite = -1;
}

int PendingStopSignal() {
  return pendingSignal;
}

int StopSignalFd() {
  return wakeRead;
}

}  // namespace platform
