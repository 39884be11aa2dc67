#pragma once
// The response of a half-space of layer 1's material at positions inside
// layer 1 below the surface, in three steps: a plan of the distinct
// (depth, radius, distance) of the pairs off a load's axis, the integrals
// over each such circle (the costly part: 500 panels of six kernels), and
// the additions of every pair into its row, position after position and
// load after load. Pairs of equal depth, radius and distance share their
// integrals, and the angle grid is formed once; the integrals of disjoint
// ranges of circles can be formed at the same time.

#include <array>
#include <cstdint>
#include <span>

#include "analysis/problem/normalisation.hpp"
#include "analysis/problem/response_table.hpp"
#include "analysis/transform/kernel_path.hpp"

namespace korvan {

inline constexpr double buriedPanelCount = 500.0;
inline constexpr int buriedGridPoints = 499;  // interior points of the 500 panels

struct BuriedHalfSpacePlan {
  // Every grid point phi of the angle integrals: sin^2 phi and cos phi.
  std::array<double, buriedGridPoints> sinSquared{};
  std::array<double, buriedGridPoints> cosPhi{};
  struct Circle {
    double z = 0.0;
    double a = 0.0;
    double R = 0.0;
  };
  int circleCount = 0;
  std::array<Circle, maxPositions * maxLoadedAreas> circles{};
  // Row i, column j: the circle of position i and load j, -1 on the load's
  // axis or where the position is not inside layer 1.
  std::array<std::array<std::int16_t, maxLoadedAreas>, maxPositions> circleOf{};
};

// I1 .. I6 of one circle.
using CircleIntegrals = std::array<double, 6>;
using CircleIntegralTable = std::array<CircleIntegrals, maxPositions * maxLoadedAreas>;

// Plans the listed positions (0-based indices).
void planBuriedHalfSpace(const NormalisedProblem& normalised, std::span<const int> positions,
                         BuriedHalfSpacePlan& plan);

// The integrals of circles first to end - 1, the same bits on every path
// (the grid points' square roots, quotients and products in lanes, their
// powers and logarithms the library's, the sums in the order of the grid).
void integrateCircles(const BuriedHalfSpacePlan& plan, int first, int end,
                      CircleIntegralTable& integrals, KernelPath path = KernelPath::scalar);

// One circle on a path other than the scalar one (circle_lanes.cpp).
CircleIntegrals circleIntegralsInLanes(const BuriedHalfSpacePlan& plan,
                                       const BuriedHalfSpacePlan::Circle& circle, KernelPath path);

// Adds the half-space response to the rows of the listed positions.
void addBuriedHalfSpaceResponse(const NormalisedProblem& normalised, std::span<const int> positions,
                                const BuriedHalfSpacePlan& plan,
                                const CircleIntegralTable& integrals, ResponseTable& integralTable);

}  // namespace korvan
