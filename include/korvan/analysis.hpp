#pragma once
// analyse() and Analyser: the responses of a problem, as korvan reports
// them, in each of korvan's integration modes.
//
// Signs are those of korvan's report: normal stresses and strains are
// positive in compression; a downward displacement is negative; the shear
// stresses are those of the usual tension-positive stress tensor, negated
// with it. Tensile strain at the bottom of an asphalt layer is therefore a
// negative normalStrain[0] or [1], and the vertical compressive strain on
// top of the subgrade a positive normalStrain[2].

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "korvan/export.hpp"
#include "korvan/integration_modes.hpp"
#include "korvan/problem.hpp"
#include "korvan/result.hpp"
#include "korvan/value_columns.hpp"

namespace korvan {

// The responses at one evaluation position: the twelve values of the
// report, then the values derived from them that korvan's CSV and JSON
// files add. In the units of the problem (Results::units): where the
// comments say in, psi or mils, an SI problem's results have mm, MPa or um.
struct PositionResult {
  int layer = 0;                     // the layer whose equations gave the responses, from 1
  double x = 0.0, y = 0.0, z = 0.0;  // as given, in

  std::array<double, 3> normalStress{};      // sigma_x, sigma_y, sigma_z, psi
  std::array<double, 3> shearStress{};       // tau_yz, tau_xz, tau_xy, psi
  std::array<double, 3> normalStrain{};      // eps_x, eps_y, eps_z
  std::array<double, 3> displacementMils{};  // u_x, u_y, u_z, mils (0.001 in); um in SI

  // Engineering shear strains gamma = tau / G, with G = E / (2 (1 + nu)) of
  // the position's layer: yz, xz, xy.
  std::array<double, 3> shearStrain{};

  // sigma_1 >= sigma_2 >= sigma_3, psi: sigma_1 the greatest compression,
  // sigma_3 the greatest tension.
  std::array<double, 3> principalStress{};
  // eps_1 >= eps_2 >= eps_3, of the strain tensor with half the engineering
  // shear strains off the diagonal.
  std::array<double, 3> principalStrain{};

  // How far the position's values may be from the exact integrals, as a
  // fraction: the largest of three, each the largest error of a group of
  // responses (the stresses, the normal strains, the displacements)
  // relative to the group's largest magnitude at the position. In accurate
  // mode the adaptive integration's own estimate of its error; in
  // checkedFixedStepping mode how far the fixed stepping's values lie from
  // the check's adaptive ones (a group whose adaptive values are all 0
  // counts any difference as 1). None in fixedStepping mode, and when the
  // check could not be made. The numbers of korvan's CSV column
  // estimated_relative_error.
  std::optional<double> estimatedRelativeError{};
};

// The values of a position in the order of their names, positionValueNames
// (korvan/value_columns.hpp): the columns of korvan's CSV from x_in to eps_3.
inline std::array<double, positionValueNames.size()> valuesOf(const PositionResult& p) {
  return {p.x,
          p.y,
          p.z,
          p.normalStress[0],
          p.normalStress[1],
          p.normalStress[2],
          p.shearStress[0],
          p.shearStress[1],
          p.shearStress[2],
          p.normalStrain[0],
          p.normalStrain[1],
          p.normalStrain[2],
          p.displacementMils[0],
          p.displacementMils[1],
          p.displacementMils[2],
          p.shearStrain[0],
          p.shearStrain[1],
          p.shearStrain[2],
          p.principalStress[0],
          p.principalStress[1],
          p.principalStress[2],
          p.principalStrain[0],
          p.principalStrain[1],
          p.principalStrain[2]};
}

// What a warning is about.
enum class WarningSubject { problem, loadedArea, position };

// Data that the analysis computes but whose results deserve caution: a
// loaded-area radius of more than 8 thicknesses of layer 1 (not in accurate
// mode, whose integration has no such trouble), a depth more than 0.005 in
// outside its position's layer, a depth of 0 in a layer other than 1; in
// checkedFixedStepping mode each position whose printed values the check
// found off by more than 1 % ("POSITION 2: PRINTED VALUES OFF BY MORE THAN
// 1 %: DISPLACEMENT Z -17.971 (ACCURATE -18.804) ...; USE --accurate"), and
// a check that could not be made; in accurate mode and for the check, an
// adaptive integration that did not reach its tolerance within its bounds.
// The same warnings, in the same words, that korvan writes after the
// problem's section of the report in the same mode.
struct Warning {
  WarningSubject subject = WarningSubject::problem;
  int number = 0;  // 1-based number of the loaded area or position; 0 for the problem
  // "DEPTH 4.010 IN. LIES OUTSIDE LAYER 1 (0.000 TO 4.000 IN.)", in the
  // problem's units ("MM." for a LayeredProblem in SI)
  std::string text{};
};

// The rule of the integration over the transform parameter m.
enum class IntegrationRule {
  weddle,   // with adhesion or partial slip at interfaces 1 and 2
  simpson,  // in the full-slip configuration
};

// How the fixed stepping's integration over m went.
struct Integration {
  IntegrationRule rule = IntegrationRule::weddle;
  // The first step in m, in units of 1 / (thickness of layer 1), as the
  // report's "INTEGRATION STEP" shows it.
  double initialStep = 0.0;
  std::int32_t transformPoints = 0;     // values of m at which the layered system was solved
  double lastTransformParameter = 0.0;  // the last m, in the same units
  double lastStep = 0.0;
};

// The mode of an analysis and the tolerance of accurate mode; korvan's
// options --no-check and --accurate[=TOL]. The default is korvan's and
// analyse(problem)'s: checkedFixedStepping, the fixed stepping's values
// with the check's warnings. The fixed stepping alone is
// {.mode = AnalysisMode::fixedStepping}.
struct AnalysisChoice {
  static constexpr double smallestTolerance = smallestAccurateTolerance;
  static constexpr double largestTolerance = largestAccurateTolerance;
  static constexpr double defaultTolerance = defaultAccurateTolerance;
  static constexpr double checkTolerance = korvan::checkTolerance;

  AnalysisMode mode = AnalysisMode::checkedFixedStepping;
  // Accurate mode only: the relative tolerance of the adaptive integration,
  // smallestTolerance to largestTolerance. Each position's responses are
  // computed until the estimated error of each group (stresses, strains,
  // displacements) is at most this fraction of the group's largest
  // magnitude at the position. Not used in the other modes.
  double tolerance = defaultTolerance;
};

// How the adaptive integration went: in accurate mode the values' own, in
// checkedFixedStepping mode the check's.
struct AdaptiveIntegration {
  // False when the integration ended at its bound on the work before every
  // position reached the tolerance: the values are the best it reached,
  // and a Warning names the positions that missed it.
  bool toleranceReached = false;
  double largestEstimatedError = 0.0;  // the largest of the positions' estimates
  std::int64_t transformPoints = 0;    // values of m at which the layered system was solved
  std::int32_t panels = 0;             // Gauss-Kronrod panels of 21 points over m
  // checkedFixedStepping mode: the printed values that the check found off
  // by more than 1 %, of every position. 0 in accurate mode.
  std::int32_t checkFindings = 0;
};

struct Results {
  std::vector<PositionResult> positions{};  // in the order of the problem's positions
  std::vector<Warning> warnings{};
  // The units of every value: a PavementProblem's are US customary, a
  // LayeredProblem's its own.
  Units units = Units::us;
  // Lines that every output of the problem gives besides the warnings: for
  // a structure that the fixed stepping cannot analyse, that the values are
  // the adaptive integration's (then mode is accurate whatever the choice).
  std::vector<std::string> notes{};
  // The fixed stepping's. Accurate mode does not run it: there it stays as
  // Integration{} makes it (transformPoints 0).
  Integration integration{};
  AnalysisMode mode = AnalysisMode::fixedStepping;
  // The tolerance of the adaptive integration: the choice's in accurate
  // mode, AnalysisChoice::checkTolerance in checkedFixedStepping mode; none
  // in fixedStepping mode. korvan's CSV column tolerance.
  std::optional<double> tolerance{};
  // In accurate mode, and in checkedFixedStepping mode when the check was
  // made (a Warning says when it could not be).
  std::optional<AdaptiveIntegration> adaptive{};
};

// Analyses the problem as korvan does by default: the fixed stepping,
// checked (checkedFixedStepping mode), so the values are korvan's to the
// last bit and the warnings are those that korvan writes for the problem,
// the check's among them. The same as analyse(problem, {}). Refused with
// ErrorKind::invalidProblem when the data are outside the limits stated in
// problem.hpp (the Error names the value), with ErrorKind::analysisFailed
// when no result was found. Never gives an infinite or NaN value. Safe to
// call from many threads at once: it keeps no state between calls. Each
// call makes and frees the check's workspace (about 11 MB); for many
// problems keep an Analyser. The fixed stepping alone (korvan --no-check),
// which allocates nothing while the problem is solved and costs a fraction
// of the check's time: analyse(problem, {.mode =
// AnalysisMode::fixedStepping}).
KORVAN_API Result<Results> analyse(const PavementProblem& problem);

// Analyses problems one after another in one mode, reusing what the
// analysis needs besides the problem. The adaptive integration of
// checkedFixedStepping and accurate mode works in a workspace of about
// 11 MB, which an Analyser allocates once, when it is made; nothing is
// allocated while a problem is solved, only its Results and messages are.
// Making the workspace costs time and memory on every call that makes one:
// a program that analyses many problems makes one Analyser (one per
// thread) and keeps it. An Analyser is an object the caller holds, not a
// global, so that threads share no state.
//
// One Analyser serves one thread: it may be moved to another thread, but
// two threads must not use the same Analyser at once. Any number of
// Analysers work at the same time, each on its own thread: they share
// nothing, and a problem's Results do not depend on the Analyser nor on
// what it analysed before. The library keeps no global state.
//
//   korvan::Result<korvan::Analyser> analyser = korvan::Analyser::create(
//       {.mode = korvan::AnalysisMode::accurate, .tolerance = 1e-8});
//   if (!analyser) { std::cerr << analyser.error().message << '\n'; return 1; }
//   for (const korvan::PavementProblem& problem : problems) {
//     const korvan::Result<korvan::Results> results = analyser->analyse(problem);
//     ...
//   }
class KORVAN_API Analyser {
 public:
  // An Analyser for the choice. Refused with ErrorKind::invalidChoice, and
  // the field "tolerance", when the mode is accurate and the tolerance is
  // not a number from 1e-12 to 1e-2 ("THE TOLERANCE 0.5 IS OUTSIDE 1E-12
  // TO 1E-2"), or with the field "mode" when the mode is none of
  // AnalysisMode's. The tolerance of another mode is not looked at.
  static Result<Analyser> create(const AnalysisChoice& choice = {});

  // An Analyser that has been moved from keeps its choice() but no
  // workspace: its analyse() and writeResultFiles with it are refused with
  // ErrorKind::invalidChoice ("THE ANALYSER HAS BEEN MOVED FROM: ..."),
  // formatResults with it analyses with an Analyser of its choice made for
  // the call; it may be assigned to.
  Analyser(Analyser&& other) noexcept;
  Analyser& operator=(Analyser&& other) noexcept;
  Analyser(const Analyser&) = delete;
  Analyser& operator=(const Analyser&) = delete;
  ~Analyser();

  const AnalysisChoice& choice() const noexcept { return choice_; }

  // Analyses the problem in the Analyser's mode: the values, warnings and
  // estimated errors of korvan in the same mode (korvan --no-check, korvan,
  // korvan --accurate=TOL), to the last bit. In checkedFixedStepping mode,
  // the default, the same Results as analyse(problem). Refused as analyse(problem) is; in
  // accurate mode also with ErrorKind::analysisFailed when the adaptive
  // integration gave values that are not finite numbers. A check that
  // fails that way is no refusal: the fixed stepping's values stand, with a
  // Warning ("THE FIXED STEPPING COULD NOT BE CHECKED: ...").
  Result<Results> analyse(const PavementProblem& problem);
  // The same for any structure, in its units: one that the fixed stepping
  // can analyse exactly as the same PavementProblem, any other by the
  // adaptive integration whatever the mode (at the choice's tolerance in
  // accurate mode, at AnalysisChoice::defaultTolerance otherwise), with a
  // note. Refused as analyse(const PavementProblem&) is, and with
  // ErrorKind::invalidProblem for a structure outside the limits of
  // LayeredProblem ("THE NUMBER OF LAYERS 0 IS OUTSIDE 1 TO 1000", field
  // "layers"; "THE SPRING STIFFNESS OF INTERFACE 2 IS NEGATIVE",
  // "interfaces[1].springStiffness").
  Result<Results> analyse(const LayeredProblem& problem);

 private:
  struct State;  // the library's own
  friend struct AnalyserAccess;
  Analyser(const AnalysisChoice& choice, std::unique_ptr<State> state);

  AnalysisChoice choice_;
  std::unique_ptr<State> state_;
};

// Analyses the problem in the chosen mode: Analyser::create(choice) and
// its analyse(problem), so every call makes and frees the Analyser's
// workspace in checkedFixedStepping and accurate mode. For one problem now
// and then; for many, keep an Analyser. Refused as Analyser::create and
// Analyser::analyse are. Safe to call from many threads at once.
KORVAN_API Result<Results> analyse(const PavementProblem& problem, const AnalysisChoice& choice);

// The same for any structure (see Analyser::analyse(const LayeredProblem&)).
KORVAN_API Result<Results> analyse(const LayeredProblem& problem);
KORVAN_API Result<Results> analyse(const LayeredProblem& problem, const AnalysisChoice& choice);

// The library's version, "1.0.0"; the same as the programs' --version.
KORVAN_API std::string version();

}  // namespace korvan
