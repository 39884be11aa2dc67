/*
 * Runs the whole dialogue, from naming the data file to the closing line. It creates the file,
 * asks for the number of problems, writes the header and then takes each problem through entry and
 * review, group by group. Each group is written from its review screen, so a dialogue that breaks
 * off leaves the earlier groups in the file. Failures arrive as exceptions in runPrep, which turns
 * them into a message and an exit status.
 */
#include "prep/run_prep.hpp"

#include <cctype>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "common/console.hpp"
#include "common/visible_text.hpp"
#include "prep/aircraft_selection.hpp"
#include "prep/data_file.hpp"
#include "prep/dialogue.hpp"
#include "prep/entry_screens.hpp"
#include "prep/problem_writer.hpp"
#include "prep/review_screens.hpp"

namespace korvan::prep {

using notation::Layout;

namespace {

constexpr const char* aircraftFileName = "ACDATA";

// The name as typed, whatever its length, trailing blanks dropped.
std::string fileNameOf(std::string typed) {
  // The cast matters: isspace is undefined for negative char values, which bytes above 127 can be.
  while (!typed.empty() && std::isspace(static_cast<unsigned char>(typed.back()))) {
    typed.pop_back();
  }
  return typed;
}

// symlink_status does not follow links, so a link whose target is missing still counts as an
// existing name. With the error argument, a failed lookup does not throw.
bool pathExists(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

std::unique_ptr<DataFile> createDataFile(Dialogue& dialogue,
                                         const std::filesystem::path& directory) {
  static const Layout opening(
      "4X 'THIS PROGRAM CREATES A DATA FILE FOR THE ELASTIC' ' LAYER' / "
      "1X 'PROGRAM \"KORVAN\": ' '[VERSION RZT-07.90.18]' / 1X 61('*') / / "
      "1X 'ENTER A NAME FOR YOUR DATA FILE' / 1X '==> ' \\");
  dialogue.emptyLines(screenClearLines);
  for (;;) {
    dialogue.write(opening);
    const std::string name = fileNameOf(dialogue.readLine("the name of the data file"));
    // A relative name is placed under directory, but an absolute one replaces it, as the path
    // operator defines.
    const std::filesystem::path path = directory / name;
    // An empty name names the directory itself, which exists.
    if (pathExists(path)) {
      dialogue.message(" FILE ALREADY EXISTS!!!  PLEASE TRY AGAIN!");
      dialogue.fileError("create the data file", path,
                         std::make_error_code(std::errc::file_exists));
      continue;
    }
    return std::make_unique<DataFile>(path);
  }
}

// The count from columns 1 to 3 of the line, blanks ignored; all blank is 0.
std::optional<std::int32_t> problemCountOf(const std::string& line) {
  // Later columns are not looked at: "1000" gives 100. A line of blanks, or an empty one, gives 0.
  constexpr std::size_t columns = 3;
  if (line.substr(0, columns).find_first_not_of(' ') == std::string::npos) return 0;
  return notation::readIntegerField(line, columns);
}

std::int32_t askProblemCount(Dialogue& dialogue) {
  for (;;) {
    dialogue.prompt(" INPUT: NUMBER OF PROBLEMS= ");
    const std::optional<std::int32_t> count =
        problemCountOf(dialogue.readLine("the number of problems"));
    if (!count) continue;
    // korvan refuses a file whose header announces a negative count.
    if (*count >= 0) return *count;
    // The upper bound needs no test, as three columns cannot hold more than 999.
    dialogue.message(" THE NUMBER OF PROBLEMS MUST BE FROM 0 TO 999!");
  }
}

// Takes one problem through its three groups, each entered first and then reviewed and saved. The
// order is that of the data file and must stay so, because each review writes its group as it
// ends.
void enterProblem(Dialogue& dialogue, WorkingProblem& problem, int problemNumber, DataFile& file,
                  const std::filesystem::path& aircraftFile) {
  askTitle(dialogue, problem, problemNumber);
  for (int layer = 1; layer <= layerCount; ++layer) {
    askModulus(dialogue, problem, layer);
    // The last layer has no thickness and no interface under it, so neither question is put for
    // it.
    if (layer < layerCount) askThickness(dialogue, problem, layer);
    askPoissonRatio(dialogue, problem, layer);
    if (layer < layerCount) askSlip(dialogue, problem, layer);
  }
  reviewLayers(dialogue, problem, problemNumber, file);

  // The source is stored in the problem because it is tested twice, for the areas and again for
  // the positions. It has to keep its value until reviewPositions, which sets it to typed.
  problem.loadSource = chooseLoadSource(dialogue, problem, aircraftFile);
  if (problem.loadSource == LoadSource::typed) {
    askLoadedAreaCount(dialogue, problem);
    for (int area = 1; area <= problem.loadedAreaCount; ++area) {
      askLoadedArea(dialogue, problem, area);
    }
  }
  reviewLoadedAreas(dialogue, problem, file);

  // Positions from the aircraft file are reviewed, not asked.
  if (problem.loadSource == LoadSource::typed) {
    askPositionCount(dialogue, problem);
    for (int position = 1; position <= problem.positionCount; ++position) {
      askPosition(dialogue, problem, position);
    }
  }
  reviewPositions(dialogue, problem, file);
}

// What the data file holds when an interrupt ends the dialogue.
void reportInterrupt(std::ostream& errors, int signal, const DataFile* file,
                     std::optional<std::int32_t> announced, int completeProblems) {
  // A null file means that no name was accepted yet, and an empty announced that the number of
  // problems was not yet answered. Otherwise the message ends, for example, "holds 1 complete
  // problem of the 3 announced".
  errors << "korvan-prep: interrupted by " << interruptName(signal) << "; ";
  if (file == nullptr) {
    errors << "no data file was created\n";
    return;
  }
  errors << "the data file \"" << visibleText(file->name()) << "\" holds " << completeProblems
         << " complete problem" << (completeProblems == 1 ? "" : "s");
  if (announced) errors << " of the " << *announced << " announced";
  errors << '\n';
}

}  // namespace

int runPrep(std::istream& keyboard, std::ostream& screen, std::ostream& errors,
            const std::filesystem::path& directory) {
  NoInterrupts none;
  return runPrep(keyboard, screen, errors, directory, none);
}

int runPrep(std::istream& keyboard, std::ostream& screen, std::ostream& errors,
            const std::filesystem::path& directory, Interrupts& interrupts) {
  static const Layout stopLine("1X 'Stop - Program terminated.'");
  Console console(keyboard, screen);
  Dialogue dialogue(console, errors);
  // These are declared outside the try block so that the handlers can report how far the dialogue
  // got.
  std::unique_ptr<DataFile> file;
  std::optional<std::int32_t> announced;
  int completeProblems = 0;  // all three groups saved
  try {
    file = createDataFile(dialogue, directory);
    const std::int32_t problemCount = askProblemCount(dialogue);
    announced = problemCount;
    writeFileHeader(*file, problemCount);
    // One object serves all problems of the run, so a value that is not entered again carries over
    // from the problem before.
    WorkingProblem problem;
    // With a count of 0 the loop does not run: the file holds just its header and the status is
    // still 0.
    for (int problemNumber = 1; problemNumber <= problemCount; ++problemNumber) {
      enterProblem(dialogue, problem, problemNumber, *file, directory / aircraftFileName);
      // Counted only once enterProblem returns, that is, after the position group was written. An
      // interrupt in the middle of problem 2 therefore reports 1.
      completeProblems = problemNumber;
    }
  } catch (const DialogueEnded& ended) {
    // The screen is flushed first, so that pending dialogue text comes out ahead of the error
    // message.
    screen.flush();
    // An interrupt ends the keyboard's wait, and so the dialogue.
    if (const int signal = interrupts.caught()) {
      interrupts.stopCatching();
      reportInterrupt(errors, signal, file.get(), announced, completeProblems);
      return interruptedStatus(signal);
    }
    errors << "korvan-prep: " << ended.what();
    // Before a name was accepted there is no data file to speak of.
    if (file) errors << "; the data file keeps the groups saved so far";
    errors << '\n';
    return 1;
  } catch (const freeform::LineTooLong& tooLong) {
    screen.flush();
    errors << "korvan-prep: typed line " << tooLong.lineNumber() << ": " << tooLong.what();
    if (file) errors << "; the data file keeps the groups saved so far";
    errors << '\n';
    return 1;
  } catch (const DataFileError& failure) {
    screen.flush();
    errors << "korvan-prep: " << failure.what() << '\n';
    return 1;
  }
  dialogue.write(stopLine);
  screen.flush();
  return 0;
}

}  // namespace korvan::prep
