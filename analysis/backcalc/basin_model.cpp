/*
 * Scales unit-pressure basins, one analysis per group of drops, to the readings of each drop in
 * mils. The constructor settles the tolerances and the row of each reading once; analyse() then
 * refills the same vector and matrix at new moduli, so references to them show the latest analysis
 * only.
 */
#include "analysis/backcalc/basin_model.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace korvan::backcalc {

namespace {
constexpr double milsPerInch = 1000.0;
}

BasinModel::BasinModel(const FitProblem& fit) : fit_(fit) {
  const NormalisedGeneralProblem normalised = normaliseGeneralProblem(fit.structure);
  lengthUnit_ = normalised.loading.lengthUnit;
  const double L = lengthUnit_;
  forwards_.resize(fit.groups.size());
  allowances_.resize(fit.groups.size());
  for (std::size_t g = 0; g < fit.groups.size(); ++g) {
    const FitGroup& group = fit.groups[g];
    std::vector<double> offsets;
    for (const double r : group.offsets) offsets.push_back(r / L);
    forwards_[g].prepare(normalised, group.radius / L, offsets);
    // Infinity lets the first drop of the group set each allowance through the minimum below.
    allowances_[g].assign(offsets.size(), std::numeric_limits<double>::infinity());
  }
  smallestUncertainty_ = std::numeric_limits<double>::infinity();
  cutTolerance_.assign(fit.groups.size(), 1.0);
  int reading = 0;
  for (const FitDrop& drop : fit.drops) {
    firstReading_.push_back(reading);
    reading += static_cast<int>(drop.measured.size());
    std::vector<double>& allowance = allowances_[drop.group];
    // The forward's deflections are in L per psi of pressure.
    const double toMils = drop.pressure * L * milsPerInch;
    // One integration serves every drop of a group, so the tightest need at each sensor wins. At
    // 100 psi and L = 6 in, toMils is 600000, and an uncertainty of 0.05 mils allows 0.001 * 0.05
    // / 600000, about 8.3e-11.
    for (std::size_t s = 0; s < drop.uncertainty.size(); ++s) {
      allowance[s] =
          std::min(allowance[s], integrationShareOfUncertainty * drop.uncertainty[s] / toMils);
      smallestUncertainty_ = std::min(smallestUncertainty_, drop.uncertainty[s]);
      // The first cut follows the reading's relative uncertainty, a
      // hundredth of it: coarser panels than the allowance alone would
      // ask for, which the driver bisects where they fall short.
      const double reading = std::fabs(drop.measured[s]);
      // A zero reading has no relative uncertainty and would divide by zero. A reading of 10 mils
      // known to 0.1 gives 0.01 * 0.1 / 10 = 1e-4.
      if (reading > 0.0) {
        cutTolerance_[drop.group] = std::min(
            cutTolerance_[drop.group], firstCutShareOfUncertainty * drop.uncertainty[s] / reading);
      }
    }
  }
  computed_.resize(reading);
  slopes_.resize(reading, static_cast<Eigen::Index>(fit.seed.size()));
}

void BasinModel::analyse(std::span<const double> moduli) {
  ++analyses_;
  reached_ = true;
  for (std::size_t g = 0; g < forwards_.size(); ++g) {
    const BasinRun run = forwards_[g].run(moduli, allowances_[g], cutTolerance_[g]);
    // One group that stops short clears the flag, but the others still run and all rows are
    // filled.
    reached_ = reached_ && run.stop == adaptive::QuadratureStop::toleranceReached;
  }
  const int layers = static_cast<int>(moduli.size());
  double largestError = 0.0;
  for (std::size_t d = 0; d < fit_.drops.size(); ++d) {
    const FitDrop& drop = fit_.drops[d];
    const BasinForward& forward = forwards_[drop.group];
    const double toMils = drop.pressure * lengthUnit_ * milsPerInch;
    for (int s = 0; s < forward.sensorCount(); ++s) {
      const int i = firstReading_[d] + s;
      computed_(i) = forward.deflection(s) * toMils;
      for (int j = 0; j < layers; ++j) slopes_(i, j) = forward.derivative(s, j) * toMils;
      largestError = std::max(largestError, forward.error(s) * toMils);
    }
  }
  // The two extremes may come from different readings, so no single reading has a larger ratio
  // than this.
  errorRatio_ = largestError / smallestUncertainty_;
}

}  // namespace korvan::backcalc
