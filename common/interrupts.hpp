#pragma once
// SIGINT, SIGTERM and SIGHUP (a closed terminal, taken as SIGTERM is). A
// program that catches them completes its files, says what was not done
// and ends with the status a shell gives a program ended by the signal
// (130, 143, 129).
//
// The handler stores the signal's number and does nothing else; the
// program looks at it where it can stop cleanly (between problems, when it
// waits for the keyboard or the problem data file, and a few times a
// second while a problem is worked out).

namespace korvan {

class Interrupts {
 public:
  virtual ~Interrupts() = default;

  // The number of the first signal caught, or 0.
  virtual int caught() const = 0;

  // Puts back the default disposition of the signals: once the program
  // acts on an interrupt, any further one ends it at once.
  virtual void stopCatching() = 0;

  // True when an interrupt may end the process without the work in hand
  // finishing (the program's own signals); false for a run inside a test
  // process, whose work always ends.
  virtual bool endsTheProcess() const { return false; }
};

// The signals of this process. Each is caught once: its default
// disposition is back as soon as it is delivered, so a second signal of
// the same kind ends the program at once. A signal that the program was
// started with ignored stays ignored.
class ProcessInterrupts final : public Interrupts {
 public:
  ProcessInterrupts();
  int caught() const override;
  void stopCatching() override;
  bool endsTheProcess() const override { return true; }

 private:
  bool interruptCaught_ = false;  // SIGINT was not ignored at start
  bool terminationCaught_ = false;
  bool hangUpCaught_ = false;
};

// For a run inside a test process: nothing is caught, nothing installed.
class NoInterrupts final : public Interrupts {
 public:
  int caught() const override { return 0; }
  void stopCatching() override {}
};

// 128 and the signal's number, as a shell reports a program it ended.
int interruptedStatus(int signal);

// "SIGINT", "SIGTERM", "SIGHUP", else "a signal".
const char* interruptName(int signal);

}  // namespace korvan
