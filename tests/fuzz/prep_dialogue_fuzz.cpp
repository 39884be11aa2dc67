// Fuzzes korvan-prep's whole dialogue with any typed answers, the aircraft
// data file of the examples beside it. The data file's name is always the
// same (so that nothing is created outside the fuzzer's directory); the
// rest of the keyboard is the input. The dialogue must end at the end of
// the input with status 0 or 1, never loop or crash, and a file it
// completes must read back in korvan.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "analysis/data_file/problem_reader.hpp"
#include "analysis/problem/problem.hpp"
#include "common/free_form.hpp"
#include "prep/run_prep.hpp"
#include "tests/fuzz/fuzz_check.hpp"

namespace {

namespace fs = std::filesystem;

constexpr const char* dataFileName = "fuzz.dat";

// The fuzzer's own directory, made once, with the aircraft data file.
const fs::path& workDirectory() {
  static const fs::path directory = [] {
    std::string pattern = (fs::temp_directory_path() / "korvan-prep-fuzz-XXXXXX").string();
    korvan::fuzz::require(mkdtemp(pattern.data()) != nullptr, "a temporary directory");
    fs::copy_file(fs::path(KORVAN_SOURCE_DIR) / "examples" / "ACDATA",
                  fs::path(pattern) / "ACDATA");
    return fs::path(pattern);
  }();
  return directory;
}

// A data file the dialogue completed is one korvan reads to its end.
void requireReadable(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  korvan::freeform::StreamLineSource lines(file);
  korvan::freeform::Reader reader(lines);
  std::int32_t problemCount = 0;
  korvan::fuzz::require(!korvan::readFileHeader(reader, problemCount), "the header reads");
  korvan::Problem problem;
  for (std::int32_t i = 0; i < problemCount; ++i) {
    korvan::fuzz::require(!korvan::readProblem(reader, problem).failure, "every problem reads");
  }
  korvan::fuzz::require(!reader.readLine(), "nothing follows the last problem");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path& directory = workDirectory();
  std::error_code ignored;
  fs::remove(directory / dataFileName, ignored);
  std::istringstream keyboard(std::string(dataFileName) + "\n" +
                              std::string(reinterpret_cast<const char*>(data), size));
  std::ostringstream screen;
  std::ostringstream errors;
  const int status = korvan::prep::runPrep(keyboard, screen, errors, directory);
  korvan::fuzz::require(status == 0 || status == 1, "the dialogue ends with status 0 or 1");
  korvan::fuzz::require(status == 0 || !errors.str().empty(), "a failed dialogue says why");
  if (status == 0) {
    requireReadable(directory / dataFileName);
  }
  fs::remove(directory / dataFileName, ignored);
  return 0;
}
