#pragma once
// analyse(): the responses of a problem, as korvan reports them.
//
// Signs are those of korvan's report: normal stresses and strains are
// positive in compression; a downward displacement is negative; the shear
// stresses are those of the usual tension-positive stress tensor, negated
// with it. Tensile strain at the bottom of an asphalt layer is therefore a
// negative normalStrain[0] or [1], and the vertical compressive strain on
// top of the subgrade a positive normalStrain[2].

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "korvan/export.hpp"
#include "korvan/problem.hpp"
#include "korvan/result.hpp"

namespace korvan {

// The responses at one evaluation position: the twelve values of the
// report, then the values derived from them that korvan's CSV and JSON
// files add.
struct PositionResult {
  int layer = 0;                     // the layer whose equations gave the responses, 1 to 5
  double x = 0.0, y = 0.0, z = 0.0;  // as given, in

  std::array<double, 3> normalStress{};      // sigma_x, sigma_y, sigma_z, psi
  std::array<double, 3> shearStress{};       // tau_yz, tau_xz, tau_xy, psi
  std::array<double, 3> normalStrain{};      // eps_x, eps_y, eps_z
  std::array<double, 3> displacementMils{};  // u_x, u_y, u_z, mils (0.001 in)

  // Engineering shear strains gamma = tau / G, with G = E / (2 (1 + nu)) of
  // the position's layer: yz, xz, xy.
  std::array<double, 3> shearStrain{};
  // sigma_1 >= sigma_2 >= sigma_3, psi: sigma_1 the greatest compression,
  // sigma_3 the greatest tension.
  std::array<double, 3> principalStress{};
  // eps_1 >= eps_2 >= eps_3, of the strain tensor with half the engineering
  // shear strains off the diagonal.
  std::array<double, 3> principalStrain{};
};

// What a warning is about.
enum class WarningSubject { problem, loadedArea, position };

// Data that the analysis computes but whose results deserve caution: a
// loaded-area radius of more than 8 thicknesses of layer 1, a depth more
// than 0.005 in outside its position's layer, a depth of 0 in a layer
// other than 1. The same warnings that korvan writes after the problem's
// section of the report.
struct Warning {
  WarningSubject subject = WarningSubject::problem;
  int number = 0;      // 1-based number of the loaded area or position; 0 for the problem
  std::string text{};  // "DEPTH 4.010 IN. LIES OUTSIDE LAYER 1 (0.000 TO 4.000 IN.)"
};

// The rule of the integration over the transform parameter m.
enum class IntegrationRule {
  weddle,   // with adhesion or partial slip at interfaces 1 and 2
  simpson,  // in the full-slip configuration
};

// How the integration over m went.
struct Integration {
  IntegrationRule rule = IntegrationRule::weddle;
  // The first step in m, in units of 1 / (thickness of layer 1), as the
  // report's "INTEGRATION STEP" shows it.
  double initialStep = 0.0;
  std::int32_t transformPoints = 0;     // values of m at which the layered system was solved
  double lastTransformParameter = 0.0;  // the last m, in the same units
  double lastStep = 0.0;
};

struct Results {
  std::vector<PositionResult> positions{};  // in the order of the problem's positions
  std::vector<Warning> warnings{};
  Integration integration{};
};

// Analyses the problem: exactly korvan's computation, so the values are
// korvan's to the last bit. Refused with ErrorKind::invalidProblem when the
// data are outside the limits stated in problem.hpp (the Error names the
// value), with ErrorKind::analysisFailed when no result was found. Never
// gives an infinite or NaN value. Safe to call from many threads at once:
// it keeps no state between calls. Nothing is allocated while the problem
// is solved; only its Results and messages are.
KORVAN_API Result<Results> analyse(const PavementProblem& problem);

// The library's version, "1.0.0"; the same as the programs' --version.
KORVAN_API std::string version();

}  // namespace korvan
