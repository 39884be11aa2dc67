#include "analysis/adaptive/adaptive_integration.hpp"

#include <algorithm>
#include <cmath>
#include <span>

#include "analysis/adaptive/half_space_parts.hpp"
#include "analysis/adaptive/layer_stack.hpp"
#include "analysis/adaptive/transform_points.hpp"
#include "analysis/adaptive/transform_quadrature.hpp"
#include "analysis/adaptive/work_bound.hpp"
#include "analysis/problem/normalisation.hpp"
#include "analysis/problem/problem_frame.hpp"
#include "common/command_line.hpp"

namespace korvan {

namespace adaptive {

// The large per-problem records, kept in the workspace rather than on the
// stack.
struct AnalysisScratch {
  TransformProblem transform;
  TransformIntegrals integrals;
  ComponentVector halfSpace{};
  ComponentVector halfSpaceError{};
  CircleIntegralMemo circles;
};

namespace {

// "THE TOLERANCE IS NOT A NUMBER FROM 1E-12 TO 1E-2", from the limits.
std::string_view toleranceOutOfRange() {
  static const std::string text = [] {
    std::string range = cli::powerOfTenText(smallestAccurateTolerance) + " TO " +
                        cli::powerOfTenText(largestAccurateTolerance);
    for (char& c : range) c = c == 'e' ? 'E' : c;
    return "THE TOLERANCE IS NOT A NUMBER FROM " + range;
  }();
  return text;
}

bool validTolerance(double tolerance) {
  return tolerance >= smallestAccurateTolerance && tolerance <= largestAccurateTolerance;
}

// The responses of a position fall into three groups, each held to the
// tolerance relative to its own largest magnitude: the six stresses, the
// three normal strains (formed from the stresses) and the three
// displacements.
struct PositionScales {
  double stress = 0.0;
  double strain = 0.0;
  double displacement = 0.0;
};

struct LayerConstants {
  double E = 1.0;
  double nu = 0.0;
};

// The moduli and Poisson's ratios of a structure's layers, layer 1 first.
struct StructureConstants {
  std::span<const double> modulus;
  std::span<const double> poissonRatio;
};

// The constants that the strains of a position are formed with.
LayerConstants strainConstantsOf(const NormalisedProblem& problem, const StructureConstants& layers,
                                 int i) {
  const int count = static_cast<int>(layers.modulus.size());
  const int layer = problem.positionLayer[i];
  const int k = (layer >= 1 && layer <= count) ? layer - 1 : count - 1;
  return {layers.modulus[k], layers.poissonRatio[k]};
}

PositionScales scalesOf(const double* row, const LayerConstants& constants) {
  PositionScales s;
  for (int c = normalStressX; c <= shearStressXY; ++c)
    s.stress = std::max(s.stress, std::fabs(row[c]));
  for (int c = verticalDisplacement; c <= displacementY; ++c) {
    s.displacement = std::max(s.displacement, std::fabs(row[c]));
  }
  const double sx = row[normalStressX], sy = row[normalStressY], sz = row[normalStressZ];
  const double nu = constants.nu;
  s.strain = std::max({std::fabs(sz - (sx + sy) * nu), std::fabs(sx - (sy + sz) * nu),
                       std::fabs(sy - (sx + sz) * nu)}) /
             constants.E;
  return s;
}

// An error relative to its scale. Without a load every response, every
// error and every floor is 0: the error is then 0, not 0 / 0.
double relative(double error, double scale) {
  if (scale > 0.0) return error / scale;
  return error > 0.0 ? 1.0 : 0.0;
}

class PositionAllowance final : public ErrorAllowance {
 public:
  PositionAllowance(const NormalisedProblem& normalised, const StructureConstants& layers,
                    const AnalysisScratch& scratch, double tolerance)
      : normalised_(normalised), layers_(layers), scratch_(scratch), tolerance_(tolerance) {
    double pressure = 0.0, spread = 0.0, softest = layers.modulus[0];
    for (int j = 0; j < loadedAreasOf(normalised); ++j) {
      pressure = std::max(pressure, std::fabs(normalised.pressure[j]));
      spread = std::max(spread, std::fabs(normalised.pressure[j] * normalised.radius[j]));
    }
    for (const double E : layers.modulus) softest = std::min(softest, E);
    // Floors far below anything printed, so that a response that is 0
    // (a shear on a plane of symmetry) does not ask for the impossible.
    stressFloor_ = 1.0e-9 * pressure;
    displacementFloor_ = 1.0e-9 * spread / softest;
  }

  void allowed(const ComponentVector& integrals, ComponentVector& allowance) const override {
    for (int i = 0; i < positionsOf(normalised_); ++i) {
      const int base = i * responseComponentCount;
      double row[responseComponentCount];
      for (int c = 0; c < responseComponentCount; ++c) {
        row[c] = integrals[base + c] + scratch_.halfSpace[base + c];
      }
      const LayerConstants constants = strainConstantsOf(normalised_, layers_, i);
      const PositionScales s = scalesOf(row, constants);
      // A stress error e changes a strain by at most (1 + 2|nu|) e / E.
      const double strainBound = s.strain * constants.E / (1.0 + 2.0 * std::fabs(constants.nu));
      const double stress = tolerance_ * std::max(std::min(s.stress, strainBound), stressFloor_);
      const double displacement = tolerance_ * std::max(s.displacement, displacementFloor_);
      for (int c = 0; c < responseComponentCount; ++c) {
        const double budget = c <= displacementY ? displacement : stress;
        allowance[base + c] = std::max(0.0, budget - scratch_.halfSpaceError[base + c]);
      }
    }
  }

  // The largest error of a position relative to its group scales.
  double relativeError(int i, const double* row, const double* error) const {
    const LayerConstants constants = strainConstantsOf(normalised_, layers_, i);
    const PositionScales s = scalesOf(row, constants);
    double stressError = 0.0, displacementError = 0.0;
    for (int c = normalStressX; c <= shearStressXY; ++c)
      stressError = std::max(stressError, error[c]);
    for (int c = verticalDisplacement; c <= displacementY; ++c) {
      displacementError = std::max(displacementError, error[c]);
    }
    const double strainError =
        (std::max({error[normalStressX], error[normalStressY], error[normalStressZ]}) *
         (1.0 + 2.0 * std::fabs(constants.nu))) /
        constants.E;
    return std::max({relative(stressError, std::max(s.stress, stressFloor_)),
                     relative(strainError, std::max(s.strain, stressFloor_ / constants.E)),
                     relative(displacementError, std::max(s.displacement, displacementFloor_))});
  }

 private:
  const NormalisedProblem& normalised_;
  StructureConstants layers_;
  const AnalysisScratch& scratch_;
  double tolerance_;
  double stressFloor_ = 0.0;
  double displacementFloor_ = 0.0;
};

// The half-space of layer 1's material, which the layer-1 integrands leave
// out: closed forms at the surface, integrals over the circles below it.
QuadratureStop addHalfSpaceParts(const NormalisedProblem& normalised,
                                 const HalfSpaceMaterial& material, double tolerance,
                                 AnalysisScratch& s) {
  QuadratureStop stop = QuadratureStop::toleranceReached;
  std::fill(s.halfSpace.begin(), s.halfSpace.end(), 0.0);
  std::fill(s.halfSpaceError.begin(), s.halfSpaceError.end(), 0.0);
  s.circles.reset(0.05 * tolerance);
  for (int i = 0; i < positionsOf(normalised); ++i) {
    const double z = normalised.positionZ[i];
    const bool surface = z == 0.0;
    if (!surface && normalised.positionLayer[i] != 1) continue;
    ResponseComponents row{}, error{};
    for (int j = 0; j < loadedAreasOf(normalised); ++j) {
      const HalfSpaceLoad load{normalised.pressure[j], normalised.radius[j]};
      const PlanOffset offset = planOffset(normalised.x[j], normalised.y[j],
                                           normalised.positionX[i], normalised.positionY[i]);
      if (surface) {
        addSurfaceHalfSpace(row, load, offset, material);
      } else {
        stop = worseOf(stop, addBuriedHalfSpace(row, error, load, offset, z, material, s.circles));
      }
    }
    const int base = i * responseComponentCount;
    for (int c = 0; c < responseComponentCount; ++c) {
      s.halfSpace[base + c] = row[c];
      s.halfSpaceError[base + c] = error[c];
    }
  }
  return stop;
}

// The integration of a problem whose transform problem is prepared (when
// it has a transform part: a structure of one layer is its half-space
// part alone), its responses into integrated and their estimated errors
// into results.
void integrateAndEstimate(const NormalisedProblem& normalised, const StructureConstants& layers,
                          bool transformPart, const AdaptiveSettings& settings,
                          AdaptiveWorkspace& workspace, AdaptiveResults& results,
                          EngineIntegrals& integrated) {
  AnalysisScratch& s = workspace.scratch();
  const double tolerance = settings.tolerance;
  const double integrationTolerance = std::min(tolerance, loosestIntegratedTolerance);
  s.transform.panelError = settings.panelError;
  s.transform.maxWork =
      settings.maxWork > 0 ? settings.maxWork : transformWorkBoundAt(integrationTolerance);
  const HalfSpaceMaterial material{layers.poissonRatio[0], layers.modulus[0]};
  const QuadratureStop halfSpaceStop =
      addHalfSpaceParts(normalised, material, integrationTolerance, s);
  const PositionAllowance allowance(normalised, layers, s, integrationTolerance);
  if (transformPart) {
    integrateTransform(s.transform, allowance, settings.maxPanels, workspace.transform(),
                       s.integrals);
  } else {
    s.integrals = TransformIntegrals{};
  }

  const int positionCount = positionsOf(normalised);
  double largestError = 0.0;
  for (int i = 0; i < positionCount; ++i) {
    const int base = i * responseComponentCount;
    double row[responseComponentCount], error[responseComponentCount];
    for (int c = 0; c < responseComponentCount; ++c) {
      row[c] = s.integrals.value[base + c] + s.halfSpace[base + c];
      error[c] = s.integrals.error[base + c] + s.halfSpaceError[base + c];
      integrated.table.rows[i][c] = row[c];
    }
    results.estimatedError[i] = allowance.relativeError(i, row, error);
    largestError = std::max(largestError, results.estimatedError[i]);
  }
  results.summary.transformPoints = s.integrals.transformPoints;
  results.summary.panels = s.integrals.panels;
  results.summary.largestEstimatedError = largestError;
  results.summary.transformStop = s.integrals.stop;
  results.summary.halfSpaceStop = halfSpaceStop;
  if (s.integrals.farLoad >= 0) {
    const int i = s.integrals.farPosition, j = s.integrals.farLoad;
    results.summary.farLoad = j + 1;
    results.summary.farPosition = i + 1;
    results.summary.farDistance =
        s.transform.distances[s.transform.planPairs[i][j].distanceSlot] * normalised.lengthUnit;
  }
  results.summary.toleranceReached =
      worseOf(s.integrals.stop, halfSpaceStop) == QuadratureStop::toleranceReached &&
      largestError <= tolerance;
}

double integrationToleranceOf(const AdaptiveSettings& settings) {
  return std::min(settings.tolerance, loosestIntegratedTolerance);
}

// The adaptive integration as an engine of the frame: the integrals of a
// normalised problem and, kept in results, their estimated errors; of five
// layers by their own solution, of a general structure by the stack.
class AdaptiveEngine final : public IntegrationEngine, public GeneralEngine {
 public:
  AdaptiveEngine(const AdaptiveSettings& settings, AdaptiveWorkspace& workspace,
                 AdaptiveResults& results)
      : settings_(settings), workspace_(workspace), results_(results) {}

  std::optional<std::string_view> integrate(const NormalisedProblem& normalised,
                                            EngineIntegrals& integrated) override {
    prepareTransformProblem(normalised, normalised.interfaceDepth,
                            integrationToleranceOf(settings_), workspace_.scratch().transform);
    integrateAndEstimate(normalised, {normalised.modulus, normalised.poissonRatio}, true, settings_,
                         workspace_, results_, integrated);
    return std::nullopt;
  }

  std::optional<std::string_view> integrate(const NormalisedGeneralProblem& problem,
                                            EngineIntegrals& integrated) override {
    LayerStack& stack = workspace_.stack();
    stack.prepare(problem);
    const bool layered = stack.layerCount() > 1;
    if (layered) {
      prepareTransformProblem(problem.loading, stack, integrationToleranceOf(settings_),
                              workspace_.scratch().transform);
    }
    integrateAndEstimate(problem.loading, {problem.modulus, problem.poissonRatio}, layered,
                         settings_, workspace_, results_, integrated);
    return std::nullopt;
  }

 private:
  const AdaptiveSettings& settings_;
  AdaptiveWorkspace& workspace_;
  AdaptiveResults& results_;
};

// The frame's analysis frame(engine) by the adaptive integration.
template <class Frame>
std::optional<std::string_view> analyseInFrameBy(Frame frame, const AdaptiveSettings& settings,
                                                 AdaptiveWorkspace& workspace,
                                                 AdaptiveResults& results) {
  results = AdaptiveResults{};
  if (!validTolerance(settings.tolerance)) return toleranceOutOfRange();
  AdaptiveEngine engine(settings, workspace, results);
  const FramedResults framed = frame(engine);
  results.rows = framed.rows;
  return framed.refusal;
}

}  // namespace
}  // namespace adaptive

AdaptiveWorkspace::AdaptiveWorkspace(int panelCapacity)
    : transform_(std::make_unique<adaptive::TransformWorkspace>(panelCapacity)),
      scratch_(std::make_unique<adaptive::AnalysisScratch>()),
      stack_(std::make_unique<adaptive::LayerStack>()) {}

AdaptiveWorkspace::~AdaptiveWorkspace() = default;

std::optional<std::string_view> analyseAdaptively(const Problem& problem,
                                                  const AdaptiveSettings& settings,
                                                  AdaptiveWorkspace& workspace,
                                                  AdaptiveResults& results) {
  return adaptive::analyseInFrameBy(
      [&](adaptive::AdaptiveEngine& engine) { return analyseInFrame(problem, engine); }, settings,
      workspace, results);
}

std::optional<std::string_view> analyseGeneralAdaptively(const GeneralProblem& problem,
                                                         const AdaptiveSettings& settings,
                                                         AdaptiveWorkspace& workspace,
                                                         AdaptiveResults& results) {
  return adaptive::analyseInFrameBy(
      [&](adaptive::AdaptiveEngine& engine) { return analyseGeneralInFrame(problem, engine); },
      settings, workspace, results);
}

}  // namespace korvan
