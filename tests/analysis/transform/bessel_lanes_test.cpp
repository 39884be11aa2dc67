// The Bessel lanes of every kernel path against besselJ0J1 and
// besselJ1Array, bit for bit: a random table of 120,000 arguments drawn
// from a fixed seed over both branches, and the arguments the scalar tests
// name (the load axis, x = 1, the threshold 16 and just above it, x = 20,
// m = 0, a NaN). Distances and radii are mixed in one call as the driver
// mixes them.

#include "analysis/transform/bessel_lanes.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "analysis/transform/bessel.hpp"
#include "analysis/transform/integrand_parts.hpp"

namespace korvan {
namespace {

// Equal bits, or NaN on both sides (a NaN's payload may depend on the
// order of an operation's operands, and no NaN is ever reported).
bool sameValue(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b) ||
         (std::isnan(a) && std::isnan(b));
}

struct Call {
  double m;
  std::vector<double> arguments;  // distances, then radii
  int distanceCount;
};

std::vector<Call> calls() {
  std::vector<Call> list;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double above16 = std::nextafter(16.0, 17.0);
  // The named arguments at m = 1, as distances and as radii.
  const std::vector<double> named{0.0, 1.0, 16.0, above16, 20.0, 0.5, 1e-300, 1e6, nan};
  Call namedCall{1.0, named, static_cast<int>(named.size())};
  namedCall.arguments.insert(namedCall.arguments.end(), named.begin() + 1, named.end());
  list.push_back(namedCall);
  list.push_back({0.0, {0.0, 2.5, 7.0, 2.5}, 3});
  list.push_back({16.0, {1.0, 1.0}, 1});
  // The random table: calls of 1 to 300 arguments (so that every lane count
  // and remainder occurs), sorted distances as the driver passes them.
  std::mt19937_64 random(170001);
  std::uniform_real_distribution<double> mOf(0.0, 30.0), rOf(0.0, 2.0);
  std::uniform_int_distribution<int> countOf(1, 300);
  int total = 0;
  while (total < 120000) {
    Call call{mOf(random), {}, 0};
    const int distances = countOf(random);
    for (int k = 0; k < distances; ++k) call.arguments.push_back(rOf(random));
    std::sort(call.arguments.begin(), call.arguments.end());
    call.distanceCount = distances;
    const int radii = countOf(random) % 21;
    for (int k = 0; k < radii; ++k) call.arguments.push_back(rOf(random) * 3.0);
    total += static_cast<int>(call.arguments.size());
    list.push_back(call);
  }
  return list;
}

class BesselLanes : public ::testing::TestWithParam<KernelPath> {};

TEST_P(BesselLanes, GiveTheScalarRoutinesBits) {
  if (!kernelPathRuns(GetParam())) GTEST_SKIP() << "this processor cannot run the path";
  int compared = 0;
  for (const Call& call : calls()) {
    const int count = static_cast<int>(call.arguments.size());
    ASSERT_LE(count, maxBesselArgumentsPerPass);
    std::vector<double> j0(count), j1(count), below(count), surface(count);
    formBesselFactors(GetParam(), call.m, call.arguments.data(), call.distanceCount, count,
                      BesselFactorOutputs{j0.data(), j1.data(), below.data(), surface.data()});
    for (int k = 0; k < count; ++k) {
      const double argument = call.arguments[k];
      if (k >= call.distanceCount) {
        std::array<double, maxLoadedAreas> radii{}, out{};
        radii[0] = argument;
        besselJ1Array(1, call.m, radii, out);
        ASSERT_TRUE(sameValue(j1[k], out[0]))
            << "J1 of radius " << argument << " at m = " << call.m << ": " << j1[k];
        ++compared;
        continue;
      }
      const BesselPair expected = besselJ0J1(call.m, argument);
      ASSERT_TRUE(sameValue(j0[k], expected.j0)) << "J0 at m = " << call.m << ", r = " << argument;
      ASSERT_TRUE(sameValue(j1[k], expected.j1)) << "J1 at m = " << call.m << ", r = " << argument;
      const double mr = call.m * argument;
      const double expectedBelow =
          argument == 0.0 ? 0.0 : offAxisFactorBelowSurface(mr, expected.j0, expected.j1);
      const double expectedSurface =
          argument == 0.0 ? 0.0 : offAxisFactorAtSurface(mr, expected.j0, expected.j1);
      ASSERT_TRUE(sameValue(below[k], expectedBelow)) << "m = " << call.m << ", r = " << argument;
      ASSERT_TRUE(sameValue(surface[k], expectedSurface))
          << "m = " << call.m << ", r = " << argument;
      ++compared;
    }
  }
  EXPECT_GE(compared, 100000);
}

INSTANTIATE_TEST_SUITE_P(Paths, BesselLanes, ::testing::ValuesIn(everyKernelPath),
                         [](const auto& info) { return std::string(kernelPathName(info.param)); });

}  // namespace
}  // namespace korvan
