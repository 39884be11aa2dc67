// The critical responses found by the search against the largest values
// on a dense grid of the plan, for a single wheel, a dual, a tandem and a
// six-wheel gear.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "design_fixtures.hpp"
#include "korvan/design_critical.hpp"

namespace korvan::design {
namespace {

using testing::gears;
using testing::loaded;

// Starts below any strain, so the first point compared replaces it and sets x and y.
struct GridMax {
  double value = -1e300;
  double x = 0, y = 0;
};

// The largest value on a grid of the given step over the box, in the
// fixed stepping.
GridMax gridMax(Analyser& analyser, PavementProblem problem, const Position& depth,
                CriticalKind kind, double x0, double x1, double y0, double y1, double step) {
  // The whole grid is listed first, then analysed in batches, because one problem takes at most
  // Limits::positions points.
  std::vector<Position> all;
  // The margin of 1e-9 keeps the last grid line when the repeated addition of the step rounds to
  // just past x1.
  for (double x = x0; x <= x1 + 1e-9; x += step) {
    for (double y = y0; y <= y1 + 1e-9; y += step) all.push_back({x, y, depth.z, depth.layer});
  }
  GridMax best;
  for (std::size_t first = 0; first < all.size(); first += Limits::positions) {
    // The problem was passed by value, so replacing its positions leaves the caller's alone. The
    // minimum shortens the last batch to the points that remain.
    problem.positions.assign(
        all.begin() + static_cast<std::ptrdiff_t>(first),
        all.begin() + static_cast<std::ptrdiff_t>(std::min(all.size(), first + Limits::positions)));
    const Result<Results> results = analyser.analyse(problem);
    EXPECT_TRUE(results) << results.error().message;
    for (const PositionResult& p : results->positions) {
      // The horizontal kind is compared by the strain that horizontalTensileStrain works out from
      // the whole result, the vertical kind by the third normal strain.
      const double v =
          kind == CriticalKind::horizontalTensile ? horizontalTensileStrain(p) : p.normalStrain[2];
      // Strictly greater, so of equal values the first in grid order is kept.
      if (v > best.value) best = {v, p.x, p.y};
    }
  }
  return best;
}

// A grid of 1 in over the gear's plan and 0.5 in beyond its wheels, then
// one of 0.05 in round the best point of the first.
GridMax denseMax(Analyser& analyser, const PavementProblem& problem, const Position& depth,
                 CriticalKind kind) {
  // The bounds start inside out, so the first wheel sets all four. They end at the outer edges of
  // the outermost wheels: for the dual, with centres at x = 0 and 13.5 and a radius of 5.35, x
  // runs from -5.35 to 18.85.
  double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
  for (const LoadedArea& w : problem.loadedAreas) {
    x0 = std::min(x0, w.x - w.radius);
    x1 = std::max(x1, w.x + w.radius);
    y0 = std::min(y0, w.y - w.radius);
    y1 = std::max(y1, w.y + w.radius);
  }
  const GridMax coarse = gridMax(analyser, problem, depth, kind, x0, x1, y0, y1, 1.0);
  // The fine box reaches one coarse step to each side of the best coarse point, so it covers a
  // peak lying between that point and its neighbours. At 0.05 in that is 41 lines each way, 1681
  // points.
  return gridMax(analyser, problem, depth, kind, coarse.x - 1, coarse.x + 1, coarse.y - 1,
                 coarse.y + 1, 0.05);
}

TEST(CriticalSearch, FindsTheLargestStrainsOfTheDenseGrid) {
  // One pair of analysers serves all the gears, and the fixed one also works out the dense grids.
  Analyser fixed = std::move(Analyser::create({.mode = AnalysisMode::fixedStepping}).value());
  Analyser checked = std::move(Analyser::create({}).value());
  for (const testing::Gear& gear : gears()) {
    SCOPED_TRACE(gear.name);
    const PavementProblem problem = loaded(gear.wheels);
    const Result<std::vector<CriticalResponse>> found =
        criticalResponses(fixed, checked, problem, {.boundLayers = {1, 2}});
    ASSERT_TRUE(found) << found.error().message;
    ASSERT_EQ(found->size(), 3u);
    // The bottoms of the bound layers come in the order asked for, then the top of the subgrade.
    // The depths add up the layers of structure(): 4, then 4 + 12 = 16, then 4 + 12 + 10 + 20 =
    // 46.
    const struct {
      CriticalKind kind;
      int layer;
      double z;
    } expected[] = {{CriticalKind::horizontalTensile, 1, 4.0},
                    {CriticalKind::horizontalTensile, 2, 16.0},
                    {CriticalKind::verticalCompressive, 5, 46.0}};
    for (std::size_t i = 0; i < 3; ++i) {
      const CriticalResponse& r = (*found)[i];
      EXPECT_EQ(r.kind, expected[i].kind);
      EXPECT_EQ(r.layer, expected[i].layer);
      EXPECT_EQ(r.z, expected[i].z);
      // Only the depth and the layer of this position are used; gridMax sets x and y itself. The
      // layer is needed because a depth of 4 is both the bottom of layer 1 and the top of layer 2,
      // where the strains may differ.
      const GridMax dense =
          denseMax(fixed, problem, {0, 0, expected[i].z, expected[i].layer}, expected[i].kind);
      // Without this, two negative strains of nearly equal size would also give a ratio near 1.
      EXPECT_GT(dense.value, 0);
      EXPECT_NEAR(r.value / dense.value, 1.0, 0.005)
          << "layer " << r.layer << " found " << r.value << " at (" << r.x << ", " << r.y
          << "), grid " << dense.value << " at (" << dense.x << ", " << dense.y << ")";
      // An assertion, because the next line dereferences the optional.
      ASSERT_TRUE(r.estimatedRelativeError);
      EXPECT_LT(*r.estimatedRelativeError, 0.05);
    }
  }
}

// The tops of unbound layers asked for come after the subgrade's, each the
// largest vertical strain on a dense grid.
TEST(CriticalSearch, TheTopsOfUnboundLayersToo) {
  Analyser fixed = std::move(Analyser::create({.mode = AnalysisMode::fixedStepping}).value());
  Analyser checked = std::move(Analyser::create({}).value());
  const PavementProblem problem = loaded(gears()[1].wheels);
  const Result<std::vector<CriticalResponse>> found =
      criticalResponses(fixed, checked, problem, {.unboundLayers = {2, 3}});
  ASSERT_TRUE(found) << found.error().message;
  ASSERT_EQ(found->size(), 4u);
  // The top of layer 2 lies under the 4 in of layer 1, and the top of layer 3 a further 12 in
  // down.
  const double tops[] = {4.0, 16.0};
  for (std::size_t i = 0; i < 2; ++i) {
    // Two responses come before the ones asked for here, so these start at index 2.
    const CriticalResponse& r = (*found)[2 + i];
    EXPECT_EQ(r.kind, CriticalKind::verticalCompressive);
    // Index 0 stands for layer 2, the first of the layers asked for.
    EXPECT_EQ(r.layer, static_cast<int>(i) + 2);
    EXPECT_EQ(r.z, tops[i]);
    const GridMax dense = denseMax(fixed, problem, {0, 0, tops[i], r.layer}, r.kind);
    EXPECT_NEAR(r.value / dense.value, 1.0, 0.005) << "layer " << r.layer;
  }
}

TEST(CriticalSearch, RefusesLayersOutsideTheStructureAndNoLoad) {
  const PavementProblem problem = loaded(gears()[0].wheels);
  // Layers are numbered from 1 but list entries from 0: in {1, 5} the entry at fault is the
  // second, boundLayers[1], since layer 5 is the subgrade and has no bottom.
  const struct {
    CriticalSearch search;
    const char* field;
  } cases[] = {{{.boundLayers = {0}}, "boundLayers[0]"},
               {{.boundLayers = {1, 5}}, "boundLayers[1]"},
               {{.subgradeLayer = 6}, "subgradeLayer"},
               {{.unboundLayers = {2, 0}}, "unboundLayers[1]"},
               {{.resolution = 0}, "resolution"}};
  for (const auto& c : cases) {
    const Result<std::vector<CriticalResponse>> found = criticalResponses(problem, c.search);
    ASSERT_FALSE(found) << c.field;
    EXPECT_EQ(found.error().field, c.field);
  }
  // structure() sets layers but no wheels, so the refusal names the loaded areas.
  EXPECT_EQ(criticalResponses(testing::structure()).error().field, "loadedAreas");
  // Changes a copy in one layer only, so the negative modulus is the one thing that can be
  // refused. Index 1 is the second layer from the top.
  PavementProblem badModulus = problem;
  badModulus.layers[1].modulus = -1;
  EXPECT_EQ(criticalResponses(badModulus).error().field, "layers[1].modulus");
}

// A bad wheel of a gear is refused as the analysis refuses it, naming that
// wheel, though the search tabulates each wheel on its own.
TEST(CriticalSearch, RefusesABadWheelByItsOwnNumber) {
  // Each bad wheel is added after the two good ones of the dual, so it must be reported with index
  // 2. A search that passed on the number from a one-wheel problem would say 0.
  const struct {
    LoadedArea wheel;
    const char* field;
  } cases[] = {{LoadedArea::withLoad(9000, 0, 0, 50), "loadedAreas[2].radius"},
               {LoadedArea::withLoad(9000, -5.35, 0, 50), "loadedAreas[2].radius"},
               {LoadedArea::withLoad(9000, 5.35, std::nan(""), 50), "loadedAreas[2].x"},
               {LoadedArea::withLoad(9000, 5.35, 0, INFINITY), "loadedAreas[2].y"},
               {{9000, 5.35, 0, 50, 80.0}, "loadedAreas[2].load"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    PavementProblem problem = loaded(gears()[1].wheels);
    problem.loadedAreas.push_back(c.wheel);
    // The plain analysis serves as the reference: the search must give the same field and the same
    // message, not merely refuse.
    const Result<Results> analysed = analyse(problem, {.mode = AnalysisMode::fixedStepping});
    ASSERT_FALSE(analysed);
    ASSERT_EQ(analysed.error().field, c.field);
    const Result<std::vector<CriticalResponse>> found = criticalResponses(problem);
    ASSERT_FALSE(found);
    EXPECT_EQ(found.error().field, c.field);
    EXPECT_EQ(found.error().message, analysed.error().message);
  }
}

}  // namespace
}  // namespace korvan::design
