#pragma once
// Problem data files made in a test: records as korvan-prep writes them,
// their values free-form, and the records of an existing file.

#include <string>
#include <vector>

namespace korvan::robustness {

// One problem record: layers "E NU THICKNESS SLIP" (layer 5 "E NU"), loads
// "LOAD RADIUS X Y", positions "LAYER X Y Z".
inline std::string problemRecord(const std::string& title, const std::vector<std::string>& layers,
                                 const std::vector<std::string>& loads,
                                 const std::vector<std::string>& positions) {
  std::string text = "                                 TITLE\n" + std::string(72, '*') + "\n" +
                     title +
                     "\n E, PSI     NU   THICK., IN  SLIP\n"
                     "*********  ****  **********  *****\n";
  for (const std::string& layer : layers) text += layer + "\n";
  text += "NO. OF LOADED AREAS\n*******************\n" + std::to_string(loads.size()) + "\n" +
          "LOAD, LBS  RAD.,IN  X, IN   Y, IN\n********* ******* ******* *******\n";
  for (const std::string& load : loads) text += load + "\n";
  text += "NO. OF EVALUATION POSITIONS\n***************************\n" +
          std::to_string(positions.size()) +
          "\n LAYER X, IN   Y, IN   Z, IN\n ***** ******* ******* *******\n";
  for (const std::string& position : positions) text += position + "\n";
  return text;
}

inline std::string dataFileHeader(int problems) {
  return "     NO. OF PROBLEMS\n     ***************\n" + std::to_string(problems) + "\n";
}

// The problem records of a data file, without its header.
inline std::string problemRecordsOf(const std::string& file) {
  std::size_t at = 0;
  for (int line = 0; line < 3; ++line) at = file.find('\n', at) + 1;
  return file.substr(at);
}

}  // namespace korvan::robustness
