#include "analysis/program/select_files.hpp"

#include <cerrno>
#include <filesystem>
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
  if (name.find('\0') != std::string::npos)
    return std::make_error_code(std::errc::invalid_argument);
  return {};
}

std::error_code openInput(const std::string& name, SelectedFiles& files) {
  if (const std::error_code error = unusable(name)) return error;
  // A directory opens for reading on some systems but holds no lines.
  std::error_code ignored;
  if (std::filesystem::is_directory(name, ignored)) {
    return std::make_error_code(std::errc::is_a_directory);
  }
  errno = 0;
  files.input.open(name, std::ios::in | std::ios::binary);
  if (!files.input.is_open()) {
    const int reason = errno != 0 ? errno : EIO;
    files.input.clear();
    return std::error_code(reason, std::generic_category());
  }
  files.inputName = name;
  return {};
}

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
  screen.flush();
  errors << "korvan: cannot " << what << " \"" << visibleText(name) << "\": " << reason.message()
         << '\n';
  errors.flush();
}

struct FileKind {
  std::string_view prompt;
  std::string_view failure;
  std::string_view what;  // in the line on standard error
};
constexpr FileKind inputKind{inputPrompt, inputFailure, "open the problem data file"};
constexpr FileKind reportKind{outputPrompt, outputFailure, "create the report file"};

// One attempt: true when the file is open; otherwise both messages.
template <typename Open>
bool tryOpen(Console& screen, std::ostream& errors, const FileKind& kind, const std::string& name,
             Open open) {
  const std::error_code error = open(name);
  if (!error) return true;
  reportOpenFailure(screen, errors, kind.what, name, error);
  writePrompt(screen, kind.failure);
  return false;
}

// Asks until the open succeeds; false when the keyboard input ends first.
template <typename Open>
bool askUntilOpen(Console& screen, std::ostream& errors, const FileKind& kind, Open open) {
  for (;;) {
    writePrompt(screen, kind.prompt);
    const std::optional<std::string> typed = screen.nextLine();
    if (!typed) {
      return false;
    }
    if (tryOpen(screen, errors, kind, fileNameFrom(*typed), open)) {
      return true;
    }
  }
}

}  // namespace

std::string fileNameFrom(std::string_view given) {
  const std::size_t last = given.find_last_not_of(' ');
  return std::string(last == std::string_view::npos ? std::string_view{}
                                                    : given.substr(0, last + 1));
}

std::optional<SelectedFiles> selectFiles(const std::vector<std::string>& names, Console& screen,
                                         std::ostream& errors) {
  showBanner(screen);
  SelectedFiles files;
  const auto input = [&files](const std::string& name) { return openInput(name, files); };
  const auto report = [&files](const std::string& name) { return createReport(name, files); };
  bool inputOpen = false;
  bool reportOpen = false;
  if (names.size() == 2) {
    inputOpen = tryOpen(screen, errors, inputKind, fileNameFrom(names[0]), input);
    if (inputOpen) {
      reportOpen = tryOpen(screen, errors, reportKind, fileNameFrom(names[1]), report);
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
