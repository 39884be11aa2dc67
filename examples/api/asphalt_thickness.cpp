// The two design strains of a flexible pavement over a range of asphalt
// thicknesses, under a dual wheel: the horizontal tensile strain at the
// bottom of the asphalt (fatigue cracking) and the vertical compressive
// strain on top of the subgrade (rutting).
//
//   asphalt_thickness [DATAFILE]
//
// With DATAFILE the problems are also written to that new problem data
// file, for korvan to analyse the same problems.

#include <algorithm>
#include <cstdio>
#include <korvan/korvan.hpp>
#include <vector>

namespace {

// 9000 lb on two wheels 13.5 in apart, each 4500 lb on a radius of 4.23 in
// (80 psi).
constexpr double wheelLoad = 4500.0;
constexpr double wheelRadius = 4.23;
constexpr double wheelSpacing = 13.5;
// Base 8 in, subbase 10 in, improved subgrade 12 in, then the subgrade.
constexpr double belowAsphalt = 8.0 + 10.0 + 12.0;

korvan::PavementProblem structureWith(double asphalt) {
  korvan::PavementProblem problem;
  char title[80];
  std::snprintf(title, sizeof title, "ASPHALT %.1f IN. ON 30 IN. OF GRANULAR LAYERS, DUAL WHEEL",
                asphalt);
  problem.title = title;
  problem.layers = {{{400000.0, 0.35, asphalt},  // asphalt
                     {40000.0, 0.40, 8.0},       // base
                     {20000.0, 0.40, 10.0},      // subbase
                     {12000.0, 0.45, 12.0},      // improved subgrade
                     {7500.0, 0.45, 0.0}}};      // subgrade, semi-infinite
  problem.loadedAreas = {korvan::LoadedArea::withLoad(wheelLoad, wheelRadius, 0.0, 0.0),
                         korvan::LoadedArea::withLoad(wheelLoad, wheelRadius, wheelSpacing, 0.0)};
  // Under a wheel and midway between the wheels, at the bottom of the
  // asphalt (its own side of the interface) and on top of the subgrade.
  const double subgrade = asphalt + belowAsphalt;
  problem.positions = {{0.0, 0.0, asphalt, 1},
                       {wheelSpacing / 2, 0.0, asphalt, 1},
                       {0.0, 0.0, subgrade, 5},
                       {wheelSpacing / 2, 0.0, subgrade, 5}};
  return problem;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<double> thicknesses{3.0, 4.0, 5.0, 6.0, 7.0, 8.0};
  std::vector<korvan::PavementProblem> problems;
  for (double asphalt : thicknesses) problems.push_back(structureWith(asphalt));

  if (argc > 1) {
    const korvan::Result<void> written = korvan::writeDataFile(argv[1], problems);
    if (!written) {
      std::fprintf(stderr, "asphalt_thickness: %s\n", written.error().message.c_str());
      return 1;
    }
  }

  std::printf("korvan %s: dual wheel 2 x %.0f lb, %.1f in apart\n", korvan::version().c_str(),
              wheelLoad, wheelSpacing);
  std::printf("asphalt  tensile strain   vertical strain\n");
  std::printf("  in     bottom of AC     top of subgrade   (microstrain)\n");
  for (const korvan::PavementProblem& problem : problems) {
    const korvan::Result<korvan::Results> results = korvan::analyse(problem);
    if (!results) {
      std::fprintf(stderr, "asphalt_thickness: %s\n", results.error().message.c_str());
      return 1;
    }
    const std::vector<korvan::PositionResult>& at = results->positions;
    // Compression is positive: tension is the most negative horizontal
    // strain.
    const double tensile = -std::min({at[0].normalStrain[0], at[0].normalStrain[1],
                                      at[1].normalStrain[0], at[1].normalStrain[1]});
    const double vertical = std::max(at[2].normalStrain[2], at[3].normalStrain[2]);
    std::printf("%5.1f %14.1f %17.1f\n", problem.layers[0].thickness, tensile * 1e6,
                vertical * 1e6);
    for (const korvan::Warning& warning : results->warnings) {
      std::printf("      warning: %s\n", warning.text.c_str());
    }
  }
  return 0;
}
