// The derivatives of the layered solution with respect to the log moduli
// agree with central differences of whole solves, and the solution itself
// with the layer stack's, for structures of three to five layers with
// every kind of interface (a spring on both sides of the scaling of its
// row).

#include "analysis/backcalc/stack_sensitivity.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/adaptive/depth_brackets.hpp"
#include "analysis/adaptive/layer_stack.hpp"

namespace korvan {
namespace {

struct Structure {
  std::string name;
  std::vector<double> modulus, poissonRatio, interfaceDepth;
  std::vector<InterfaceModel> interfaces;
};

NormalisedGeneralProblem normalised(const Structure& s) {
  NormalisedGeneralProblem p;
  p.modulus = s.modulus;
  p.poissonRatio = s.poissonRatio;
  p.interfaceDepth = s.interfaceDepth;
  p.interfaces = s.interfaces;
  return p;
}

const InterfaceModel bonded{ContactKind::bonded, 1.0};
const InterfaceModel frictionless{ContactKind::fullSlip, 0.0};
const InterfaceModel partial{ContactKind::partialSlip, 0.6};
// beta = K (1 + nu) / (E m) passes 1 within the values of m tested.
const InterfaceModel spring{ContactKind::spring, 3.0e5};

std::vector<Structure> structures() {
  return {
      {"three bonded", {5.0e5, 4.0e4, 1.0e4}, {0.35, 0.4, 0.45}, {1.0, 3.0}, {bonded, bonded}},
      {"three frictionless",
       {5.0e5, 4.0e4, 1.0e4},
       {0.35, 0.4, 0.45},
       {1.0, 3.0},
       {frictionless, bonded}},
      {"four partial and spring",
       {4.0e5, 1.0e5, 3.0e4, 8.0e3},
       {0.3, 0.35, 0.4, 0.45},
       {1.0, 2.5, 6.0},
       {partial, spring, bonded}},
      {"five of every kind",
       {6.0e5, 2.0e5, 5.0e4, 2.0e4, 7.0e3},
       {0.3, 0.35, 0.35, 0.4, 0.45},
       {1.0, 1.8, 3.5, 7.0},
       {spring, frictionless, partial, bonded}},
  };
}

// The surface deflection's kernel: the layers' correction to a half-space
// of the top layer, times the top layer's compliance.
double surfaceKernel(double m, const NormalisedGeneralProblem& p,
                     const std::array<double, 4>& topCoefficients) {
  adaptive::LayerStack stack;
  stack.prepare(p);
  const adaptive::DepthForm form = adaptive::depthFormOf(1, 0.0, stack);
  return (1.0 + form.nu) / (form.E * m) * adaptive::depthBrackets(m, form, topCoefficients).Gw;
}

TEST(StackSensitivity, SolutionIsTheLayerStacks) {
  for (const Structure& s : structures()) {
    const NormalisedGeneralProblem p = normalised(s);
    adaptive::LayerStack stack;
    stack.prepare(p);
    backcalc::StackSensitivity sensitivity;
    sensitivity.prepare(p);
    for (const double m : {0.01, 0.3, 1.0, 4.0, 15.0}) {
      stack.solve(m, stack.layerCount());
      sensitivity.solve(m);
      for (int k = 0; k < stack.layerCount(); ++k) {
        for (int i = 0; i < 4; ++i) {
          const double expected = stack.coefficients(k)[i];
          EXPECT_NEAR(sensitivity.coefficients(k)[i], expected, 1e-10 * (1.0 + std::fabs(expected)))
              << s.name << " m " << m << " layer " << k << " coefficient " << i;
        }
      }
    }
  }
}

TEST(StackSensitivity, DerivativesAgreeWithCentralDifferences) {
  const double h = 1e-5;  // in ln E
  for (const Structure& s : structures()) {
    const NormalisedGeneralProblem p = normalised(s);
    const int n = static_cast<int>(s.modulus.size());
    backcalc::StackSensitivity sensitivity;
    sensitivity.prepare(p);
    for (const double m : {0.01, 0.3, 1.0, 4.0, 15.0}) {
      sensitivity.solve(m);
      for (int j = 0; j < n; ++j) {
        NormalisedGeneralProblem up = p, down = p;
        up.modulus[j] *= std::exp(h);
        down.modulus[j] *= std::exp(-h);
        backcalc::StackSensitivity a, b;
        a.prepare(up);
        b.prepare(down);
        a.solve(m);
        b.solve(m);
        for (int k = 0; k < n; ++k) {
          // 1e-6 of the block's largest derivative, and the rounding of
          // the difference of two solves.
          double scale = 0.0, size = 0.0;
          for (int i = 0; i < 4; ++i) {
            scale = std::max(scale, std::fabs(sensitivity.derivative(k, j)[i]));
            size = std::max(size, std::fabs(sensitivity.coefficients(k)[i]));
          }
          const double rounding = 1e3 * 2.2e-16 * size / h;
          for (int i = 0; i < 4; ++i) {
            const double difference = (a.coefficients(k)[i] - b.coefficients(k)[i]) / (2.0 * h);
            EXPECT_NEAR(sensitivity.derivative(k, j)[i], difference, 1e-6 * scale + rounding)
                << s.name << " m " << m << " d/dlnE" << j << " layer " << k << " coefficient " << i;
          }
        }
        // The surface deflection's kernel, whose top-layer compliance also
        // carries E of layer 1.
        const double w = surfaceKernel(m, p, sensitivity.coefficients(0));
        double dw = surfaceKernel(m, p, sensitivity.derivative(0, j));
        if (j == 0) dw -= w;
        const double difference =
            (surfaceKernel(m, up, a.coefficients(0)) - surfaceKernel(m, down, b.coefficients(0))) /
            (2.0 * h);
        EXPECT_NEAR(dw, difference, 1e-6 * std::fabs(difference) + 1e3 * 2.2e-16 * std::fabs(w) / h)
            << s.name << " m " << m << " surface kernel d/dlnE" << j;
      }
    }
  }
}

// The adjoint's derivatives of a function of layer 1's coefficients are
// those of the coefficients' own derivatives, over all layers and over the
// first layers only (the last of them taken as semi-infinite).
TEST(StackSensitivity, AdjointDerivativesAreThoseOfTheCoefficients) {
  const std::array<double, 4> weights{0.7, -1.3, 2.1, 0.4};
  for (const Structure& s : structures()) {
    const NormalisedGeneralProblem p = normalised(s);
    const int n = static_cast<int>(s.modulus.size());
    backcalc::StackSensitivity full, adjoint;
    full.prepare(p, 2);
    adjoint.prepare(p, 2);
    for (const double m : {0.01, 0.3, 1.0, 4.0, 15.0}) {
      for (int layers = 2; layers <= n; ++layers) {
        full.solve(m, layers);
        adjoint.solveFunctional(m, layers, weights);
        for (int j = 0; j < n; ++j) {
          double expected = 0.0;
          for (int i = 0; i < 4; ++i) expected += weights[i] * full.derivative(0, j)[i];
          EXPECT_NEAR(adjoint.functionalDerivative(j), expected,
                      1e-12 * (1.0 + std::fabs(expected)))
              << s.name << " m " << m << " over " << layers << " layers, d/dlnE" << j;
          if (j >= layers) {
            EXPECT_EQ(adjoint.functionalDerivative(j), 0.0);
          }
        }
        for (int i = 0; i < 4; ++i) {
          EXPECT_EQ(adjoint.coefficients(0)[i], full.coefficients(0)[i]);
        }
      }
    }
  }
}

}  // namespace
}  // namespace korvan
