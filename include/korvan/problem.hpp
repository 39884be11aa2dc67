#pragma once
// The problem: a pavement structure, the circular loads on its surface and
// the positions where the responses are wanted. PavementProblem is the
// five-layer structure of korvan's data file, in its units; LayeredProblem
// is any structure of 1 to 1000 layers, each interface with a condition of
// its own, in US customary or SI units.
//
// Units of PavementProblem are those of korvan's data file and report:
// pounds (lb), inches (in) and pounds per square inch (psi); those of a
// LayeredProblem are its units member's (korvan/units.hpp): where the
// comments below say lb, in, psi or psi/in, an SI problem has kN, mm, MPa
// or MPa/mm. x and y are plan coordinates in one system for the loads and
// the positions; z is the depth below the surface, positive downwards.
// Layer 1 is the surface layer; the last layer (layer 5 of a
// PavementProblem) lies on nothing and goes down without end. Interface k
// lies under layer k.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "korvan/export.hpp"
#include "korvan/units.hpp"

namespace korvan {

// The fixed capacities of a problem.
struct Limits {
  static constexpr int layers = 5;        // always exactly five in a PavementProblem
  static constexpr int maxLayers = 1000;  // of a LayeredProblem, at least 1
  static constexpr int interfaces = 3;    // interfaces 1 to 3 carry a condition; 4 is bonded
  static constexpr int loadedAreas = 20;  // at most
  static constexpr int positions = 50;    // at most
  static constexpr int titleLength = 80;  // characters kept of a title
};

// One layer of the structure.
struct Layer {
  double modulus = 0.0;       // E, psi; greater than 0
  double poissonRatio = 0.0;  // nu; above -1 and at most .5
  // h, in; greater than 0 for every layer but the last. The last layer is
  // semi-infinite: its thickness is not used.
  double thickness = 0.0;
};

// The condition of an interface between two layers.
enum class InterfaceCondition {
  // Complete adhesion: stresses and displacements pass unchanged. The data
  // file's slip value 1.
  bonded,
  // The other conditions of adhesion hold, but at the interface the
  // horizontal displacement of the upper layer is slipValue times that of
  // the lower layer. The data file's slip value itself.
  partialSlip,
  // No shear passes the interface; the vertical stress and displacement
  // stay continuous (frictionless contact). In a LayeredProblem at this
  // interface alone. In a PavementProblem it is the data file's slip value
  // 0: full slip at interface 1 or at interface 2 selects the one full-slip
  // configuration of the data file, full slip at both interfaces 1 and 2
  // and adhesion at interface 3, whatever conditions those two others name;
  // refused there at interface 3.
  fullSlip,
  // A LayeredProblem only: a shear spring (Goodman's model), the shear
  // stress at the interface springStiffness times the horizontal
  // displacement of the upper layer relative to the lower; psi/in (MPa/mm
  // in SI), 0 or more and finite. 0 is frictionless; a large stiffness
  // approaches adhesion.
  spring,
};

struct Interface {
  InterfaceCondition condition = InterfaceCondition::bonded;
  // Used with partialSlip only: a finite number of 0 or more, but not 0 at
  // interface 1 or 2 (that is fullSlip). 1 is the same as bonded;
  // korvan-prep offers 2 to 1000, and a data file holds 0 to 1000 in whole
  // numbers (a fraction is analysed as it is, with a warning that the
  // report shows it rounded). At interface 3 the value 0 holds the upper
  // layer's horizontal displacement at 0, as the slip value 0 does there in
  // a data file.
  // In a LayeredProblem the value 0 is allowed at every interface, with
  // that meaning.
  double slipValue = 1.0;
  // Used with spring only.
  double springStiffness = 0.0;

  static Interface bonded() { return {InterfaceCondition::bonded, 1.0}; }
  static Interface partialSlip(double value) { return {InterfaceCondition::partialSlip, value}; }
  static Interface fullSlip() { return {InterfaceCondition::fullSlip, 0.0}; }
  static Interface spring(double stiffness) { return {InterfaceCondition::spring, 1.0, stiffness}; }
};

// A uniform vertical pressure on a circle of the surface, pressing down.
struct LoadedArea {
  // Total load, lb. A negative load pulls up and changes the sign of every
  // response. Not used when pressure is given (it must then be 0).
  double load = 0.0;
  double radius = 0.0;  // a, in; greater than 0
  double x = 0.0;       // centre of the circle, in
  double y = 0.0;
  // psi. When not given the analysis takes load / (pi a^2), with pi taken
  // as 3.141592 as korvan has always done; when given it stands as it is,
  // and the report and the data file show the load pressure * 3.141592 a^2.
  std::optional<double> pressure{};

  static LoadedArea withLoad(double load, double radius, double x, double y) {
    return {load, radius, x, y, std::nullopt};
  }
  static LoadedArea withPressure(double pressure, double radius, double x, double y) {
    return {0.0, radius, x, y, pressure};
  }
};

// A point where the responses are computed.
struct Position {
  double x = 0.0;  // in
  double y = 0.0;  // in
  double z = 0.0;  // depth below the surface, in
  // The layer whose equations give the responses, 1 to 5. When not given,
  // the layer that holds the depth z is taken (z = 0 is the surface, in
  // layer 1). A depth within 0.005 in of an interface belongs to both of
  // its layers: there the side is the caller's to name, and a position
  // without a layer is refused as ambiguous; so is a depth above the
  // surface. A layer that is given is used as it stands, as in a data file:
  // a depth outside it is analysed with a warning.
  std::optional<int> layer{};
};

// One problem, as one record of a data file holds it.
struct PavementProblem {
  // Free text; its first 80 characters are kept (the report prints 79, a
  // data file holds 72). A line break is refused.
  std::string title{};
  std::array<Layer, Limits::layers> layers{};
  // Interfaces 1 to 3, under layers 1 to 3. Interface 4, under layer 4, is
  // always bonded.
  std::array<Interface, Limits::interfaces> interfaces{};
  std::vector<LoadedArea> loadedAreas{};  // 0 to 20
  std::vector<Position> positions{};      // 0 to 50
};

// One problem of any structure, in US customary or SI units: what a
// problem document holds. Its results come in its units.
//
// A structure that the fixed stepping can analyse (five layers; interfaces
// 1 to 3 bonded or in partial slip, interface 4 bonded; or full slip at
// interfaces 1 and 2 together with 3 and 4 bonded: the structures of a
// data file) is analysed exactly as the same PavementProblem, in every
// mode. Any other is analysed by the adaptive integration in every mode:
// its Results then name mode accurate and carry a note that says so.
struct LayeredProblem {
  std::string title{};  // as PavementProblem's
  Units units = Units::us;
  // 1 to Limits::maxLayers, layer 1 on top; the last one's thickness is not
  // used.
  std::vector<Layer> layers{};
  // layers.size() - 1 of them, interface k under layer k; none given: all
  // bonded. One more (a condition under the last layer) is refused.
  std::vector<Interface> interfaces{};
  std::vector<LoadedArea> loadedAreas{};  // 0 to 20
  // 0 to 50; a layer 1 to layers.size(), or none: the layer that holds the
  // depth, as for a PavementProblem.
  std::vector<Position> positions{};
};

// The five-layer problem as a LayeredProblem in US customary units: its
// interfaces as the analysis reads them (the full-slip configuration as
// full slip at interfaces 1 and 2 and bonded at 3 and 4, interface 4
// bonded), so that it is analysed as the PavementProblem is.
KORVAN_API LayeredProblem layeredProblemOf(const PavementProblem& problem);

// The same problem in the given units: every value converted by the
// factors of korvan/units.hpp (a problem already in them is returned as it
// is).
KORVAN_API LayeredProblem inUnits(const LayeredProblem& problem, Units units);

}  // namespace korvan
