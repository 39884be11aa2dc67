// Reading and writing problem data files through korvan's own reader and
// korvan-prep's own writer and save checks.

#include <stdio.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string_view>
#include <system_error>

#include "analysis/data_file/data_file_messages.hpp"
#include "analysis/data_file/problem_reader.hpp"
#include "analysis/input/problem_conversion.hpp"
#include "analysis/problem/interface_conditions.hpp"
#include "analysis/report/output_file.hpp"
#include "api/written_values.hpp"
#include "common/free_form.hpp"
#include "korvan/files.hpp"
#include "prep/data_file.hpp"
#include "prep/problem_writer.hpp"
#include "prep/save_checks.hpp"
#include "prep/working_problem.hpp"
#include "prep/written_value.hpp"

namespace korvan {

namespace {

using freeform::ReadFailure;

Error readError(const std::string& message, int problem) {
  return Error{ErrorKind::badDataFile, message, "", problem};
}

// Reads the header for the count, then that many problems in turn. The first failure ends the
// reading and its error replaces the records already read, so a caller gets the whole file or none
// of it.
Result<std::vector<ProblemRecord>> readRecords(std::istream& in, const std::string& name) {
  freeform::StreamLineSource lines(in);
  freeform::Reader reader(lines);
  std::vector<ProblemRecord> records;
  std::int32_t count = 0;
  // Declared outside the try block so that the handler below can name the problem being read. It
  // is still 0 while the header is read, which marks an error that belongs to no problem.
  int number = 0;
  try {
    if (const std::optional<ReadFailure> failure = readFileHeader(reader, count)) {
      return readError(readFailureMessage(name, 0, *failure), 0);
    }
    // One Problem serves for all readings; each record holds its own converted copy.
    Problem problem;
    for (number = 1; number <= count; ++number) {
      const ProblemReading reading = readProblem(reader, problem);
      if (reading.failure)
        return readError(readFailureMessage(name, number, *reading.failure), number);
      // A problem that reads well but cannot be analysed is no read error: the finding goes into
      // its record and the reading goes on.
      records.push_back({input::toPavementProblem(problem), reading.unanalysable});
    }
  } catch (const freeform::LineTooLong& tooLong) {
    return readError(lineTooLongMessage(name, number, tooLong), number);
  }
  return records;
}

// A double as korvan-prep holds it; a value beyond single precision
// becomes an infinity, which no field can hold.
float single(double value) {
  if (std::isnan(value)) return std::numeric_limits<float>::quiet_NaN();
  // C++ leaves the conversion of a double beyond the range of float undefined, so the infinity is
  // built by hand with the sign of the value: 1e39 gives plus infinity, -1e39 minus infinity.
  if (std::abs(value) > std::numeric_limits<float>::max()) {
    return std::copysign(std::numeric_limits<float>::infinity(),
                         static_cast<float>(value > 0 ? 1 : -1));
  }
  return static_cast<float>(value);
}

// Takes a Problem that toProblem has accepted and narrows its numbers to the single precision in
// which they will be written. The checks and the writers both work on this copy, so what is
// checked is what is written.
prep::WorkingProblem workingProblemOf(const Problem& problem) {
  prep::WorkingProblem working;
  prep::assignFixedText(working.title, problem.title);
  for (int k = 0; k < layerCount; ++k) {
    working.modulus[k] = single(problem.modulus[k]);
    working.poissonRatio[k] = single(problem.poissonRatio[k]);
    // The last layer has no thickness to copy, as no interface lies below it.
    if (k < layerCount - 1) working.thickness[k] = single(problem.thickness[k]);
  }
  for (int k = 0; k < 3; ++k) working.slip[k] = single(problem.slip[k]);
  working.slip[3] = 1.0f;  // interface 4 is always bonded
  working.loadedAreaCount = problem.loadedAreaCount;
  for (int i = 0; i < problem.loadedAreaCount; ++i) {
    working.load[i] = single(problem.load[i]);
    working.radius[i] = single(problem.radius[i]);
    working.x[i] = single(problem.x[i]);
    working.y[i] = single(problem.y[i]);
  }
  working.positionCount = problem.positionCount;
  for (int i = 0; i < problem.positionCount; ++i) {
    working.positionLayer[i] = problem.positionLayer[i];
    working.positionX[i] = single(problem.positionX[i]);
    working.positionY[i] = single(problem.positionY[i]);
    working.positionZ[i] = single(problem.positionZ[i]);
  }
  return working;
}

// The field of PavementProblem that one of korvan-prep's refusals names:
// " LAYER 2: MODULUS MUST BE ...", " LOADED AREA 1: RADIUS MUST BE ...",
// " POSITION 3: DEPTH MUST BE ...".
std::string fieldOfRefusal(std::string_view refusal) {
  struct Entry {
    std::string_view subject, entry, list, member;
  };
  // The first two columns are matched against the refusal and the last two build the field name.
  // Two wordings, Z-COORDINATE and DEPTH, lead to the same member z.
  static constexpr Entry entries[] = {
      {"LAYER", "MODULUS", "layers", "modulus"},
      {"LAYER", "THICKNESS", "layers", "thickness"},
      {"LAYER", "POISSON'S RATIO", "layers", "poissonRatio"},
      {"LAYER", "INTERFACE CONDITION", "interfaces", "slipValue"},
      {"LOADED AREA", "VERTICAL LOAD", "loadedAreas", "load"},
      {"LOADED AREA", "RADIUS", "loadedAreas", "radius"},
      {"LOADED AREA", "X-COORDINATE", "loadedAreas", "x"},
      {"LOADED AREA", "Y-COORDINATE", "loadedAreas", "y"},
      {"POSITION", "LAYER NUMBER", "positions", "layer"},
      {"POSITION", "X-COORDINATE", "positions", "x"},
      {"POSITION", "Y-COORDINATE", "positions", "y"},
      {"POSITION", "Z-COORDINATE", "positions", "z"},
      {"POSITION", "DEPTH", "positions", "z"},
  };
  // With "LAYER 2: MODULUS MUST BE ..." the subject LAYER is cut off, the colon is found after "
  // 2", and the text two characters on starts with MODULUS. The refusal must come without its
  // leading blank, or no subject matches.
  for (const Entry& entry : entries) {
    if (!refusal.starts_with(entry.subject)) continue;
    std::string_view rest = refusal.substr(entry.subject.size());
    const std::size_t colon = rest.find(": ");
    if (colon == std::string_view::npos || !rest.substr(colon + 2).starts_with(entry.entry)) {
      continue;
    }
    // atoi skips the blank before the number. Refusals count from 1 and the lists from 0, so the 2
    // of layer 2 gives layers[1].modulus.
    const int number = std::atoi(std::string(rest.substr(0, colon)).c_str());
    return std::string(entry.list) + "[" + std::to_string(number - 1) + "]." +
           std::string(entry.member);
  }
  // An unknown wording costs only the field name; the caller still gets the message.
  return {};
}

std::optional<Error> firstRefusal(const std::vector<std::string>& refusals, int problem) {
  if (refusals.empty()) return std::nullopt;
  std::string message = refusals.front();
  // Has to come before fieldOfRefusal, which matches from the first character. A message of blanks
  // alone becomes empty.
  message.erase(0, message.find_first_not_of(' '));
  return Error{ErrorKind::valueNotWritable, message, fieldOfRefusal(message), problem};
}

// korvan-prep writes slip values without decimals: a partial slip value
// below .5 at interface 1 or 2 would come back as 0, full slip.
std::optional<Error> slipWrittenAsFullSlip(const PavementProblem& input,
                                           const prep::WorkingProblem& working, int problem) {
  for (int k = 0; k < fullSlipInterfaceCount; ++k) {
    // Other conditions are passed over, since 0 changes the meaning of a partial slip only.
    if (input.interfaces[k].condition != InterfaceCondition::partialSlip) continue;
    // Asks for the value as it will stand in the file, with no decimals: a slip of 0.4 is written
    // as 0 and is refused. When there is no written value this check has nothing to say.
    const std::optional<double> written = prep::writtenValue(working.slip[k], 5, 0);
    if (written && *written == 0.0) {
      return Error{ErrorKind::valueNotWritable,
                   "INTERFACE " + std::to_string(k + 1) +
                       ": A PARTIAL SLIP VALUE THAT IS WRITTEN AS 0 READS BACK AS FULL SLIP",
                   "interfaces[" + std::to_string(k) + "].slipValue", problem};
    }
  }
  return std::nullopt;
}

// Goes through the problem in the order of the file, layers, loaded areas, positions, and returns
// the first refusal. The comparison of written values comes last, after each group has passed its
// own checks.
std::optional<Error> writableProblem(const PavementProblem& input, const Problem& problem,
                                     const prep::WorkingProblem& working, int number) {
  // Tested on the input, because the working copy holds the title as fixed-length text. A title of
  // exactly titleLength passes; size() counts bytes, so a character stored in several bytes counts
  // several times.
  if (input.title.size() > prep::titleLength) {
    return Error{ErrorKind::valueNotWritable, "THE TITLE IS LONGER THAN 72 CHARACTERS", "title",
                 number};
  }
  if (auto refused = firstRefusal(prep::layerGroupRefusals(working), number)) return refused;
  if (auto refused = slipWrittenAsFullSlip(input, working, number)) return refused;
  if (auto refused = firstRefusal(prep::loadedAreaGroupRefusals(working), number)) return refused;
  if (auto refused = firstRefusal(prep::positionGroupRefusals(working), number)) return refused;
  return api::valueMovedByWriting(input, problem, working, number);
}

std::string systemReason(int error) {
  return std::error_code(error, std::generic_category()).message();
}

}  // namespace

Result<std::vector<ProblemRecord>> readDataFile(const std::string& path) {
  // The system would take the name as ending at the NUL: another file.
  if (path.find('\0') != std::string::npos) {
    return Error{ErrorKind::cannotReadFile,
                 "cannot open the problem data file: its name holds a NUL character", "", 0};
  }
  const std::string opening = "cannot open the problem data file \"" + path + "\": ";
  std::error_code ignored;
  // A directory can open as a stream on POSIX systems and fail only when it is read, so it is
  // refused here with its own reason. If the query itself fails, the path counts as no directory
  // and the opening below finds the reason.
  if (std::filesystem::is_directory(path, ignored)) {
    return Error{ErrorKind::cannotReadFile, opening + systemReason(EISDIR), "", 0};
  }
  // The stream does not promise to set errno. Clearing it keeps an older error out of the message,
  // and EIO stands in when it is still 0 after a failed opening.
  errno = 0;
  std::ifstream in(path, std::ios::in | std::ios::binary);
  if (!in.is_open()) {
    return Error{ErrorKind::cannotReadFile, opening + systemReason(errno != 0 ? errno : EIO), "",
                 0};
  }
  return readRecords(in, path);
}

// The name is used in messages alone; no file is opened.
Result<std::vector<ProblemRecord>> parseDataFile(std::string_view contents,
                                                 const std::string& name) {
  std::istringstream in{std::string(contents)};
  return readRecords(in, name);
}

// Lets korvan-prep's writer, which needs a FILE, write into memory. The text is returned only if
// every problem passed its checks and was written; otherwise the first refusal is returned with
// the problem's number, counted from 1.
Result<std::string> formatDataFile(const std::vector<PavementProblem>& problems) {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* stream = open_memstream(&buffer, &size);
  if (stream == nullptr) {
    return Error{ErrorKind::cannotWriteFile, "cannot open a memory stream: " + systemReason(errno),
                 "", 0};
  }
  // Failures are collected here instead of being returned at once, so that each of them still
  // passes the release of the buffer below.
  std::optional<Error> refused;
  try {
    // Its scope is the try block on purpose: the stream must be closed before buffer and size are
    // read, and an object that lived longer would leave them unsettled.
    prep::DataFile file(stream, "(memory)");
    // The count is written before any problem is checked. That does no harm, as a later refusal
    // discards the whole text.
    prep::writeFileHeader(file, static_cast<std::int32_t>(problems.size()));
    for (std::size_t n = 0; n < problems.size() && !refused; ++n) {
      const int number = static_cast<int>(n) + 1;
      Problem problem;
      if (const auto refusal = input::toProblem(problems[n], problem)) {
        refused = Error{ErrorKind::valueNotWritable, refusal->message, refusal->field, number};
        break;
      }
      const prep::WorkingProblem working = workingProblemOf(problem);
      // Each problem is checked in full before its first group is written.
      refused = writableProblem(problems[n], problem, working, number);
      if (refused) break;
      prep::writeLayerGroup(file, working);
      prep::writeLoadedAreaGroup(file, working);
      prep::writePositionGroup(file, working);
    }
  } catch (const prep::DataFileError& failure) {
    refused = Error{ErrorKind::cannotWriteFile, failure.what(), "", 0};
  }
  // The DataFile has closed the stream: buffer and size are final.
  std::string text(buffer != nullptr ? buffer : "", size);
  // open_memstream allocates the buffer and leaves its release to the caller. The string above
  // holds its own copy by now.
  std::free(buffer);
  if (refused) return *refused;
  return text;
}

Result<void> writeDataFile(const std::string& path, const std::vector<PavementProblem>& problems) {
  if (path.find('\0') != std::string::npos) {
    return Error{ErrorKind::cannotWriteFile,
                 "cannot create the data file: its name holds a NUL character", "", 0};
  }
  // The whole text is made before the file is created, so a problem that cannot be written leaves
  // whatever is at the path untouched.
  Result<std::string> text = formatDataFile(problems);
  if (!text) return text.error();
  std::error_code error;
  const std::unique_ptr<OutputFile> file = OutputFile::create(path, error);
  if (file == nullptr) {
    return Error{ErrorKind::cannotWriteFile,
                 "cannot create the data file \"" + path + "\": " + error.message(), "", 0};
  }
  file->stream() << *text;
  // The write above is not tested by itself; success is reported only on the result of close(), as
  // buffered output can still fail at that point.
  if (!file->close()) {
    return Error{ErrorKind::cannotWriteFile, "cannot write the data file \"" + path + "\"", "", 0};
  }
  return {};
}

}  // namespace korvan
