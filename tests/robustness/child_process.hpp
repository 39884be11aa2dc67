#pragma once
// Runs one of the programs as a child process, the way a user or a script
// would: in a directory of its own, with standard input fed from a pipe that
// is closed after the given text (or closed from the start), standard output
// caught in a file (or through a pipe) and standard error through a pipe, an
// optional limit on the size of the files it writes, and a time limit after
// which it is killed as hung.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace korvan::robustness {

// A fresh temporary directory, removed with everything in it.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "korvan-robustness-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary directory");
    path_ = pattern;
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

inline std::string readText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The last bytes of a file (all of it when it is shorter).
inline std::string readTail(const std::filesystem::path& path, std::size_t bytes) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  const std::streamoff size = in.tellg();
  if (size < 0) return {};
  const auto length = static_cast<std::size_t>(size);
  const std::size_t kept = bytes < length ? bytes : length;
  in.seekg(static_cast<std::streamoff>(length - kept));
  std::string text(kept, '\0');
  in.read(text.data(), static_cast<std::streamsize>(kept));
  return text;
}

struct ChildRun {
  std::string program;
  std::vector<std::string> arguments;
  std::filesystem::path directory;  // the child's working directory
  // What the keyboard holds before it is closed; nullopt: standard input is
  // closed from the start.
  std::optional<std::string> keyboard = std::string();
  // The keyboard stays open after its text, until the child has ended.
  bool keyboardStaysOpen = false;
  bool keepScreen = true;  // false: standard output to /dev/null
  // Standard output through a pipe instead of a file, so that no limit on
  // the size of files touches it; the test can watch it and close it.
  bool screenThroughPipe = false;
  // Standard output or standard error (1, 2) closed from the start.
  std::vector<int> closedAtStart;
  std::size_t screenTail = std::string::npos;  // keep only the screen's last bytes
  std::optional<rlim_t> fileSizeLimit;         // bytes; SIGXFSZ ignored, so writes fail
  // false: SIGXFSZ keeps its default disposition (it ends the program), as
  // under a shell's ulimit -f; the program must ignore it itself.
  bool fileSizeSignalIgnored = true;
  std::vector<std::string> environment;  // NAME=value, over the test's own
  // The child may run on only this many of the cores the test may use.
  std::optional<int> cores;
  std::chrono::seconds timeLimit{20};
};

struct ChildResult {
  bool hung = false;
  int status = -1;          // the exit status; -1 when the child was killed by a signal
  int signal = 0;           // the signal that ended it
  std::string screen;       // standard output (empty when not kept)
  std::string errors;       // standard error
  long peakResidentKb = 0;  // the child's peak resident memory
};

// A child running: started by the constructor, watched and signalled by
// the test, ended by finish(). Every wait polls the child's state, and
// gives up at the run's time limit.
class ChildProcess {
 public:
  explicit ChildProcess(const ChildRun& run)
      : run_(run),
        screenFile_(run.directory / ".screen"),
        deadline_(std::chrono::steady_clock::now() + run.timeLimit) {
    // The test writes to pipes whose reader may have gone; the child gets
    // the default disposition back before exec.
    ::signal(SIGPIPE, SIG_IGN);
    if (run.keyboard && pipe(keyboard_) != 0) throw std::runtime_error("no pipe");
    // Standard error through a pipe, which no limit on file sizes touches.
    if (pipe(errors_) != 0) throw std::runtime_error("no pipe");
    if (run.screenThroughPipe && pipe(screen_) != 0) throw std::runtime_error("no pipe");
    start();
  }
  ~ChildProcess() {
    if (!ended_) finish();
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return child_; }

  // Reads the screen pipe until it holds the text; false when the child
  // ended or the time ran out first.
  bool waitForScreen(const std::string& text) {
    for (;;) {
      drainOutput();
      if (result_.screen.find(text) != std::string::npos) return true;
      if (exited() || timeUp()) return false;
      pause();
    }
  }

  // Without reading it, waits until the screen pipe is full: the child is
  // then held in, or just before, its next write to the screen.
  bool waitUntilScreenPipeIsFull() {
    const int capacity = fcntl(screen_[0], F_GETPIPE_SZ);
    for (;;) {
      int unread = 0;
      if (ioctl(screen_[0], FIONREAD, &unread) == 0 && unread >= capacity) return true;
      if (exited() || timeUp()) return false;
      pause();
    }
  }

  // Closes the test's end of the screen pipe: the child's next write to
  // the screen fails.
  void closeScreen() {
    drainOutput();
    close(screen_[0]);
    screen_[0] = -1;
  }

  void sendSignal(int signal) { kill(child_, signal); }

  // Waits until the child catches the signal (has a handler installed), or
  // no longer catches it (it was delivered and the default disposition is
  // back); false when the child ended or the time ran out first.
  bool waitUntilCaught(int signal) { return waitForHandler(signal, true); }
  bool waitUntilNotCaught(int signal) { return waitForHandler(signal, false); }

  // Waits until the child has used the given CPU time (it is then at work
  // on what takes it long); false when it ended or the time ran out first.
  bool waitForCpuTime(std::chrono::milliseconds used) {
    const long ticks = sysconf(_SC_CLK_TCK);
    for (;;) {
      std::ifstream stat("/proc/" + std::to_string(child_) + "/stat");
      std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
      // After the name in parentheses: state is field 3, utime 14, stime 15.
      const std::size_t after = text.rfind(')');
      if (after != std::string::npos) {
        std::istringstream fields(text.substr(after + 2));
        std::string field;
        long user = 0;
        long system = 0;
        for (int number = 3; number <= 15 && fields >> field; ++number) {
          if (number == 14) user = std::stol(field);
          if (number == 15) system = std::stol(field);
        }
        if ((user + system) * 1000 >= used.count() * ticks) return true;
      }
      if (exited() || timeUp()) return false;
      pause();
    }
  }

  // Waits until the child holds the file open; false when it ended or the
  // time ran out first.
  bool waitUntilOpen(const std::filesystem::path& file) {
    const std::filesystem::path wanted = std::filesystem::canonical(file);
    const std::filesystem::path descriptors = "/proc/" + std::to_string(child_) + "/fd";
    for (;;) {
      std::error_code error;
      for (const auto& entry : std::filesystem::directory_iterator(descriptors, error)) {
        std::error_code unreadable;
        if (std::filesystem::read_symlink(entry.path(), unreadable) == wanted) return true;
      }
      if (exited() || timeUp()) return false;
      pause();
    }
  }

  // More typed lines, for a keyboard that stays open.
  void type(const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
      const ssize_t count = write(keyboard_[1], text.data() + written, text.size() - written);
      if (count <= 0) break;  // the child has gone
      written += static_cast<std::size_t>(count);
    }
  }

  // Waits for the end (killing the child when the time is up) and gives
  // what it left.
  ChildResult finish() {
    while (!exited()) {
      drainOutput();
      if (timeUp()) {
        result_.hung = true;
        kill(child_, SIGKILL);
        wait4(child_, &status_, 0, &usage_);
        ended_ = true;
        break;
      }
      pause();
    }
    drainOutput();
    closeIfOpen(errors_[0]);
    closeIfOpen(screen_[0]);
    closeIfOpen(keyboard_[1]);
    if (WIFEXITED(status_)) result_.status = WEXITSTATUS(status_);
    if (WIFSIGNALED(status_)) result_.signal = WTERMSIG(status_);
    result_.peakResidentKb = usage_.ru_maxrss;
    if (run_.keepScreen && !run_.screenThroughPipe) {
      result_.screen = readTail(screenFile_, run_.screenTail);
    }
    std::filesystem::remove(screenFile_);
    return result_;
  }

 private:
  const ChildRun& run_;
  std::filesystem::path screenFile_;
  std::chrono::steady_clock::time_point deadline_;
  int keyboard_[2] = {-1, -1};
  int errors_[2] = {-1, -1};
  int screen_[2] = {-1, -1};
  pid_t child_ = -1;
  bool ended_ = false;
  int status_ = 0;
  rusage usage_{};
  ChildResult result_;

  static void closeIfOpen(int& descriptor) {
    if (descriptor >= 0) close(descriptor);
    descriptor = -1;
  }
  static void pause() { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }
  bool timeUp() const { return std::chrono::steady_clock::now() > deadline_; }

  bool waitForHandler(int signal, bool caught) {
    const std::string path = "/proc/" + std::to_string(child_) + "/status";
    for (;;) {
      std::ifstream status(path);
      for (std::string line; std::getline(status, line);) {
        if (!line.starts_with("SigCgt:")) continue;
        const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
        if (((mask >> (signal - 1)) & 1U) == (caught ? 1U : 0U)) return true;
      }
      if (exited() || timeUp()) return false;
      pause();
    }
  }

  bool exited() {
    if (ended_) return true;
    const pid_t ended = wait4(child_, &status_, WNOHANG, &usage_);
    if (ended < 0 && errno != EINTR) throw std::runtime_error("wait4 failed");
    ended_ = ended == child_;
    return ended_;
  }

  void drainOutput() {
    const auto drain = [](int from, std::string& into) {
      if (from < 0) return;
      char buffer[4096];
      for (ssize_t count; (count = read(from, buffer, sizeof buffer)) > 0;) {
        into.append(buffer, static_cast<std::size_t>(count));
      }
    };
    drain(errors_[0], result_.errors);
    drain(screen_[0], result_.screen);
  }

  void start() {
    std::vector<std::string> words{run_.program};
    words.insert(words.end(), run_.arguments.begin(), run_.arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment;
    const auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    for (char** entry = environ; *entry != nullptr; ++entry) {
      const std::string inherited(*entry);
      bool replaced = false;
      for (const std::string& given : run_.environment) {
        replaced = replaced || nameOf(given) == nameOf(inherited);
      }
      if (!replaced) environment.push_back(inherited);
    }
    environment.insert(environment.end(), run_.environment.begin(), run_.environment.end());
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);

    child_ = fork();
    if (child_ < 0) throw std::runtime_error("no fork");
    if (child_ == 0) {
      // Only async-signal-safe calls from here to exec.
      if (run_.keyboard) {
        dup2(keyboard_[0], STDIN_FILENO);
        close(keyboard_[0]);
        close(keyboard_[1]);
      } else {
        close(STDIN_FILENO);
      }
      const int out = run_.screenThroughPipe ? screen_[1]
                      : run_.keepScreen
                          ? open(screenFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600)
                          : open("/dev/null", O_WRONLY);
      if (out < 0 || chdir(run_.directory.c_str()) != 0) _exit(126);
      dup2(out, STDOUT_FILENO);
      dup2(errors_[1], STDERR_FILENO);
      close(out);
      if (run_.screenThroughPipe) close(screen_[0]);
      close(errors_[0]);
      close(errors_[1]);
      for (const int descriptor : run_.closedAtStart) close(descriptor);
      ::signal(SIGPIPE, SIG_DFL);
      if (run_.cores) {
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) _exit(126);
        int kept = 0;
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
          if (!CPU_ISSET(cpu, &allowed)) continue;
          if (kept < *run_.cores) {
            ++kept;
          } else {
            CPU_CLR(cpu, &allowed);
          }
        }
        if (sched_setaffinity(0, sizeof allowed, &allowed) != 0) _exit(126);
      }
      if (run_.fileSizeLimit) {
        // An ignored signal stays ignored across exec.
        ::signal(SIGXFSZ, run_.fileSizeSignalIgnored ? SIG_IGN : SIG_DFL);
        const rlimit limit{*run_.fileSizeLimit, *run_.fileSizeLimit};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
      }
      execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }

    closeIfOpen(errors_[1]);
    fcntl(errors_[0], F_SETFL, O_NONBLOCK);
    if (run_.screenThroughPipe) {
      closeIfOpen(screen_[1]);
      fcntl(screen_[0], F_SETFL, O_NONBLOCK);
    }
    if (run_.keyboard) {
      closeIfOpen(keyboard_[0]);
      // The answers are short; the pipe holds them all before the child
      // reads. What a child that has gone did not read is of no matter.
      type(*run_.keyboard);
      if (!run_.keyboardStaysOpen) closeIfOpen(keyboard_[1]);
    }
  }
};

inline ChildResult runChild(const ChildRun& run) {
  return ChildProcess(run).finish();
}

// korvan run in the directory with the given arguments, its standard
// input closed from the start.
inline ChildResult runKorvan(const ScratchDirectory& directory,
                             const std::vector<std::string>& arguments) {
  ChildRun run;
  run.program = KORVAN_BINARY;
  run.arguments = arguments;
  run.directory = directory.path();
  run.keyboard.reset();
  return runChild(run);
}

// The answers typed, each ended by Enter.
inline std::string typed(const std::vector<std::string>& answers, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count && i < answers.size(); ++i) text += answers[i] + "\n";
  return text;
}

}  // namespace korvan::robustness
