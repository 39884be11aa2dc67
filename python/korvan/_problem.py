"""The problem: a structure of 1 to 1000 layers, the interfaces between them,
circular loads on the surface and the positions where the responses are
wanted.

Units are the problem's: US customary (lb, in, psi, as korvan's data file)
or SI (kN, mm, MPa). x and y are plan coordinates, one system for loads and
positions; z is the depth below the surface, positive downwards. Layer 1 is
the surface layer, the last layer is semi-infinite; interface k lies under
layer k.

The types check on construction what they must hold: real, finite numbers,
whole layer numbers, 1 to 1000 layers, an interface under each layer but
the last, a spring stiffness of 0 or more, the units, at most 20 loads and
50 positions. The limits of the analysis (a modulus above 0, a Poisson's
ratio above -1 and at most .5, a thickness above 0, ...) are the library's
own: analyse() raises ProblemError naming the value, before any computation.
"""

from __future__ import annotations

import enum
import math
import numbers
from dataclasses import dataclass, field

from . import _korvan
from ._units import SI, US, unit_system

MAX_LOADS = _korvan.LOADED_AREAS
MAX_POSITIONS = _korvan.POSITIONS
MAX_LAYERS = _korvan.MAX_LAYERS


def _real(value, name: str, owner: str) -> float:
    if isinstance(value, bool) or not isinstance(value, numbers.Real):
        raise TypeError(f"{owner}: {name} = {value!r} is not a real number")
    number = float(value)
    if not math.isfinite(number):
        raise ValueError(f"{owner}: {name} = {value!r} is not a finite number")
    return number


def _set(instance, name: str, value) -> None:
    object.__setattr__(instance, name, value)


class InterfaceCondition(enum.Enum):
    """How the layers on both sides of an interface hold together."""

    BONDED = "bonded"  # complete adhesion; the data file's slip value 1
    PARTIAL_SLIP = "partial slip"  # the data file's slip value itself
    FULL_SLIP = "full slip"  # frictionless at this interface alone
    SPRING = "spring"  # shear stress = stiffness x relative horizontal displacement


@dataclass(frozen=True)
class Interface:
    """The condition of one interface.

    BONDED: stresses and displacements pass unchanged. PARTIAL_SLIP: the
    horizontal displacement of the upper layer at the interface is
    slip_value times that of the lower layer (the data file's slip value;
    korvan-prep offers 2 to 1000). FULL_SLIP: frictionless at this interface
    alone, no shear passes, the layers stay in vertical contact. SPRING:
    the shear stress is stiffness times the relative horizontal
    displacement of the layers (psi/in, or MPa/mm in SI), 0 or more.

    The data file's full-slip configuration is full slip at interfaces 1
    and 2 with interfaces 3 and 4 bonded; that structure, and the others a
    data file holds, are analysed as korvan analyses the file.
    """

    condition: InterfaceCondition = InterfaceCondition.BONDED
    slip_value: float = 1.0
    stiffness: float | None = None

    def __post_init__(self):
        if not isinstance(self.condition, InterfaceCondition):
            raise TypeError(f"Interface: condition = {self.condition!r} is not an "
                            "InterfaceCondition")
        value = {InterfaceCondition.BONDED: 1.0, InterfaceCondition.FULL_SLIP: 0.0,
                 InterfaceCondition.SPRING: 0.0}.get(self.condition)
        _set(self, "slip_value",
             value if value is not None else _real(self.slip_value, "slip_value", "Interface"))
        if self.condition is not InterfaceCondition.SPRING:
            _set(self, "stiffness", None)
            return
        stiffness = _real(self.stiffness, "stiffness", "Interface")
        if stiffness < 0.0:
            raise ValueError(f"Interface: stiffness = {self.stiffness!r} is negative: a shear "
                             "spring's stiffness is 0 or more")
        _set(self, "stiffness", stiffness)

    @classmethod
    def bonded(cls) -> Interface:
        return cls(InterfaceCondition.BONDED, 1.0)

    @classmethod
    def partial_slip(cls, value: float) -> Interface:
        return cls(InterfaceCondition.PARTIAL_SLIP, value)

    @classmethod
    def full_slip(cls) -> Interface:
        return cls(InterfaceCondition.FULL_SLIP, 0.0)

    @classmethod
    def spring(cls, stiffness: float) -> Interface:
        return cls(InterfaceCondition.SPRING, 0.0, stiffness)


@dataclass(frozen=True)
class Layer:
    """One layer: modulus E (psi or MPa), Poisson's ratio, thickness (in or mm).

    Every layer but the last needs a thickness; the last is semi-infinite
    and has none (None).
    """

    modulus: float
    poisson_ratio: float
    thickness: float | None = None

    def __post_init__(self):
        _set(self, "modulus", _real(self.modulus, "modulus", "Layer"))
        _set(self, "poisson_ratio", _real(self.poisson_ratio, "poisson_ratio", "Layer"))
        if self.thickness is not None:
            _set(self, "thickness", _real(self.thickness, "thickness", "Layer"))


@dataclass(frozen=True)
class Load:
    """A uniform vertical pressure on a circle of the surface, pressing down.

    Give the total load (lb or kN) or the pressure (psi or MPa), and the
    radius and the centre x, y (in or mm). From a load the analysis takes the pressure
    load / (pi a^2), with pi as 3.141592, as korvan does; a negative load
    pulls up.
    """

    load: float | None = None
    radius: float | None = None
    x: float = 0.0
    y: float = 0.0
    pressure: float | None = None

    def __post_init__(self):
        if (self.load is None) == (self.pressure is None):
            raise ValueError(f"Load: give either a load or a pressure (load = {self.load!r}, "
                             f"pressure = {self.pressure!r})")
        if self.radius is None:
            raise ValueError("Load: radius = None: a loaded area needs a radius")
        for name in ("load", "pressure"):
            if getattr(self, name) is not None:
                _set(self, name, _real(getattr(self, name), name, "Load"))
        for name in ("radius", "x", "y"):
            _set(self, name, _real(getattr(self, name), name, "Load"))

    @classmethod
    def with_pressure(cls, pressure: float, radius: float, x: float = 0.0, y: float = 0.0) -> Load:
        return cls(None, radius, x, y, pressure)


@dataclass(frozen=True)
class Position:
    """A point where the responses are computed: x, y, depth z (in or mm) and
    layer (from 1).

    Without a layer, the layer that holds the depth is taken (z = 0 is the
    surface, in layer 1). A depth within 0.005 in of an interface belongs to
    both of its layers: there the layer must be named, and analyse() refuses
    the position as ambiguous otherwise. A layer that is named is used as it
    stands; a depth outside it is analysed with a warning.
    """

    x: float
    y: float
    z: float
    layer: int | None = None

    def __post_init__(self):
        for name in ("x", "y", "z"):
            _set(self, name, _real(getattr(self, name), name, "Position"))
        if self.layer is not None:
            if isinstance(self.layer, bool) or not isinstance(self.layer, numbers.Integral):
                raise TypeError(f"Position: layer = {self.layer!r} is not a whole number")
            if not -2**31 <= int(self.layer) < 2**31:
                raise ValueError(f"Position: layer = {self.layer!r} is no layer number (1 to 1000)")
            _set(self, "layer", int(self.layer))


@dataclass(frozen=True)
class Problem:
    """One problem: a structure of 1 to 1000 layers, circular loads on its
    surface and the positions where the responses are wanted.

    layers: Layers, the surface layer first, the last semi-infinite (its
    thickness, if given, is not used); interfaces: one Interface under each
    layer but the last, len(layers) - 1 of them, all bonded when None (for
    five layers, three Interfaces are taken as a data file gives interfaces
    1 to 3: interface 4 bonded, and full slip at interface 1 or 2 the
    full-slip configuration, full slip at 1 and 2 and bonded at 3 and 4);
    loads: up to 20 Loads;
    positions: up to 50 Positions; title: free text, of which korvan keeps
    80 characters (a data file holds 72); units: "US" (lb, in, psi; results
    in psi and mils) or "SI" (kN, mm, MPa; results in MPa and µm), for every
    value of the problem and of its results.

    refusal is set by read_data_file() for a problem that korvan does not
    analyse as its file gives it (more loaded areas or positions than the
    limits, of which only the first 20 or 50 are kept): analyse() raises
    ProblemError with it.
    """

    layers: tuple[Layer, ...]
    loads: tuple[Load, ...] = ()
    positions: tuple[Position, ...] = ()
    interfaces: tuple[Interface, ...] | None = None
    title: str = ""
    units: str = US
    refusal: str = ""
    # The slip values of interfaces 1 to 3 as a data file gave them, kept
    # for writing the file back when the problem holds the full-slip
    # configuration (the file's value at interface 2 or 3 is not read then).
    data_file_slips: tuple[float, ...] | None = field(default=None, compare=False, repr=False)

    def __post_init__(self):
        self._hold("layers", Layer)
        if not 1 <= len(self.layers) <= MAX_LAYERS:
            raise ValueError(f"Problem: layers holds {len(self.layers)} Layers, not 1 to "
                             f"{MAX_LAYERS}")
        if self.interfaces is None:
            _set(self, "interfaces", (Interface.bonded(),) * (len(self.layers) - 1))
        self._hold("interfaces", Interface)
        if len(self.layers) == 5 and len(self.interfaces) == 3:
            self._data_file_form()
        if len(self.interfaces) != len(self.layers) - 1:
            raise ValueError(f"Problem: interfaces holds {len(self.interfaces)} Interfaces, not "
                             f"{len(self.layers) - 1} (one under each of the {len(self.layers)} "
                             "layers but the last)")
        self._hold("loads", Load, most=MAX_LOADS)
        self._hold("positions", Position, most=MAX_POSITIONS)
        for k, layer in enumerate(self.layers[:-1]):
            if layer.thickness is None:
                raise ValueError(f"Problem: layers[{k}].thickness = None: every layer but the "
                                 "last needs a thickness")
        _set(self, "units", unit_system(self.units))
        for name in ("title", "refusal"):
            if not isinstance(getattr(self, name), str):
                raise TypeError(f"Problem: {name} = {getattr(self, name)!r} is not a str")

    def _data_file_form(self):
        # Interfaces 1 to 3 as a data file gives them: full slip at interface
        # 1 or 2 is the full-slip configuration.
        given = self.interfaces
        if any(i.condition is InterfaceCondition.FULL_SLIP for i in given[:2]):
            _set(self, "interfaces", _FULL_SLIP_CONFIGURATION)
            if self.data_file_slips is None:
                _set(self, "data_file_slips", tuple(i.slip_value for i in given))
        else:
            _set(self, "interfaces", given + (Interface.bonded(),))

    def _hold(self, name: str, kind: type, most: int | None = None):
        items = getattr(self, name)
        if isinstance(items, (str, bytes)) or not hasattr(items, "__iter__"):
            raise TypeError(f"Problem: {name} = {items!r} is not a sequence of {kind.__name__}")
        items = tuple(items)
        for i, item in enumerate(items):
            if not isinstance(item, kind):
                raise TypeError(f"Problem: {name}[{i}] = {item!r} is not a {kind.__name__}")
        if most is not None and len(items) > most:
            raise ValueError(f"Problem: {name} holds {len(items)} {kind.__name__}s, more than "
                             f"{most}")
        _set(self, name, items)


_CONDITION_CODES = {InterfaceCondition.BONDED: 0, InterfaceCondition.PARTIAL_SLIP: 1,
                    InterfaceCondition.FULL_SLIP: 2}
_CONDITIONS = {code: condition for condition, code in _CONDITION_CODES.items()}
_FULL_SLIP_CONFIGURATION = (Interface.full_slip(), Interface.full_slip(), Interface.bonded(),
                            Interface.bonded())


def _bonded(interface: Interface) -> bool:
    return interface.condition is InterfaceCondition.BONDED or (
        interface.condition is InterfaceCondition.PARTIAL_SLIP and interface.slip_value == 1.0)


def data_file_interfaces(problem: Problem) -> tuple[Interface, ...] | None:
    """Interfaces 1 to 3 as a data file holds them, when the structure is
    one that a data file describes (and the fixed stepping analyses): five
    layers; interfaces 1 to 3 bonded or partial slip and interface 4
    bonded, or full slip at interfaces 1 and 2 with 3 and 4 bonded. None
    for any other structure."""
    interfaces = problem.interfaces
    if len(problem.layers) != 5 or not _bonded(interfaces[3]):
        return None
    if interfaces[:2] == _FULL_SLIP_CONFIGURATION[:2] and _bonded(interfaces[2]):
        return interfaces[:3]
    if any(i.condition in (InterfaceCondition.FULL_SLIP, InterfaceCondition.SPRING)
           for i in interfaces):
        return None
    return interfaces[:3]


def not_in_a_data_file(problem: Problem) -> str:
    """Why a data file cannot hold the problem's structure, or ""."""
    if problem.units != US:
        return (f"THE PROBLEM IS IN {problem.units} UNITS: A DATA FILE HOLDS LB, IN AND PSI "
                "(GIVE IT IN US UNITS)")
    if len(problem.layers) != 5:
        return f"THE STRUCTURE HAS {len(problem.layers)} LAYERS: A DATA FILE HOLDS FIVE"
    if data_file_interfaces(problem) is None:
        return ("THE INTERFACES ARE " + ", ".join(describe(i) for i in problem.interfaces) +
                ": A DATA FILE HOLDS BONDED OR PARTIAL SLIP AT INTERFACES 1 TO 3 WITH "
                "INTERFACE 4 BONDED, OR FULL SLIP AT INTERFACES 1 AND 2 TOGETHER WITH 3 AND 4 "
                "BONDED")
    return ""


def describe(interface: Interface) -> str:
    """An interface's condition in words: bonded, partial slip 5, full slip,
    spring 1000."""
    if interface.condition is InterfaceCondition.PARTIAL_SLIP:
        return f"partial slip {interface.slip_value:g}"
    if interface.condition is InterfaceCondition.SPRING:
        return f"spring {interface.stiffness:g}"
    return interface.condition.value


_CODES = {**_CONDITION_CODES, InterfaceCondition.SPRING: 3}


def _loads_and_positions(problem: Problem) -> tuple[list, list]:
    return ([(0.0 if load.load is None else load.load, load.radius, load.x, load.y,
              load.pressure) for load in problem.loads],
            [(p.x, p.y, p.z, p.layer) for p in problem.positions])


def layered_native(problem: Problem) -> tuple:
    """The problem as the extension analyses it, a LayeredProblem
    (python/extension/conversions.hpp), in its own units."""
    return (
        problem.title.encode("utf-8", "surrogateescape"),
        0 if problem.units == US else 1,
        [(layer.modulus, layer.poisson_ratio,
          0.0 if layer.thickness is None else layer.thickness) for layer in problem.layers],
        [(_CODES[i.condition], i.slip_value, i.stiffness or 0.0) for i in problem.interfaces],
        *_loads_and_positions(problem),
    )


def native(problem: Problem) -> tuple:
    """The problem as a data file holds it (python/extension/conversions.hpp):
    only a structure in US customary units that a data file describes
    (data_file_interfaces()); ValueError with the reason otherwise."""
    interfaces = data_file_interfaces(problem)
    reason = not_in_a_data_file(problem)
    if reason:
        raise ValueError(reason)
    slips = problem.data_file_slips
    if slips is not None and problem.interfaces == _FULL_SLIP_CONFIGURATION:
        codes = [(2, 0.0) if k < 2 and s == 0.0 else (0, 1.0) if s == 1.0 else (1, s)
                 for k, s in enumerate(slips)]
    else:
        codes = [(_CONDITION_CODES[i.condition], i.slip_value) for i in interfaces]
    return (
        problem.title.encode("utf-8", "surrogateescape"),
        tuple((layer.modulus, layer.poisson_ratio,
               0.0 if layer.thickness is None else layer.thickness) for layer in problem.layers),
        tuple(codes),
        *_loads_and_positions(problem),
    )


def from_native(problem: tuple, refusal: str = "") -> Problem:
    """The Problem of a tuple that the extension gives (a data file's record),
    its three interfaces read as Problem reads them."""
    title, layers, interfaces, loads, positions = problem
    return Problem(
        layers=[Layer(e, nu, h if k < len(layers) - 1 else None)
                for k, (e, nu, h) in enumerate(layers)],
        interfaces=[Interface(_CONDITIONS[code], value) for code, value in interfaces],
        loads=[Load(load, radius, x, y) if pressure is None else
               Load.with_pressure(pressure, radius, x, y)
               for load, radius, x, y, pressure in loads],
        positions=[Position(x, y, z, layer) for x, y, z, layer in positions],
        title=title.rstrip(" "),
        refusal=refusal,
    )



_LAYERED_CONDITIONS = {code: condition for condition, code in _CODES.items()}


def from_layered_native(problem: tuple) -> Problem:
    """The Problem of a layered tuple that the extension gives (a problem
    document's)."""
    title, units, layers, interfaces, loads, positions = problem
    return Problem(
        layers=[Layer(e, nu, h if k < len(layers) - 1 else None)
                for k, (e, nu, h) in enumerate(layers)],
        interfaces=[Interface(_LAYERED_CONDITIONS[code], value,
                              stiffness if code == _CODES[InterfaceCondition.SPRING] else None)
                    for code, value, stiffness in interfaces] or None,
        loads=[Load(load, radius, x, y) if pressure is None else
               Load.with_pressure(pressure, radius, x, y)
               for load, radius, x, y, pressure in loads],
        positions=[Position(x, y, z, layer) for x, y, z, layer in positions],
        title=title, units=units)
