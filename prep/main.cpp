// korvan-prep: builds a problem data file for korvan by question and answer.
// The data file and the aircraft data file ACDATA are in the current
// directory.

#include <iostream>

#include "prep/run_prep.hpp"

int main() {
  std::ios::sync_with_stdio(false);
  return korvan::prep::runPrep(std::cin, std::cout, std::cerr, ".");
}
