#pragma once
// The work of one problem once it is read: its warnings, its analysis, and
// everything it adds to the run's output (the lines on standard error, the
// report section as the file and the screen show it, the CSV rows and the
// JSON object), formatted in memory. It is a function of the problem and
// the options alone, so problems can be worked on at once by several
// threads and their pieces written in order by one: the output is the same
// for any number of threads.

#include <cstdint>
#include <string>

#include "analysis/modes/mode_analyser.hpp"
#include "analysis/program/analysis_options.hpp"
#include "analysis/program/problem_source.hpp"
#include "analysis/report/local_time.hpp"

namespace korvan {

struct ProblemOutput {
  enum class Outcome { reported, notAnalysed, readFailure };
  std::int32_t number = 0;
  Outcome outcome = Outcome::reported;
  std::string failure;      // readFailure: the message that ends the run
  std::string errorLines;   // standard error, before the section
  std::string reportText;   // the section in the report file
  std::string screenText;   // the section on the screen, after its progress line
  std::string csvRows;      // empty without a CSV file
  std::string jsonProblem;  // the problem object; empty without a JSON file
};

// Analyses read.problem with the analyser, which serves one problem at a
// time, and formats its piece; read.failure gives a piece that only carries
// the message. The date and time of the section come from clock.
ProblemOutput analyseAndFormat(const ReadProblem& read, const AnalysisOptions& options,
                               ModeAnalyser& analyser, const Clock& clock);

}  // namespace korvan
