/*
 * Settles the two names, from the arguments or from the keyboard, and turns them into open files
 * held in one SelectedFiles. openInput and createReport do the opening, fill that struct and
 * answer with an error code, empty on success. selectFiles runs them through tryOpen and
 * askUntilOpen, which show a failure and ask again; openNamedFiles gives each name one attempt.
 * Both open the input before they create the report, so that a run without usable input leaves no
 * new report file behind.
 */
#include "analysis/program/select_files.hpp"

#include <system_error>

#include "analysis/program/banner.hpp"
#include "common/visible_text.hpp"

namespace korvan {

namespace {

// A prompt or message: a blank, the text, and the record left open.
void writePrompt(Console& screen, std::string_view text) {
  static const notation::Layout prompt("1X A \\");
  screen.write(prompt, {text});
}

constexpr std::string_view inputPrompt = "ENTER INPUT DATA FILENAME = ";
constexpr std::string_view outputPrompt = "ENTER OUTPUT DATA FILENAME = ";
constexpr std::string_view inputFailure = "INPUT FILE DOES NOT EXIST!!!  TRY AGAIN!";
constexpr std::string_view outputFailure = "OUTPUT FILE ALREADY EXISTS!!!  TRY AGAIN!";

// Why no file can have the name, or nothing: an empty name, or one holding a
// byte the system cannot pass.
std::error_code unusable(const std::string& name) {
  if (name.empty()) return std::make_error_code(std::errc::no_such_file_or_directory);
  // The file is opened through c_str(), which ends at the first zero byte: without this test
  // "a\0b" would create a file named "a".
  if (name.find('\0') != std::string::npos)
    return std::make_error_code(std::errc::invalid_argument);
  return {};
}

// The name is stored only once the file is open, so inputName and input belong together. A failed
// attempt leaves input null, and the same struct can serve the next one.
std::error_code openInput(const std::string& name, SelectedFiles& files,
                          const Interrupts& interrupts) {
  if (const std::error_code error = unusable(name)) return error;
  std::error_code error;
  files.input = InputFile::open(name, interrupts, error);
  if (files.input == nullptr) return error;
  files.inputName = name;
  return {};
}

// Callers judge by the returned code alone, so a null file must come with a nonzero code;
// OutputFile::create falls back on EIO when errno is 0.
std::error_code createReport(const std::string& name, SelectedFiles& files) {
  if (const std::error_code error = unusable(name)) return error;
  std::error_code error;
  files.report = OutputFile::create(name, error);
  if (files.report == nullptr) return error;
  files.outputName = name;
  return {};
}

// The line on standard error that gives the system's reason for a failed
// open; it comes before the screen's message, which the next prompt follows.
void reportOpenFailure(Console& screen, std::ostream& errors, std::string_view what,
                       const std::string& name, const std::error_code& reason) {
  // Pushes out the pending screen text first, so that the two streams keep their order when they
  // share a terminal.
  screen.flush();
  errors << "korvan: cannot " << what << " \"" << visibleText(name) << "\": " << reason.message()
         << '\n';
  errors.flush();
}

// The wording that differs between the two files; tryOpen and askUntilOpen serve both by taking
// one of these.
struct FileKind {
  std::string_view prompt;
  std::string_view failure;
  std::string_view what;  // in the line on standard error
};
constexpr FileKind inputKind{inputPrompt, inputFailure, "open the problem data file"};
constexpr FileKind reportKind{outputPrompt, outputFailure, "create the report file"};

// failed leads to another prompt, interrupted ends the selection.
enum class Attempt { open, failed, interrupted };

// One attempt; when it fails, both messages.
template <typename Open>
Attempt tryOpen(Console& screen, std::ostream& errors, const FileKind& kind,
                const std::string& name, Open open) {
  const std::error_code error = open(name);
  if (!error) return Attempt::open;
  // An interrupt ended the wait for a FIFO's writer: no message, no prompt.
  if (error == std::errc::interrupted) return Attempt::interrupted;
  reportOpenFailure(screen, errors, kind.what, name, error);
  writePrompt(screen, kind.failure);
  return Attempt::failed;
}

// Asks until the open succeeds; false when the keyboard input ends or an
// interrupt comes first.
template <typename Open>
bool askUntilOpen(Console& screen, std::ostream& errors, const FileKind& kind, Open open) {
  for (;;) {
    writePrompt(screen, kind.prompt);
    const std::optional<std::string> typed = screen.nextLine();
    if (!typed) return false;
    // An empty or blank line counts as a failed attempt: unusable refuses the name and the loop
    // prompts again.
    switch (tryOpen(screen, errors, kind, fileNameFrom(*typed), open)) {
      case Attempt::open:
        return true;
      case Attempt::interrupted:
        return false;
      case Attempt::failed:
        break;
    }
  }
}

}  // namespace

std::string fileNameFrom(std::string_view given) {
  // For "a.dat  " last is 4, and the first 5 characters are kept. Only blanks are cut, not tabs.
  const std::size_t last = given.find_last_not_of(' ');
  return std::string(last == std::string_view::npos ? std::string_view{}
                                                    : given.substr(0, last + 1));
}

std::optional<SelectedFiles> openNamedFiles(const std::vector<std::string>& names, Console& screen,
                                            std::ostream& errors, const Interrupts& interrupts) {
  SelectedFiles files;
  // at() throws std::out_of_range when there are fewer than two names; further ones are ignored.
  const std::string inputName = fileNameFrom(names.at(0));
  const std::string reportName = fileNameFrom(names.at(1));
  if (const std::error_code error = openInput(inputName, files, interrupts)) {
    if (error == std::errc::interrupted) return std::nullopt;
    reportOpenFailure(screen, errors, inputKind.what, inputName, error);
    return std::nullopt;
  }
  if (const std::error_code error = createReport(reportName, files)) {
    reportOpenFailure(screen, errors, reportKind.what, reportName, error);
    return std::nullopt;
  }
  // The banner waits until both files are open, since a failure must leave the screen empty.
  showBanner(screen);
  return files;
}

std::optional<SelectedFiles> selectFiles(const std::vector<std::string>& names, Console& screen,
                                         std::ostream& errors) {
  const NoInterrupts none;
  return selectFiles(names, screen, errors, none);
}

std::optional<SelectedFiles> selectFiles(const std::vector<std::string>& names, Console& screen,
                                         std::ostream& errors, const Interrupts& interrupts) {
  showBanner(screen);
  SelectedFiles files;
  const auto input = [&files, &interrupts](const std::string& name) {
    return openInput(name, files, interrupts);
  };
  const auto report = [&files](const std::string& name) { return createReport(name, files); };
  bool inputOpen = false;
  bool reportOpen = false;
  if (names.size() == 2) {
    const Attempt first = tryOpen(screen, errors, inputKind, fileNameFrom(names[0]), input);
    if (first == Attempt::interrupted) return std::nullopt;
    inputOpen = first == Attempt::open;
    // The second name is tried only after the first has opened. If the first fails, the second is
    // dropped and both names are asked for.
    if (inputOpen) {
      reportOpen =
          tryOpen(screen, errors, reportKind, fileNameFrom(names[1]), report) == Attempt::open;
    }
  }
  if (!inputOpen && !askUntilOpen(screen, errors, inputKind, input)) {
    return std::nullopt;
  }
  if (!reportOpen && !askUntilOpen(screen, errors, reportKind, report)) {
    return std::nullopt;
  }
  return files;
}

}  // namespace korvan
