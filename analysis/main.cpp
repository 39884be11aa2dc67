// korvan: linear elastic analysis of five-layer pavements.

#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "analysis/local_time.hpp"
#include "analysis/run_analysis.hpp"
#include "common/standard_streams.hpp"

// Failures thrown as exceptions become a message and exit status 1.
int main(int argc, char** argv) {
  korvan::openClosedStandardStreams();
  try {
    // Skips the program name; with argc 0 the range is empty instead of starting past its end.
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const korvan::SystemClock clock;
    return korvan::runAnalysis(arguments, std::cin, std::cout, std::cerr, clock);
  } catch (const std::exception& failure) {
    // Puts pending results out before the message.
    std::cout.flush();
    std::cerr << "korvan: " << failure.what() << '\n';
    return 1;
  }
}
