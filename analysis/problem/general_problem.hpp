#pragma once
// A general structure: 1 to maxGeneralLayers layers, the last semi-infinite,
// each interface with a condition of its own. The five-layer Problem of the
// data file is one of them; the fixed stepping analyses only that form, and
// every other structure is the adaptive integration's alone.
//
// Units are those of Problem (lb, in, psi): a front end that takes other
// units converts them before the model is made, and says which in
// statedIn, the units in which the warnings then state lengths.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "analysis/problem/normalisation.hpp"
#include "analysis/problem/problem.hpp"
#include "korvan/units.hpp"

namespace korvan {

inline constexpr int maxGeneralLayers = 1000;

// How the layers meet at one interface.
enum class ContactKind : std::int8_t {
  bonded,       // stresses and displacements continuous
  partialSlip,  // as bonded, but u_upper = value * u_lower horizontally (the data file's slip)
  fullSlip,     // frictionless at this interface alone: no shear, vertical contact kept
  spring,       // shear stress = value * (u_upper - u_lower) horizontally, value in psi/in
};

struct InterfaceModel {
  ContactKind kind = ContactKind::bonded;
  // partialSlip: the slip value (0 or more); spring: the stiffness K, 0 or
  // more (psi/in, psi per L once normalised); not read otherwise.
  double value = 1.0;

  friend bool operator==(const InterfaceModel&, const InterfaceModel&) = default;
};

struct LayerModel {
  double modulus = 0.0;       // psi, above 0
  double poissonRatio = 0.0;  // above -1, at most .5
  double thickness = 0.0;     // in, above 0; not read for the last layer
};

struct GeneralProblem {
  std::vector<LayerModel> layers;          // 1 to maxGeneralLayers, layer 1 on top
  std::vector<InterfaceModel> interfaces;  // layers.size() - 1: interface k under layer k + 1
  // The title, the loaded areas (their pressures derived) and the positions
  // (positionLayer 1 to layers.size()); its layer fields are not read.
  Problem loading;
  Units statedIn = Units::us;  // the units the problem was given in; not read by the analysis
};

// What the engine reads of a general problem, every length in units of L:
// the thickness of layer 1, or with a single layer the largest radius of a
// loaded area (1 in without one).
struct NormalisedGeneralProblem {
  // lengthUnit, the loaded areas and positions in units of L; its layer
  // fields are not read.
  NormalisedProblem loading;
  std::vector<double> interfaceDepth;  // layers.size() - 1 depths of the bottoms of layers, in L
  std::vector<double> modulus;         // psi
  std::vector<double> poissonRatio;
  std::vector<InterfaceModel> interfaces;  // spring stiffness times L: psi per L
};

// The five-layer Problem that the fixed stepping analyses, when the
// structure is one: five layers; interfaces 1 to 3 bonded or partial slip
// (at interfaces 1 and 2 with a value other than 0) and interface 4 bonded;
// or full slip at interfaces 1 and 2 together with 3 and 4 bonded. nullopt
// for every other structure.
std::optional<Problem> fixedSteppingFormOf(const GeneralProblem& problem);

// The general form of a five-layer problem, interfaces as its slip values
// select them (interfaceConditionsOf).
GeneralProblem generalFormOf(const Problem& problem);

NormalisedGeneralProblem normaliseGeneralProblem(const GeneralProblem& problem);

// The reason why the structure or its loading cannot be analysed (a fixed
// text), or nullopt: a count out of range, a thickness, modulus or
// Poisson's ratio outside its range, an interface value negative or not
// finite, a position's layer outside 1 to the number of layers, a value
// that is not finite. The front ends name the item themselves before.
std::optional<std::string_view> findInvalidGeneralData(const GeneralProblem& problem);

}  // namespace korvan
