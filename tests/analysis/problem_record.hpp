#pragma once
// One problem record of a data file, as korvan-prep lays it out, for the
// tests that build data files of their own.

#include <string>
#include <vector>

namespace korvan::testing {

// The values are free-form: layers "E NU THICKNESS SLIP" (layer 5 "E NU"),
// loads "LOAD RADIUS X Y", positions "LAYER X Y Z".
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

}  // namespace korvan::testing
