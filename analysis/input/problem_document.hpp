#pragma once
// The problem document: problems of any structure, in US customary or SI
// units, as JSON of a versioned schema (docs/problem-document.md,
// docs/problem-document.schema.json). Read into the library's
// LayeredProblem, every value checked as the analysis checks it, and
// written from it.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "korvan/problem.hpp"

namespace korvan::input {

// The format and the one schema version read and written.
inline constexpr std::string_view problemDocumentFormat = "korvan problem document";
inline constexpr int problemDocumentVersion = 1;

// Whether a file's contents are a problem document rather than a data
// file: a document begins with "{" after a byte-order mark and white space,
// both optional; a data file's first line is its number of problems.
bool looksLikeProblemDocument(std::string_view start);

// Why a document cannot be read: the JSON pointer of the value ("" for the
// document itself) and the whole message, naming the document, the pointer
// and the value: `problem document "road.json", /problems/0/layers/1/
// thickness: 0: THE THICKNESS OF LAYER 2 IS 0 OR LESS`.
struct DocumentFailure {
  std::string pointer;
  std::string message;
};

// The problems of the document, each checked as the analysis checks a
// LayeredProblem (input::toGeneralProblem); name stands for the document in
// messages. Not valid JSON, another format or version, an unknown or
// missing key, a key given twice in one object, a value of the wrong type,
// a value out of range: the failure.
std::variant<std::vector<LayeredProblem>, DocumentFailure> parseProblemDocument(
    std::string_view contents, const std::string& name);

// The document of the problems: pretty-printed, every number with the
// digits that read back as the same double. A value that is not finite
// cannot be written: its field path ("problems[0].layers[1].modulus") and
// nothing written.
std::variant<std::string, DocumentFailure> formatProblemDocument(
    const std::vector<LayeredProblem>& problems);

}  // namespace korvan::input
