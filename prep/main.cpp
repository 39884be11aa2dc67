// korvan-prep: builds a problem data file for korvan by question and answer.
// The data file and the aircraft data file ACDATA are in the current
// directory.

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "common/standard_streams.hpp"
#include "prep/prep_options.hpp"
#include "prep/run_prep.hpp"

int main(int argc, char** argv) {
  korvan::openClosedStandardStreams();
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (const std::optional<int> status =
          korvan::prep::readPrepOptions(arguments, std::cout, std::cerr)) {
    return *status;
  }
  return korvan::prep::runPrep(std::cin, std::cout, std::cerr, ".");
}
