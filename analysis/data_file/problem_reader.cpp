/*
 * Reads a problem data file strictly forward through one Reader, so every block must be taken in
 * file order and in full for the next to start at the right line. Two kinds of trouble are kept
 * apart: a ReadFailure ends the reading at once, while a problem that reads well but cannot be
 * analysed only leaves a reason in a string, and its record is still read to the end. That leaves
 * the reader at the start of the next problem.
 */
#include "analysis/data_file/problem_reader.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace korvan {

namespace {

using freeform::Reader;
using freeform::ReadFailure;

std::string numbered(std::string_view what, int number) {
  return std::string(what) + " " + std::to_string(number);
}

// Skips heading lines: their content is never looked at.
std::optional<ReadFailure> skipLines(Reader& reader, int count, std::string_view block) {
  for (int line = 1; line <= count; ++line) {
    if (!reader.readLine()) {
      return ReadFailure{ReadFailure::Kind::endOfInput, reader.lineNumber(),
                         "heading line " + std::to_string(line) + " of the " + std::string(block),
                         ""};
    }
  }
  return std::nullopt;
}

// The title: the first 80 characters of its line, blank-padded.
std::optional<ReadFailure> readTitle(Reader& reader, std::string& title) {
  const std::optional<std::string> line = reader.readLine();
  if (!line) {
    return ReadFailure{ReadFailure::Kind::endOfInput, reader.lineNumber(), "title", ""};
  }
  title.assign(titleLength, ' ');
  // Both lengths are cut to titleLength, so the title keeps that size: a line of 5 characters
  // overwrites the first 5 blanks, and one of 100 gives its first 80.
  title.replace(0, std::min<std::size_t>(line->size(), titleLength), *line, 0, titleLength);
  return std::nullopt;
}

// Layers 1 to 4 each give modulus, Poisson's ratio, thickness and slip; layer 5 has no thickness
// and no interface below it, so only two values are read for it. The values are stored without a
// range check.
std::optional<ReadFailure> readLayers(Reader& reader, Problem& problem) {
  for (int k = 0; k < layerCount - 1; ++k) {
    const int layer = k + 1;
    // Interface 4 is always fully bonded: its value is read and dropped.
    double interface4Slip = 0.0;
    double& slip = k < static_cast<int>(problem.slip.size()) ? problem.slip[k] : interface4Slip;
    if (auto failure =
            reader.read({{problem.modulus[k], numbered("modulus of layer", layer)},
                         {problem.poissonRatio[k], numbered("Poisson's ratio of layer", layer)},
                         {problem.thickness[k], numbered("thickness of layer", layer)},
                         {slip, numbered("slip value of interface", layer)}})) {
      return failure;
    }
  }
  return reader.read({{problem.modulus[4], "modulus of layer 5"},
                      {problem.poissonRatio[4], "Poisson's ratio of layer 5"}});
}

// The first reason found stands; later ones are not reported.
void note(std::string& unanalysable, std::string reason) {
  if (unanalysable.empty()) {
    unanalysable = std::move(reason);
  }
}

// A count of -1 of loaded areas gives "NUMBER OF LOADED AREAS -1 IS OUTSIDE 0 TO " followed by the
// limit.
std::string countOutside(std::string_view what, std::int32_t count, int limit) {
  return "NUMBER OF " + std::string(what) + " " + std::to_string(count) + " IS OUTSIDE 0 TO " +
         std::to_string(limit);
}

std::optional<ReadFailure> readLoadedAreas(Reader& reader, Problem& problem,
                                           std::string& unanalysable) {
  if (auto failure = skipLines(reader, 2, "loaded area count block")) {
    return failure;
  }
  std::int32_t count = 0;
  if (auto failure = reader.read({{count, "number of loaded areas"}})) {
    return failure;
  }
  if (count < 0 || count > maxLoadedAreas) {
    note(unanalysable, countOutside("LOADED AREAS", count, maxLoadedAreas));
  }
  // The stored count is clamped so that it can serve as an index bound for the tables, while the
  // loop below runs on the count as read. With two areas over the limit, the two surplus rows are
  // still consumed; a negative count consumes none.
  problem.loadedAreaCount = std::clamp<std::int32_t>(count, 0, maxLoadedAreas);
  if (auto failure = skipLines(reader, 2, "loaded area block")) {
    return failure;
  }
  // Single-precision pi widened, as the pressures have always been derived.
  constexpr double pi = 3.141592f;
  for (std::int32_t i = 0; i < count; ++i) {
    const int area = static_cast<int>(i) + 1;
    double load = 0.0, radius = 0.0, x = 0.0, y = 0.0;
    if (auto failure = reader.read({{load, numbered("load of loaded area", area)},
                                    {radius, numbered("radius of loaded area", area)},
                                    {x, numbered("x of loaded area", area)},
                                    {y, numbered("y of loaded area", area)}})) {
      return failure;
    }
    if (i >= maxLoadedAreas) {
      continue;  // read to keep the file in step, not stored
    }
    problem.load[i] = load;
    problem.radius[i] = radius;
    problem.x[i] = x;
    problem.y[i] = y;
    // A loaded area refused below keeps no pressure of an earlier problem.
    problem.pressure[i] = 0.0;
    // Written as a negation so that a NaN radius is refused too. The test must come before the
    // division below, which would otherwise divide by 0.
    if (!(radius > 0.0)) {
      note(unanalysable, numbered("RADIUS OF LOADED AREA", area) + " IS 0 OR LESS");
      continue;
    }
    const double pressure = load / (radius * radius * pi);
    // A positive radius can still fail here: the square of 1e-200 underflows to 0, and the
    // quotient is then infinite, or NaN for a load of 0. The pressure stays at the 0 set above.
    if (!std::isfinite(pressure)) {
      note(unanalysable, numbered("PRESSURE OF LOADED AREA", area) + " IS BEYOND ANY RANGE");
      continue;
    }
    problem.pressure[i] = pressure;
  }
  return std::nullopt;
}

// Works as readLoadedAreas does: the stored count is clamped, the rows follow the count in the
// file, and a bad value is noted without stopping the reading. A reason already noted for the
// loaded areas is kept, since note() never overwrites one.
std::optional<ReadFailure> readPositions(Reader& reader, Problem& problem,
                                         std::string& unanalysable) {
  if (auto failure = skipLines(reader, 2, "evaluation position count block")) {
    return failure;
  }
  std::int32_t count = 0;
  if (auto failure = reader.read({{count, "number of evaluation positions"}})) {
    return failure;
  }
  if (count < 0 || count > maxPositions) {
    note(unanalysable, countOutside("EVALUATION POSITIONS", count, maxPositions));
  }
  problem.positionCount = std::clamp<std::int32_t>(count, 0, maxPositions);
  if (auto failure = skipLines(reader, 2, "evaluation position block")) {
    return failure;
  }
  for (std::int32_t i = 0; i < count; ++i) {
    const int position = static_cast<int>(i) + 1;
    std::int32_t layer = 0;
    double x = 0.0, y = 0.0, z = 0.0;
    if (auto failure = reader.read({{layer, numbered("layer of evaluation position", position)},
                                    {x, numbered("x of evaluation position", position)},
                                    {y, numbered("y of evaluation position", position)},
                                    {z, numbered("z of evaluation position", position)}})) {
      return failure;
    }
    if (i >= maxPositions) {
      // Surplus rows leave before the layer test, so a layer number in them adds no reason of its
      // own; the count has already been noted as too large.
      continue;
    }
    problem.positionLayer[i] = layer;
    problem.positionX[i] = x;
    problem.positionY[i] = y;
    problem.positionZ[i] = z;
    // The layer is stored even when it is out of range, so positionLayer may be used as an index
    // only when unanalysable is empty.
    if (layer < 1 || layer > layerCount) {
      note(unanalysable, numbered("LAYER OF EVALUATION POSITION", position) + " IS " +
                             std::to_string(layer) + ", OUTSIDE 1 TO 5");
    }
  }
  return std::nullopt;
}

// Nothing of an earlier problem may survive beyond this problem's counts.
void clearBeyondCounts(Problem& problem) {
  // Starting at the stored counts is valid only because they have been set to 0 or clamped to 0 up
  // to the table size.
  for (int i = problem.loadedAreaCount; i < maxLoadedAreas; ++i) {
    problem.load[i] = problem.radius[i] = problem.x[i] = problem.y[i] = problem.pressure[i] = 0.0;
  }
  for (int i = problem.positionCount; i < maxPositions; ++i) {
    problem.positionLayer[i] = 0;
    problem.positionX[i] = problem.positionY[i] = problem.positionZ[i] = 0.0;
  }
}

}  // namespace

// problemCount is written before it is checked, so it may hold a negative number when a failure is
// returned. A count of 0 is accepted.
std::optional<ReadFailure> readFileHeader(Reader& reader, std::int32_t& problemCount) {
  if (auto failure = skipLines(reader, 2, "file header")) {
    return failure;
  }
  if (auto failure = reader.read({{problemCount, "number of problems"}})) {
    return failure;
  }
  // A negative count is no count of problems: the file is not what it
  // claims to be, and an empty report would pass for a complete one.
  if (problemCount < 0) {
    return ReadFailure{ReadFailure::Kind::outOfRange, reader.lineNumber(), "number of problems",
                       std::to_string(problemCount), "0 or more"};
  }
  return std::nullopt;
}

// Consumes the reader up to the line it reports, or to the end of the file, so it can only be
// called once the last problem has been read.
std::optional<long> firstLineAfterTheProblems(Reader& reader) {
  try {
    while (const std::optional<std::string> line = reader.readLine()) {
      if (line->find_first_not_of(" \t\r\f\v") != std::string::npos) {
        return reader.lineNumber();
      }
    }
  } catch (const freeform::LineTooLong& tooLong) {
    // A line too long to be read counts as content without being looked at, so the caller gets its
    // number instead of an exception.
    return tooLong.lineNumber();
  }
  return std::nullopt;
}

// Each step runs only while no failure is set, so the first failure is the one returned. The
// clearing runs after a failure as well, and then uses whichever counts had been stored by that
// point, 0 for a block not reached. LineTooLong is not caught here, unlike in
// firstLineAfterTheProblems.
ProblemReading readProblem(Reader& reader, Problem& problem) {
  ProblemReading reading;
  // Cleared first, so that a record that ends early leaves no stale counts.
  problem.loadedAreaCount = 0;
  problem.positionCount = 0;
  reading.failure = skipLines(reader, 2, "title block");
  if (!reading.failure) reading.failure = readTitle(reader, problem.title);
  if (!reading.failure) reading.failure = skipLines(reader, 2, "layer block");
  if (!reading.failure) reading.failure = readLayers(reader, problem);
  if (!reading.failure) reading.failure = readLoadedAreas(reader, problem, reading.unanalysable);
  if (!reading.failure) reading.failure = readPositions(reader, problem, reading.unanalysable);
  clearBeyondCounts(problem);
  return reading;
}

}  // namespace korvan
