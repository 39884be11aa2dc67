// Not a benchmark: how often the back-calculation's 95 % intervals cover
// the true moduli. For a three-, a four- and a five-layer structure, BASINS
// synthetic basins (korvan's own, accurate mode at 1e-10, nine sensors)
// with normal noise of 1 % of each reading + 1 um (a fixed random seed),
// each fitted from the same seeds (the truth times 0.5 and 2 in turn);
// per layer the share of intervals that hold the truth, the median factor
// high / low of the interval, and the share flagged undetermined; per
// structure the median forward analyses and the fits that did not
// converge.
// With --profile, the fits take BackcalcOptions::profileIntervals.
//   build/bench/backcalc_coverage [BASINS] [--profile]   (200 by default)

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "korvan/backcalc.hpp"
#include "korvan/korvan.hpp"

namespace {

using namespace korvan;

struct Structure {
  std::string name;
  LayeredProblem truth;
};

std::vector<Structure> structures() {
  Structure three{"three layers, bonded", {}};
  three.truth.layers = {{5.0e5, 0.35, 6.0}, {3.0e4, 0.4, 12.0}, {1.2e4, 0.45, 0.0}};
  Structure four{"four layers, partial slip and spring", {}};
  four.truth.layers = {
      {4.0e5, 0.3, 4.0}, {1.0e5, 0.35, 6.0}, {3.0e4, 0.4, 12.0}, {8.0e3, 0.45, 0.0}};
  four.truth.interfaces = {Interface::partialSlip(0.6), Interface::spring(2.0e4),
                           Interface::bonded()};
  Structure five{"five layers, partial slip at interface 2", {}};
  five.truth.layers = {{6.0e5, 0.35, 4.0},
                       {2.0e5, 0.35, 4.0},
                       {4.0e4, 0.4, 8.0},
                       {2.0e4, 0.4, 12.0},
                       {8.0e3, 0.45, 0.0}};
  five.truth.interfaces = {Interface::bonded(), Interface::partialSlip(0.8), Interface::bonded(),
                           Interface::bonded()};
  return {three, four, five};
}

constexpr double load = 9000.0, radius = 5.91;
const std::vector<double> offsets{0.0, 8.0, 12.0, 18.0, 24.0, 36.0, 48.0, 60.0, 72.0};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int basins = 200;
  BackcalcOptions options;
  for (int a = 1; a < argc; ++a) {
    if (std::string(argv[a]) == "--profile") {
      options.profileIntervals = true;
    } else {
      basins = std::atoi(argv[a]);
    }
  }
  std::printf("%d basins per structure, 1 %% + 1 um noise, nine sensors, %s intervals\n\n", basins,
              options.profileIntervals ? "profile" : "linearised");
  for (const Structure& s : structures()) {
    LayeredProblem p = s.truth;
    p.loadedAreas = {LoadedArea::withLoad(load, radius, 0.0, 0.0)};
    for (const double r : offsets) p.positions.push_back({r, 0.0, 0.0, 1});
    const Result<Results> results =
        analyse(p, {.mode = AnalysisMode::accurate, .tolerance = 1e-10});
    if (!results) {
      std::fprintf(stderr, "%s\n", results.error().message.c_str());
      return 1;
    }
    std::vector<double> basin;
    for (const PositionResult& position : results->positions)
      basin.push_back(-position.displacementMils[2]);
    LayeredProblem seeds = s.truth;
    for (std::size_t k = 0; k < seeds.layers.size(); ++k)
      seeds.layers[k].modulus *= k % 2 ? 2.0 : 0.5;

    const std::size_t n = s.truth.layers.size();
    std::vector<int> covered(n, 0), undetermined(n, 0);
    std::vector<std::vector<double>> factor(n);
    std::vector<double> analyses;
    int notConverged = 0;
    std::mt19937_64 random(24);
    std::normal_distribution<double> unit(0.0, 1.0);
    for (int b = 0; b < basins; ++b) {
      Drop d;
      d.load = load;
      d.radius = radius;
      d.offsets = offsets;
      for (const double w : basin)
        d.deflections.push_back(w + (0.01 * w + 1.0 / 25.4) * unit(random));
      const Result<Backcalculation> fit = backcalculate(seeds, {d}, options);
      if (!fit) {
        std::fprintf(stderr, "%s\n", fit.error().message.c_str());
        return 1;
      }
      analyses.push_back(fit->forwardAnalyses);
      notConverged += fit->converged ? 0 : 1;
      for (std::size_t k = 0; k < n; ++k) {
        const double truth = s.truth.layers[k].modulus;
        const auto& iv = fit->intervals[k];
        covered[k] += iv[0] <= truth && truth <= iv[1];
        factor[k].push_back(iv[1] / iv[0]);
      }
      for (const int k : fit->undetermined) ++undetermined[k];
    }
    std::printf("%s: median forward analyses %.0f, not converged %d\n", s.name.c_str(),
                median(analyses), notConverged);
    std::printf("  layer  covered %%  median factor  undetermined %%\n");
    for (std::size_t k = 0; k < n; ++k) {
      std::printf("  %5zu  %9.1f  %13.2f  %14.1f\n", k + 1, 100.0 * covered[k] / basins,
                  median(factor[k]), 100.0 * undetermined[k] / basins);
    }
    std::printf("\n");
  }
  return 0;
}
