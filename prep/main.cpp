// korvan-prep: builds a problem data file for korvan by question and answer.
// The data file and the aircraft data file ACDATA are in the current
// directory.

#include <unistd.h>

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "common/interrupts.hpp"
#include "common/keyboard_buffer.hpp"
#include "common/standard_streams.hpp"
#include "prep/prep_options.hpp"
#include "prep/run_prep.hpp"

int main(int argc, char** argv) {
  korvan::openClosedStandardStreams();
  korvan::ignoreBrokenPipes();
  korvan::ignoreFileSizeLimitSignal();
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (const std::optional<int> status =
          korvan::prep::readPrepOptions(arguments, std::cout, std::cerr)) {
    return *status;
  }
  korvan::ProcessInterrupts interrupts;
  // The keyboard's waits end at an interrupt.
  korvan::KeyboardBuffer keyboardBuffer(STDIN_FILENO, interrupts);
  std::istream keyboard(&keyboardBuffer);
  return korvan::prep::runPrep(keyboard, std::cout, std::cerr, ".", interrupts);
}
