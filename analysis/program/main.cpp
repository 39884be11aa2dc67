// korvan: linear elastic analysis of five-layer pavements.

#include <unistd.h>

#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "analysis/program/run_analysis.hpp"
#include "analysis/report/local_time.hpp"
#include "common/interrupts.hpp"
#include "common/keyboard_buffer.hpp"
#include "common/standard_streams.hpp"

int main(int argc, char** argv) {
  korvan::openClosedStandardStreams();
  korvan::ignoreBrokenPipes();
  korvan::ignoreFileSizeLimitSignal();
  korvan::ProcessInterrupts interrupts;
  try {
    // The keyboard's waits end at an interrupt, so that it reaches a prompt.
    korvan::KeyboardBuffer keyboardBuffer(STDIN_FILENO, interrupts);
    std::istream keyboard(&keyboardBuffer);
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const korvan::SystemClock clock;
    return korvan::runAnalysis(arguments, keyboard, std::cout, std::cerr, clock, interrupts);
  } catch (const std::exception& failure) {
    std::cout.flush();
    std::cerr << "korvan: " << failure.what() << '\n';
    return 1;
  }
}
