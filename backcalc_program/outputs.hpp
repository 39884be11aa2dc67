#pragma once
// What korvan-backcalc writes of each drop: a block of the text table, a
// CSV row, a JSON object. Each is a function of the drop alone, so that the
// files are the same whatever order the drops were fitted in.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "backcalc_program/drop_outcome.hpp"
#include "korvan/backcalc.hpp"
#include "korvan/problem.hpp"

namespace korvan::backcalc {

using Json = nlohmann::ordered_json;

// What the files say of the run before the first drop.
struct RunHead {
  std::string structureName;
  std::string dropsName;
  const LayeredProblem* structure = nullptr;  // in the drops file's units
  const BackcalcOptions* options = nullptr;
  const DropsFile* drops = nullptr;
};

// The text table: its head (the files, the layers' roles), one block per
// drop, the closing line.
std::string tableHead(const RunHead& head);
std::string tableBlock(const RunHead& head, const DropOutcome& outcome);
std::string tableEnd(std::size_t drops, std::size_t notAnalysed);

// The CSV: the header row, one row per drop.
std::string csvHeader(const RunHead& head);
std::string csvRow(const RunHead& head, const DropOutcome& outcome);

// The JSON document, written as it goes: its head and the opening of the
// array of drops; one drop's object on a line of its own (the first without
// a comma before it); the closing of the array and the "end": how the run
// ended ("complete", "interrupted by SIGINT", "write failure") and the
// counts of drops.
std::string jsonStart(const RunHead& head);
std::string jsonDrop(const DropOutcome& outcome, bool first);
std::string jsonEnd(const std::string& status, std::size_t drops, std::size_t notAnalysed);

}  // namespace korvan::backcalc
