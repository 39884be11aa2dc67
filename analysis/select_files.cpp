#include "analysis/select_files.hpp"

#include <filesystem>
#include <system_error>

#include "analysis/banner.hpp"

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

// A name no file can have: nothing at all, or a byte the system cannot pass.
bool unusable(const std::string& name) {
  return name.empty() || name.find('\0') != std::string::npos;
}

bool openInput(const std::string& name, SelectedFiles& files) {
  if (unusable(name)) {
    return false;
  }
  // A directory opens for reading on some systems but holds no lines.
  std::error_code error;
  if (std::filesystem::is_directory(name, error)) {
    return false;
  }
  files.input.open(name, std::ios::in | std::ios::binary);
  if (!files.input.is_open()) {
    files.input.clear();
    return false;
  }
  files.inputName = name;
  return true;
}

bool createReport(const std::string& name, SelectedFiles& files) {
  if (unusable(name)) {
    return false;
  }
  files.report = ReportFile::create(name);
  if (files.report == nullptr) {
    return false;
  }
  files.outputName = name;
  return true;
}

// The name to open; a cut that drops more than blanks is told, since the
// file then opened or refused is not the one written.
std::string usedName(std::string_view given, std::ostream& errors) {
  const std::string name = fileNameFrom(given);
  const std::size_t last = given.find_last_not_of(' ');
  if (last != std::string_view::npos && last >= fileNameLength) {
    errors << "korvan: a file name is cut to its first " << fileNameLength << " characters: \""
           << name << "\"\n";
  }
  return name;
}

// Asks until the open succeeds; false when the keyboard input ends first.
template <typename Open>
bool askUntilOpen(Console& screen, std::ostream& errors, std::string_view prompt,
                  std::string_view failure, Open open) {
  for (;;) {
    writePrompt(screen, prompt);
    const std::optional<std::string> typed = screen.nextLine();
    if (!typed) {
      return false;
    }
    if (open(usedName(*typed, errors))) {
      return true;
    }
    writePrompt(screen, failure);
  }
}

}  // namespace

std::string fileNameFrom(std::string_view given) {
  std::string_view name = given.substr(0, fileNameLength);
  const std::size_t last = name.find_last_not_of(' ');
  return std::string(last == std::string_view::npos ? std::string_view{}
                                                    : name.substr(0, last + 1));
}

std::optional<SelectedFiles> selectFiles(const std::vector<std::string>& arguments, Console& screen,
                                         std::ostream& errors) {
  showBanner(screen);
  SelectedFiles files;
  bool inputOpen = false;
  bool reportOpen = false;
  if (arguments.size() == 2) {
    inputOpen = openInput(usedName(arguments[0], errors), files);
    if (!inputOpen) {
      writePrompt(screen, inputFailure);
    } else {
      reportOpen = createReport(usedName(arguments[1], errors), files);
      if (!reportOpen) {
        writePrompt(screen, outputFailure);
      }
    }
  }
  const auto input = [&files](const std::string& name) { return openInput(name, files); };
  const auto report = [&files](const std::string& name) { return createReport(name, files); };
  if (!inputOpen && !askUntilOpen(screen, errors, inputPrompt, inputFailure, input)) {
    return std::nullopt;
  }
  if (!reportOpen && !askUntilOpen(screen, errors, outputPrompt, outputFailure, report)) {
    return std::nullopt;
  }
  return files;
}

}  // namespace korvan
