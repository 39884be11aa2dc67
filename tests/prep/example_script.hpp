#pragma once
// The answers with which korvan-prep builds the example file, in pieces:
// the answers of one group after another. The dialogue tests run in the
// process and the robustness tests run the program on them.

#include <initializer_list>
#include <string>
#include <vector>

namespace korvan::prep::testing {

using Script = std::vector<std::string>;

// Scripts are put together from pieces.
inline Script joined(std::initializer_list<Script> pieces) {
  Script script;
  for (const Script& piece : pieces) script.insert(script.end(), piece.begin(), piece.end());
  return script;
}

// The answers that build the example problem of the data-file format.
inline const Script exampleFileName = {"check.dat"};
inline const Script oneProblem = {"1"};
inline const Script exampleLayers = {
    "TWO-LAYER CHECK", "500000", "4",   "0.35", "1",     "50000", "12",  ".40",   "1",
    "20000",           "10",     ".45", "1",    "15000", "20",    ".45", "10000", ".45"};
inline const Script save = {"0"};
inline const Script typedLoads = {"1"};
inline const Script exampleLoads = {"1", "9000", "5.35", "0", "0"};
inline const Script examplePositions = {"2", "1", "0", "0", "0", "2", "0", "0", "4"};

inline Script exampleScript() {
  return joined({exampleFileName, oneProblem, exampleLayers, save, typedLoads, exampleLoads, save,
                 examplePositions, save});
}

}  // namespace korvan::prep::testing
