#pragma once
// The frame around an integration engine, the same for each: check the
// problem's data, normalise it into a value of its own, check that again,
// refuse a load too far from a position, let the engine integrate, turn its
// integrals into the result rows and check that they are finite. The
// problem is read only; the results are returned.

#include <optional>
#include <string_view>

#include "analysis/problem/general_problem.hpp"
#include "analysis/problem/normalisation.hpp"
#include "analysis/problem/problem.hpp"
#include "analysis/problem/response_table.hpp"
#include "analysis/problem/result_rows.hpp"

namespace korvan {

// What an engine gives for a normalised problem: the nine integrals of
// every position, the displacement entries in units of L, and the initial
// step of the fixed stepping (0 for an engine without one).
struct EngineIntegrals {
  ResponseTable table;
  double initialStep = 0.0;
};

// An integration engine over the transform parameter. What it learns about
// its run besides the integrals it keeps for its caller to read.
class IntegrationEngine {
 public:
  // nullopt when integrals holds the problem's integrals, or the reason
  // (a fixed text) why the engine cannot give them.
  virtual std::optional<std::string_view> integrate(const NormalisedProblem& problem,
                                                    EngineIntegrals& integrals) = 0;

 protected:
  ~IntegrationEngine() = default;
};

struct FramedResults {
  // nullopt: rows holds the results of positions 1 to positionCount;
  // otherwise why the problem cannot be analysed (then no row is
  // meaningful).
  std::optional<std::string_view> refusal;
  ProblemRows rows{};
};

// Analyses the problem by the engine. Allocates nothing.
FramedResults analyseInFrame(const Problem& problem, IntegrationEngine& engine);

// An integration engine for general structures: as IntegrationEngine, for
// any number of layers and any interface conditions.
class GeneralEngine {
 public:
  virtual std::optional<std::string_view> integrate(const NormalisedGeneralProblem& problem,
                                                    EngineIntegrals& integrals) = 0;

 protected:
  ~GeneralEngine() = default;
};

// Analyses the general problem by the engine, as analyseInFrame does: its
// data checked (findInvalidGeneralData), normalised, integrated, the rows
// formed (the strains with the constants of each position's layer) and
// checked finite. No load is refused as too far: that limit is the fixed
// stepping's. The engine must not be handed a problem of the fixed
// stepping's form by a front end that means to keep its numbers: see
// fixedSteppingFormOf.
FramedResults analyseGeneralInFrame(const GeneralProblem& problem, GeneralEngine& engine);

}  // namespace korvan
