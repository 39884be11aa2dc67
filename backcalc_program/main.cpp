// korvan-backcalc: the layer moduli that deflectometer drops imply.

#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "backcalc_program/run_backcalc.hpp"
#include "common/interrupts.hpp"
#include "common/standard_streams.hpp"
#include "korvan/backcalc.hpp"

int main(int argc, char** argv) {
  korvan::openClosedStandardStreams();
  korvan::ignoreBrokenPipes();
  korvan::ignoreFileSizeLimitSignal();
  korvan::ProcessInterrupts interrupts;
  try {
    // argc can be 0; the range is then empty instead of starting past its end.
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    return korvan::backcalc::runBackcalc(arguments, std::cout, std::cerr, korvan::backcalculate,
                                         interrupts);
  } catch (const std::exception& failure) {
    // The table text written so far goes out before the message, so the two appear in order when
    // both streams share a screen.
    std::cout.flush();
    std::cerr << "korvan-backcalc: " << failure.what() << '\n';
    return 1;
  }
}
