#pragma once
// What a back-calculation fits, checked and in the analysis's units (lb,
// in, psi, mils): the structure, each layer's role resolved to the free or
// fixed layer whose modulus it takes, the bounds in log modulus, and the
// drops grouped by plate and sensors, since a basin is linear in the
// pressure and one forward analysis serves every drop of a group.

#include <string>
#include <vector>

#include "analysis/problem/general_problem.hpp"
#include "korvan/backcalc.hpp"
#include "korvan/problem.hpp"
#include "korvan/result.hpp"

namespace korvan::backcalc {

// The most layers a back-calculation takes: each transform point solves
// their conditions whole (4 n - 2 unknowns).
inline constexpr int maxFitLayers = 30;

// A free modulus without a bound is still held within this factor of its
// seed, so that a basin no structure fits cannot drive it to overflow.
inline constexpr double widestRange = 1.0e6;

struct FitLayer {
  ModulusRole role = ModulusRole::free;  // tied ones resolved: the role of their root
  int root = 0;                          // the free or fixed layer whose modulus it takes
  bool tied = false;
  double lowerLn = 0.0, upperLn = 0.0;  // of a free root: ln psi
  bool lowerGiven = false, upperGiven = false;
};

struct FitGroup {
  double radius = 0.0;          // in
  std::vector<double> offsets;  // in
};

struct FitDrop {
  int group = 0;
  double pressure = 0.0;                      // psi
  std::vector<double> measured, uncertainty;  // mils
};

struct FitProblem {
  Units units = Units::us;
  GeneralProblem structure;  // its loading empty
  std::vector<double> seed;  // psi, per layer
  std::vector<FitLayer> layers;
  std::vector<int> freeLayers;  // the free roots, ascending
  std::vector<FitGroup> groups;
  std::vector<FitDrop> drops;
  int readings = 0;
};

// Checks and converts; refused with ErrorKind::invalidProblem and the field
// ("drops[2].offsets[4]", "layers[3].tiedTo") of the first value that cannot
// be fitted.
Result<FitProblem> fitProblemOf(const LayeredProblem& structure, const std::vector<Drop>& drops,
                                const BackcalcOptions& options);

// The default uncertainty of a reading (mils): 1 % of its magnitude + 1 um.
double defaultUncertainty(double readingMils);

}  // namespace korvan::backcalc
