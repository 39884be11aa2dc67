#pragma once
// korvan's command line: its option table, and what the options ask for.

#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "analysis/modes/integration_mode.hpp"
#include "analysis/program/job_options.hpp"
#include "korvan/units.hpp"

namespace korvan {

struct AnalysisOptions {
  std::vector<std::string> names;  // the input and report names, when exactly two
  std::optional<std::string> csvName;
  std::optional<std::string> jsonName;
  Units dataUnits = Units::us;           // --units: of the CSV's and JSON's values
  IntegrationChoice integration;         // --accurate[=TOL], --no-check
  int jobs = 1;                          // problems analysed at once
  std::optional<ProblemRange> problems;  // nullopt: every problem of the file
  bool noPrompt = false;                 // --no-prompt: both names from the command line only
};

// The options of a run, or the exit status when the command line is done
// with already (--help, --version, or an error, each written out). Without
// --jobs, jobs is the number of cores the run may use. A CSV or JSON
// file that names the report given on the command line is an error, as a
// wrong value is.
std::variant<AnalysisOptions, int> readAnalysisOptions(const std::vector<std::string>& arguments,
                                                       std::ostream& screen, std::ostream& errors);

}  // namespace korvan
