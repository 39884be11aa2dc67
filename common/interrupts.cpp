#include "common/interrupts.hpp"

#include <csignal>

namespace korvan {

namespace {

// The number of the first interrupt caught, 0 before. This is the one piece
// of process-wide state of the system, and only the handler below sets it:
// everything else passes its data by argument and only reads this.
volatile std::sig_atomic_t caughtSignal = 0;

extern "C" void recordInterrupt(int signal) {
  if (caughtSignal == 0) caughtSignal = signal;
}

// Catches the signal unless it was ignored when the program started (a job
// started in the background keeps ignoring the terminal's interrupt).
bool catchUnlessIgnored(int signal) {
  struct sigaction previous {};
  if (sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) return false;
  struct sigaction action {};
  action.sa_handler = recordInterrupt;
  sigemptyset(&action.sa_mask);
  // SA_RESETHAND: the default disposition is back once the signal is
  // delivered. SA_RESTART: a read or write that the signal interrupts goes
  // on; the keyboard's wait is ended by its own means (KeyboardBuffer).
  action.sa_flags = SA_RESETHAND | SA_RESTART;
  return sigaction(signal, &action, nullptr) == 0;
}

}  // namespace

ProcessInterrupts::ProcessInterrupts()
    : interruptCaught_(catchUnlessIgnored(SIGINT)),
      terminationCaught_(catchUnlessIgnored(SIGTERM)),
      hangUpCaught_(catchUnlessIgnored(SIGHUP)) {}

int ProcessInterrupts::caught() const {
  return caughtSignal;
}

void ProcessInterrupts::stopCatching() {
  if (interruptCaught_) std::signal(SIGINT, SIG_DFL);
  if (terminationCaught_) std::signal(SIGTERM, SIG_DFL);
  if (hangUpCaught_) std::signal(SIGHUP, SIG_DFL);
}

int interruptedStatus(int signal) {
  return 128 + signal;
}

const char* interruptName(int signal) {
  switch (signal) {
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    case SIGHUP:
      return "SIGHUP";
    default:
      return "a signal";
  }
}

}  // namespace korvan
