// The page's two systems of units. The problem is held in the library's
// units (lb, in, psi); a value is shown, and read from a field, in the
// chosen system.
"use strict";
window.pageUnits = (function () {
  const inch = 25.4; // mm
  const psi = 6.894757293168361; // kPa
  const pound = 0.0044482216152605; // kN
  const systems = {
    US: {
      modulus: { label: "psi", factor: 1 },
      length: { label: "in", factor: 1 },
      load: { label: "lb", factor: 1 },
      pressure: { label: "psi", factor: 1 },
      stress: { label: "psi", factor: 1 },
      deflection: { label: "mils", factor: 1 },
      strain: { label: "µε", factor: 1e6 },
      ratio: { label: "", factor: 1 },
      stiffness: { label: "psi/in", factor: 1 },
    },
    SI: {
      modulus: { label: "MPa", factor: psi / 1000 },
      length: { label: "mm", factor: inch },
      load: { label: "kN", factor: pound },
      pressure: { label: "kPa", factor: psi },
      stress: { label: "kPa", factor: psi },
      deflection: { label: "µm", factor: inch },
      strain: { label: "µε", factor: 1e6 },
      ratio: { label: "", factor: 1 },
      stiffness: { label: "MPa/mm", factor: psi / 1000 / inch },
    },
  };
  // A problem document's SI units: MPa for moduli and pressures.
  const documentSI = { modulus: psi / 1000, length: inch, load: pound, pressure: psi / 1000, stiffness: psi / 1000 / inch };
  return {
    systems,
    label: (system, kind) => systems[system][kind].label,
    // The library's value shown in the system.
    shown: (system, kind, value) => value * systems[system][kind].factor,
    // A value of the system in the library's units.
    library: (system, kind, value) => value / systems[system][kind].factor,
    // A value of a problem document in units ("US" or "SI") in US ones.
    fromDocument: (units, kind, value) => (units === "SI" ? value / documentSI[kind] : value),
  };
})();
