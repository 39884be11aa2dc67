#pragma once
// What one solved problem adds to each document of a run: the section of
// the report (as the file and as the screen show it), the CSV rows and the
// JSON object. korvan's run and the library's formatResults and
// writeResultFiles all take them from here, so that no output of one can
// differ from the other's.

#include <cstdint>
#include <string>

#include "analysis/modes/integration_mode.hpp"
#include "analysis/modes/solved_problem.hpp"
#include "analysis/problem/problem.hpp"
#include "analysis/report/local_time.hpp"
#include "korvan/units.hpp"

namespace korvan {

// Which documents are wanted; the others stay empty.
struct WantedDocuments {
  bool report = true;
  bool screen = true;
  bool csv = true;
  bool json = true;
};

struct ProblemDocuments {
  std::string reportText;   // the section in the report file
  std::string screenText;   // the same section on the screen
  std::string csvRows;      // its rows of the CSV file
  std::string jsonProblem;  // its object of the JSON file, serialised
};

// The documents of problem number (1-based in its file) as solved in the
// mode of integration; the report's header is dated executed. The CSV's
// and JSON's values are in dataUnits.
ProblemDocuments problemDocuments(std::int32_t number, const Problem& problem,
                                  const SolvedProblem& solved, const LocalTime& executed,
                                  const IntegrationChoice& integration,
                                  const WantedDocuments& wanted = {}, Units dataUnits = Units::us);

// The same for a problem of any structure given in problemUnits (solved by
// solveGeneralProblem). One of the fixed stepping's form in US customary
// units gets the very documents of the same problem in a data file; any
// other the report in its units (writeGeneralProblemReport).
ProblemDocuments problemDocuments(std::int32_t number, const GeneralProblem& problem,
                                  Units problemUnits, const SolvedProblem& solved,
                                  const LocalTime& executed, const IntegrationChoice& integration,
                                  const WantedDocuments& wanted = {}, Units dataUnits = Units::us);

}  // namespace korvan
