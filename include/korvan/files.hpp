#pragma once
// Problem data files, and korvan's report, CSV and JSON files.
//
// A data file holds any number of problems in the plain-text format that
// korvan reads and korvan-prep writes (see the manual's "The problem data
// file"). Files are never overwritten: a function that writes one creates
// it new, and is refused when the name exists.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "korvan/analysis.hpp"
#include "korvan/export.hpp"
#include "korvan/problem.hpp"
#include "korvan/result.hpp"

namespace korvan {

// One problem record of a data file, as korvan reads it.
struct ProblemRecord {
  // The problem as read: every position names its layer, every loaded area
  // has a load (and no pressure). Of more than 20 loaded areas or 50
  // positions only the first 20 or 50 are kept.
  PavementProblem problem{};
  // Why korvan does not analyse the problem, in the words of the report's
  // "PROBLEM n CANNOT BE ANALYSED: " line ("NUMBER OF LOADED AREAS 25 IS
  // OUTSIDE 0 TO 20"); empty when the data file's reader found no fault.
  // analyse(problem) refuses the same problems, except those whose counts
  // were beyond the limits.
  std::string refusal{};
};

// Reads every problem record of the data file at path, as korvan reads it.
// Refused (cannotReadFile, badDataFile) when the file cannot be opened or
// a value cannot be read; the message is korvan's, naming the file, the
// problem, the line and the value.
KORVAN_API Result<std::vector<ProblemRecord>> readDataFile(const std::string& path);

// The same for the contents of a data file in memory; name stands for the
// file in messages.
KORVAN_API Result<std::vector<ProblemRecord>> parseDataFile(std::string_view contents,
                                                            const std::string& name = "(memory)");

// The data file of the problems, byte for byte as korvan-prep writes it:
// each value rounded to the decimals of its field (after rounding to single
// precision, as korvan-prep holds its values). Refused with
// ErrorKind::valueNotWritable when a value is one that korvan-prep refuses
// to save (a value too wide for its field, which would print as asterisks,
// or one that korvan would read back as invalid: a modulus below 1, a
// radius below .001, a depth outside its position's layer, ...), or when
// the problem is one that analyse() refuses as invalid; or when a partial
// slip value at interface 1 or 2 would be written as 0, which reads back as
// full slip; or when a value's written form is not the value: one moved by
// more than a thousandth of itself and a hundredth of its field's last
// digit ("LAYER 1: THICKNESS 0.26 WOULD BE WRITTEN AS .3 (ITS FIELD HOLDS 1
// DECIMAL)"; a partial slip value of 1.4 written as 1., which reads back as
// bonded). The Error names the problem, the field and the value. A value
// that the field holds to within that, as a radius of 5.35237 written as
// 5.352 or a load of pressure times area, is written rounded.
KORVAN_API Result<std::string> formatDataFile(const std::vector<PavementProblem>& problems);

// Writes formatDataFile(problems) to a new file at path.
KORVAN_API Result<void> writeDataFile(const std::string& path,
                                      const std::vector<PavementProblem>& problems);

// The problem as a data file holds it, in US customary units. Refused with
// ErrorKind::valueNotWritable, naming the reason, when the structure is not
// one of the data file's (not five layers, full slip other than at
// interfaces 1 and 2 together, a spring, interface 4 not bonded, a slip
// value 0 at interface 1 or 2).
KORVAN_API Result<PavementProblem> pavementProblemOf(const LayeredProblem& problem);

// Problem documents: JSON, of the schema that the manual's "The problem
// document" gives (schema version 1). Any structure, in US customary or SI
// units, one problem or several.

// Reads the problem document at path. Refused with cannotReadFile when the
// file cannot be read, with badDataFile when it is not valid JSON or not a
// problem document: an unknown schema version, an unknown key, a string
// where a number is expected, a value out of range (every problem is
// checked as analyse() checks it). The message names the document, the
// JSON pointer of the value and the value (`problem document "road.json",
// /problems/0/layers/1/modulus: -5: THE MODULUS OF LAYER 2 IS 0 OR LESS`),
// and field holds the pointer.
KORVAN_API Result<std::vector<LayeredProblem>> readProblemDocument(const std::string& path);
// The same for a document in memory; name stands for the file in messages.
KORVAN_API Result<std::vector<LayeredProblem>> parseProblemDocument(
    std::string_view contents, const std::string& name = "(memory)");
// The problem document of the problems (each with its units), which
// parseProblemDocument reads back as they are: every number written with
// the digits that give it back exactly. Refused with valueNotWritable when
// a value is not finite (field: its path, "problems[0].layers[1].modulus").
KORVAN_API Result<std::string> formatProblemDocument(const std::vector<LayeredProblem>& problems);
// Writes formatProblemDocument(problems) to a new file at path.
KORVAN_API Result<void> writeProblemDocument(const std::string& path,
                                             const std::vector<LayeredProblem>& problems);

// The date and time that head each section of a report.
struct ReportTime {
  int year = 0;
  int month = 0;   // 1 to 12
  int day = 0;     // 1 to 31
  int hour = 0;    // 0 to 23
  int minute = 0;  // 0 to 59
};

struct ResultsOptions {
  std::optional<ReportTime> executed{};  // when not given: the local time now
  std::string inputName{};               // the data file that the JSON document names
  // The units of the CSV's and JSON's values and column names (korvan
  // --units). The report is in each problem's own units.
  Units dataUnits = Units::us;
};

// korvan's three outputs of a run, numbering the problems from 1.
struct ResultsDocuments {
  std::string report{};  // the report file: one section per problem
  std::string csv{};     // one row per evaluation position
  std::string json{};    // one document
  int problemsNotAnalysed = 0;
};

// Analyses the problems and gives the report, the CSV and the JSON that
// korvan writes for a data file holding them, byte for byte (the report's
// date and time aside). A problem that cannot be analysed gets the line
// "PROBLEM n CANNOT BE ANALYSED: ..." in the report and one row of its own
// in the CSV, as in korvan's files. The analysis is korvan's default,
// checkedFixedStepping, with an Analyser made for the call.
KORVAN_API ResultsDocuments formatResults(const std::vector<PavementProblem>& problems,
                                          const ResultsOptions& options = {});
// The same for the records of a data file: formatResults(readDataFile(f)
// .value()) gives the documents of `korvan --csv --json` on f.
KORVAN_API ResultsDocuments formatResults(const std::vector<ProblemRecord>& records,
                                          const ResultsOptions& options = {});

// The same in the analyser's mode: the documents of korvan with the same
// choice (--no-check, none, --accurate=TOL), whose report names the
// adaptive integration and its tolerance in accurate mode and whose CSV
// and JSON name the mode. The analyser is used for the call and may be
// used again after it; it must not be in use on another thread meanwhile.
KORVAN_API ResultsDocuments formatResults(const std::vector<PavementProblem>& problems,
                                          Analyser& analyser, const ResultsOptions& options = {});
KORVAN_API ResultsDocuments formatResults(const std::vector<ProblemRecord>& records,
                                          Analyser& analyser, const ResultsOptions& options = {});
// The same for problems of any structure, in their units: the documents of
// korvan on a problem document holding them (a refused problem gets its
// "CANNOT BE ANALYSED" line, as korvan gives one that its analysis refuses).
KORVAN_API ResultsDocuments formatResults(const std::vector<LayeredProblem>& problems,
                                          Analyser& analyser, const ResultsOptions& options = {});

// The names of the files that writeResultFiles writes; an empty name is not
// written.
struct ResultFiles {
  std::string report{};
  std::string csv{};
  std::string json{};
};

// Writes the documents of formatResults to new files, problem by problem,
// as korvan does (constant memory however many problems). Every named file
// is created before the first problem is analysed, and none when one of
// them cannot be. Refused with ErrorKind::cannotWriteFile; what was
// written before a failure stays. The value is the number of problems that
// could not be analysed. The analysis is korvan's default,
// checkedFixedStepping.
KORVAN_API Result<int> writeResultFiles(const std::vector<PavementProblem>& problems,
                                        const ResultFiles& files,
                                        const ResultsOptions& options = {});
// The same in the analyser's mode, as formatResults with an analyser.
KORVAN_API Result<int> writeResultFiles(const std::vector<PavementProblem>& problems,
                                        const ResultFiles& files, Analyser& analyser,
                                        const ResultsOptions& options = {});

}  // namespace korvan
