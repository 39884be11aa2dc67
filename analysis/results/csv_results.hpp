#pragma once
// The results as CSV (RFC 4180: comma-separated, CRLF line ends, text
// fields in double quotes with a quote doubled): a header row, then one row
// per evaluation position. Numbers are written in the shortest form that
// reads back to the same double, independent of the locale.

#include <ostream>
#include <string>
#include <string_view>

#include "analysis/results/problem_results.hpp"

namespace korvan {

// The columns of a problem and its position, its values (named in the
// units: x_in or x_mm, sigma_x_psi or sigma_x_MPa, ...), its warnings, and
// last how it was integrated (mode, tolerance, estimated_relative_error).
void writeCsvHeader(std::ostream& out, Units units = Units::us);

// The rows of one problem: one per position with status "ok"; for a problem
// that cannot be analysed one row with its number, title and the reason in
// the status column, its value cells empty.
void writeCsvRows(std::ostream& out, const ProblemResults& results);

// A row about the run rather than a problem's results: the problem number,
// an empty title, the text in the status column, every other cell empty.
void writeCsvNote(std::ostream& out, std::int32_t problemNumber, std::string_view text);

// A text as an RFC 4180 field: in double quotes, each quote doubled.
std::string csvField(std::string_view text);

// The warnings that concern position number (1-based): those about it and
// those about the problem or a loaded area; 0 takes them all. Joined by
// " | ", each as "SUBJECT: TEXT".
std::string warningsCell(const ProblemResults& results, int position);

}  // namespace korvan
