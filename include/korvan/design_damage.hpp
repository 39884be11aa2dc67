#pragma once
// Damage over a traffic mix by Miner's rule, the design life, and the
// thickness of a layer that lasts.
//
// A design case is a structure, load groups (an axle or gear as its wheels
// in the plan, with its repetitions in the first year) and periods (the
// seasons, each with its own layer moduli and share of the traffic). For
// every group and period the critical strains are searched
// (design_critical.hpp) and turned into allowable repetitions by the
// transfer functions (design_transfer.hpp); the damage of a mode is the
// sum over groups and periods of repetitions / allowable repetitions.

#include <optional>
#include <string>
#include <vector>

#include "korvan/analysis.hpp"
#include "korvan/design_critical.hpp"
#include "korvan/design_transfer.hpp"
#include "korvan/export.hpp"
#include "korvan/problem.hpp"
#include "korvan/result.hpp"
#include "korvan/units.hpp"

namespace korvan::design {

struct LoadGroup {
  std::string name{};
  std::vector<LoadedArea>
      wheels{};  // the axle or gear: its loaded areas in the plan, in the structure's units
  double repetitions = 0.0;  // in the first year; 0 or more
};

struct Period {
  std::string name{};
  // The moduli of every layer in this period, in the structure's units;
  // empty: the structure's.
  std::vector<double> moduli{};
  double trafficShare =
      1.0;  // the share of each year's repetitions, 0 to 1; the shares add up to 1
};

struct DesignCase {
  // The layers and interfaces, of any structure, in either units (the
  // moduli are converted to psi for the transfer functions); its loads
  // and positions are not used.
  LayeredProblem structure{};
  std::vector<LoadGroup> groups{};
  // Empty: one period of the structure's moduli and all the traffic.
  std::vector<Period> periods{};
  std::vector<int> boundLayers{1};     // fatigue at the bottom of each
  std::optional<int> subgradeLayer{};  // rutting on top of it; the last layer when not given
  std::vector<int> unboundLayers{};    // rutting on top of each of these too
  // The fatigue model of each bound layer (one for all when it holds one)
  // and the rutting model; the Asphalt Institute's when empty.
  std::vector<TransferFunction> fatigue{};
  std::optional<TransferFunction> rutting{};
  double designYears = 20.0;  // above 0
  double growthRate = 0.0;    // of the repetitions per year, a fraction above -1
  // Of the critical-point search, in the structure's length unit; as
  // CriticalSearch's when not given.
  std::optional<double> resolution{};
};

// The damage of one mode in one group and period.
struct ModeDamage {
  DamageMode mode = DamageMode::fatigue;
  int layer = 0;
  double strain = 0.0;     // the critical strain's magnitude (0 or less: none of that sense)
  double allowable = 0.0;  // N; 0 when the strain gives no damage
  double damage = 0.0;     // the design period's repetitions / N
  // The damage's error implied by the strain's estimated relative error
  // delta: about k2 delta times the damage (none when the check gave no
  // estimate, counted as 0).
  double estimatedError = 0.0;
  double x = 0.0, y = 0.0, z = 0.0;  // where the strain was found
};

struct GroupPeriodDamage {
  int group = 0, period = 0;        // 0-based
  double repetitions = 0.0;         // of the design period in this period
  std::vector<ModeDamage> modes{};  // the bound layers' fatigue, then rutting
};

// The sum of a mode's damage over some cells.
struct DamageTotal {
  DamageMode mode = DamageMode::fatigue;
  int layer = 0;
  double damage = 0.0;
  double estimatedError = 0.0;
};

struct DesignCheck {
  std::vector<GroupPeriodDamage> cells{};           // group by group, each period in order
  std::vector<DamageTotal> modes{};                 // over everything, in the cells' mode order
  std::vector<std::vector<DamageTotal>> groups{};   // [group][mode]
  std::vector<std::vector<DamageTotal>> periods{};  // [period][mode]
  double damage = 0.0;             // the largest of the modes' totals: the governing mode's
  double estimatedError = 0.0;     // of that total
  std::size_t governingMode = 0;   // index into modes
  double designRepetitions = 0.0;  // of every group over the design period
  // Of every group until the damage reaches 1, and the years of traffic
  // that takes with the growth; none when there is no damage at all (or,
  // for the years, when shrinking traffic never reaches it).
  std::optional<double> lifeRepetitions{};
  std::optional<double> lifeYears{};
  std::vector<std::string> warnings{};  // in words: a strain of the wrong sense for its mode
};

// Checks the case. Refused with ErrorKind::invalidProblem naming the item
// and value ("groups[1].repetitions", "periods[0].trafficShare",
// "periods[2].moduli", "designYears", "growthRate", "fatigue[0]",
// "groups[0].wheels") or as criticalResponses() refuses the structure.
KORVAN_API Result<DesignCheck> checkDesign(const DesignCase& designCase);

// The same with Analysers kept for many checks, as criticalResponses takes them.
KORVAN_API Result<DesignCheck> checkDesign(Analyser& searchAnalyser, Analyser& valueAnalyser,
                                           const DesignCase& designCase);

// The years of traffic whose repetitions are those of `years` years grown
// at `growthRate` a year: ((1 + g)^years - 1) / g, or years when g is 0.
KORVAN_API double growthFactor(double years, double growthRate);

struct ThicknessPoint {
  double thickness = 0.0;
  double damage = 0.0;
};

struct ThicknessSearch {
  int layer = 1;            // 1-based, not the last
  double lower = 0.0;       // in, above 0
  double upper = 0.0;       // in, above lower
  double resolution = 0.1;  // in
  double target = 1.0;      // the damage allowed, above 0
  int curvePoints = 9;      // of the damage curve over the bounds, 3 or more
};

struct ThicknessFound {
  // The least thickness, to the resolution, whose damage is at most the
  // target; none when the curve was not monotone.
  std::optional<double> thickness{};
  double damage = 0.0;  // at that thickness
  bool monotone = true;
  std::vector<ThicknessPoint> curve{};  // every thickness evaluated, in order of thickness
  std::string note{};                   // why no thickness, or that the lower bound lasts already
};

// The least thickness of the layer that lasts: the damage curve over the
// bounds, its monotony checked (a curve that rises anywhere stops the
// search, said in the note), then a root search between the curve's points
// that bracket the target (secants of the logarithm of the damage, then
// bisection), down to the resolution. Refused naming "layer", "lower",
// "upper", "resolution", "target" or "curvePoints" and the value; "upper"
// when the damage at the upper bound is above the target (the bounds do
// not bracket).
KORVAN_API Result<ThicknessFound> thicknessThatLasts(const DesignCase& designCase,
                                                     const ThicknessSearch& search);

}  // namespace korvan::design
