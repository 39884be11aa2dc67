#pragma once
// Problems and helpers shared by the tests of the public API. Only the
// public headers are included: these tests see what a caller sees.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>

#include "korvan/korvan.hpp"

namespace korvan {

// How GoogleTest shows a choice in a test's name and failures.
inline void PrintTo(const AnalysisChoice& choice, std::ostream* out) {
  switch (choice.mode) {
    case AnalysisMode::fixedStepping:
      *out << "fixed stepping";
      return;
    case AnalysisMode::checkedFixedStepping:
      *out << "checked fixed stepping";
      return;
    case AnalysisMode::accurate:
      *out << "accurate, tolerance " << choice.tolerance;
      return;
  }
  *out << "mode " << static_cast<int>(choice.mode);
}

}  // namespace korvan

namespace korvan::testing {

// A four-inch asphalt layer on a granular base, dual wheels 13.5 in apart,
// positions under a wheel and between the wheels, at the surface, the bottom
// of the asphalt and the top of the subgrade (layer 5 at 4 + 8 + 10 + 12 in).
inline PavementProblem dualWheelProblem(double asphaltThickness = 4.0) {
  PavementProblem problem;
  problem.title = "DUAL WHEELS ON A FULL-DEPTH STRUCTURE";
  problem.layers = {{{400000.0, 0.35, asphaltThickness},
                     {40000.0, 0.40, 8.0},
                     {20000.0, 0.40, 10.0},
                     {12000.0, 0.45, 12.0},
                     {7500.0, 0.45, 0.0}}};
  problem.loadedAreas = {LoadedArea::withLoad(4500.0, 4.23, 0.0, 0.0),
                         LoadedArea::withLoad(4500.0, 4.23, 13.5, 0.0)};
  const double subgrade = asphaltThickness + 30.0;
  problem.positions = {{0.0, 0.0, 0.0, 1},
                       {0.0, 0.0, asphaltThickness, 1},
                       {6.75, 0.0, asphaltThickness, 1},
                       {0.0, 0.0, subgrade, 5},
                       {6.75, 0.0, subgrade, 5}};
  return problem;
}

inline std::string sourcePath(const std::string& relative) {
  return std::string(KORVAN_SOURCE_DIR) + "/" + relative;
}

inline std::string contentsOf(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A new empty folder, removed with the object.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "korvan-api-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace korvan::testing
