#pragma once
// Runs one of the programs as a child process, the way a user or a script
// would: in a directory of its own, with standard input fed from a pipe that
// is closed after the given text (or closed from the start), standard output
// caught in a file (or through a pipe) and standard error through a pipe, an
// optional limit on the size of the files it writes, and a time limit after
// which it is killed as hung.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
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
  bool keepScreen = true;  // false: standard output to /dev/null
  // Standard output through a pipe instead of a file, so that no limit on
  // the size of files touches it.
  bool screenThroughPipe = false;
  std::size_t screenTail = std::string::npos;  // keep only the screen's last bytes
  std::optional<rlim_t> fileSizeLimit;         // bytes; SIGXFSZ ignored, so writes fail
  std::vector<std::string> environment;        // NAME=value, over the test's own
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

inline ChildResult runChild(const ChildRun& run) {
  const std::filesystem::path screenFile = run.directory / ".screen";
  int keyboard[2] = {-1, -1};
  if (run.keyboard && pipe(keyboard) != 0) throw std::runtime_error("no pipe");
  // Standard error through a pipe, which no limit on file sizes touches.
  int errors[2] = {-1, -1};
  if (pipe(errors) != 0) throw std::runtime_error("no pipe");
  int screen[2] = {-1, -1};
  if (run.screenThroughPipe && pipe(screen) != 0) throw std::runtime_error("no pipe");

  std::vector<std::string> words{run.program};
  words.insert(words.end(), run.arguments.begin(), run.arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment;
  const auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string inherited(*entry);
    bool replaced = false;
    for (const std::string& given : run.environment) {
      replaced = replaced || nameOf(given) == nameOf(inherited);
    }
    if (!replaced) environment.push_back(inherited);
  }
  environment.insert(environment.end(), run.environment.begin(), run.environment.end());
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);

  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("no fork");
  if (child == 0) {
    // Only async-signal-safe calls from here to exec.
    if (run.keyboard) {
      dup2(keyboard[0], STDIN_FILENO);
      close(keyboard[0]);
      close(keyboard[1]);
    } else {
      close(STDIN_FILENO);
    }
    const int out = run.screenThroughPipe ? screen[1]
                    : run.keepScreen ? open(screenFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600)
                                     : open("/dev/null", O_WRONLY);
    if (out < 0 || chdir(run.directory.c_str()) != 0) _exit(126);
    dup2(out, STDOUT_FILENO);
    dup2(errors[1], STDERR_FILENO);
    close(out);
    if (run.screenThroughPipe) close(screen[0]);
    close(errors[0]);
    close(errors[1]);
    if (run.fileSizeLimit) {
      signal(SIGXFSZ, SIG_IGN);  // an ignored signal stays ignored across exec
      const rlimit limit{*run.fileSizeLimit, *run.fileSizeLimit};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
    }
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }

  ChildResult result;
  close(errors[1]);
  fcntl(errors[0], F_SETFL, O_NONBLOCK);
  if (run.screenThroughPipe) {
    close(screen[1]);
    fcntl(screen[0], F_SETFL, O_NONBLOCK);
  }
  const auto drain = [](int from, std::string& into) {
    char buffer[4096];
    for (ssize_t count; (count = read(from, buffer, sizeof buffer)) > 0;) {
      into.append(buffer, static_cast<std::size_t>(count));
    }
  };
  const auto drainOutput = [&] {
    drain(errors[0], result.errors);
    if (run.screenThroughPipe) drain(screen[0], result.screen);
  };
  if (run.keyboard) {
    close(keyboard[0]);
    // The answers are short; the pipe holds them all before the child reads.
    std::size_t written = 0;
    while (written < run.keyboard->size()) {
      const ssize_t count =
          write(keyboard[1], run.keyboard->data() + written, run.keyboard->size() - written);
      if (count <= 0) break;  // the child has gone; what it did not read is of no matter
      written += static_cast<std::size_t>(count);
    }
    close(keyboard[1]);
  }
  const auto deadline = std::chrono::steady_clock::now() + run.timeLimit;
  int status = 0;
  rusage usage{};
  for (;;) {
    const pid_t ended = wait4(child, &status, WNOHANG, &usage);
    drainOutput();
    if (ended == child) break;
    if (ended < 0 && errno != EINTR) throw std::runtime_error("wait4 failed");
    if (std::chrono::steady_clock::now() > deadline) {
      result.hung = true;
      kill(child, SIGKILL);
      wait4(child, &status, 0, &usage);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  drainOutput();
  close(errors[0]);
  if (run.screenThroughPipe) close(screen[0]);
  if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  result.peakResidentKb = usage.ru_maxrss;
  if (run.keepScreen && !run.screenThroughPipe)
    result.screen = readTail(screenFile, run.screenTail);
  std::filesystem::remove(screenFile);
  return result;
}

// The answers typed, each ended by Enter.
inline std::string typed(const std::vector<std::string>& answers, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count && i < answers.size(); ++i) text += answers[i] + "\n";
  return text;
}

}  // namespace korvan::robustness
