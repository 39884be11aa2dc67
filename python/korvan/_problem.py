"""The problem: five layers, the interfaces between them, circular loads on
the surface and the positions where the responses are wanted.

Units are those of korvan's data file: pounds (lb), inches (in) and psi.
x and y are plan coordinates, one system for loads and positions; z is the
depth below the surface, positive downwards. Layer 1 is the surface layer,
layer 5 is semi-infinite; interface k lies under layer k.

The types check on construction what they must hold: real, finite numbers,
whole layer numbers, five layers, three interfaces, at most 20 loads and 50
positions. The limits of the analysis (a modulus above 0, a Poisson's ratio
above -1 and at most .5, a thickness above 0, ...) are the library's own:
analyse() raises ProblemError naming the value, before any computation.
"""

from __future__ import annotations

import enum
import math
import numbers
from dataclasses import dataclass, field

from . import _korvan

MAX_LOADS = _korvan.LOADED_AREAS
MAX_POSITIONS = _korvan.POSITIONS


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
    FULL_SLIP = "full slip"  # no shear passes; the data file's slip value 0


@dataclass(frozen=True)
class Interface:
    """The condition of one interface.

    BONDED: stresses and displacements pass unchanged. PARTIAL_SLIP: the
    horizontal displacement of the upper layer at the interface is
    slip_value times that of the lower layer (korvan-prep offers 2 to 1000;
    0 or more, and not 0 at interfaces 1 and 2, which is FULL_SLIP).
    FULL_SLIP at interface 1 or 2 selects the one full-slip configuration
    that the analysis solves: full slip at both interfaces 1 and 2 and
    adhesion at interface 3; refused at interface 3.
    """

    condition: InterfaceCondition = InterfaceCondition.BONDED
    slip_value: float = 1.0

    def __post_init__(self):
        if not isinstance(self.condition, InterfaceCondition):
            raise TypeError(f"Interface: condition = {self.condition!r} is not an "
                            "InterfaceCondition")
        value = {InterfaceCondition.BONDED: 1.0, InterfaceCondition.FULL_SLIP: 0.0}.get(
            self.condition)
        _set(self, "slip_value",
             value if value is not None else _real(self.slip_value, "slip_value", "Interface"))

    @classmethod
    def bonded(cls) -> Interface:
        return cls(InterfaceCondition.BONDED, 1.0)

    @classmethod
    def partial_slip(cls, slip_value: float) -> Interface:
        return cls(InterfaceCondition.PARTIAL_SLIP, slip_value)

    @classmethod
    def full_slip(cls) -> Interface:
        return cls(InterfaceCondition.FULL_SLIP, 0.0)


@dataclass(frozen=True)
class Layer:
    """One layer: modulus E (psi), Poisson's ratio, thickness (in).

    Layers 1 to 4 need a thickness; layer 5 is semi-infinite and has none
    (None).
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

    Give the total load (lb) or the pressure (psi), and the radius (in) and
    the centre x, y (in). From a load the analysis takes the pressure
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
    """A point where the responses are computed: x, y, depth z (in) and layer.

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
                raise ValueError(f"Position: layer = {self.layer!r} is no layer number (1 to 5)")
            _set(self, "layer", int(self.layer))


def _bonded_interfaces():
    return (Interface.bonded(),) * 3


@dataclass(frozen=True)
class Problem:
    """One problem, as one record of a data file holds it.

    layers: five Layers, the surface layer first; interfaces: three
    Interfaces, under layers 1 to 3 (interface 4 is always bonded); loads:
    up to 20 Loads; positions: up to 50 Positions; title: free text, of
    which korvan keeps 80 characters (a data file holds 72).

    refusal is set by read_data_file() for a problem that korvan does not
    analyse as its file gives it (more loaded areas or positions than the
    limits, of which only the first 20 or 50 are kept): analyse() raises
    ProblemError with it.
    """

    layers: tuple[Layer, ...]
    loads: tuple[Load, ...] = ()
    positions: tuple[Position, ...] = ()
    interfaces: tuple[Interface, ...] = field(default_factory=_bonded_interfaces)
    title: str = ""
    refusal: str = ""

    def __post_init__(self):
        self._hold("layers", Layer, exactly=_korvan.LAYERS)
        self._hold("interfaces", Interface, exactly=_korvan.INTERFACES)
        self._hold("loads", Load, most=MAX_LOADS)
        self._hold("positions", Position, most=MAX_POSITIONS)
        for k, layer in enumerate(self.layers[:-1]):
            if layer.thickness is None:
                raise ValueError(f"Problem: layers[{k}].thickness = None: layers 1 to 4 need a "
                                 "thickness")
        for name in ("title", "refusal"):
            if not isinstance(getattr(self, name), str):
                raise TypeError(f"Problem: {name} = {getattr(self, name)!r} is not a str")

    def _hold(self, name: str, kind: type, exactly: int | None = None, most: int | None = None):
        items = getattr(self, name)
        if isinstance(items, (str, bytes)) or not hasattr(items, "__iter__"):
            raise TypeError(f"Problem: {name} = {items!r} is not a sequence of {kind.__name__}")
        items = tuple(items)
        for i, item in enumerate(items):
            if not isinstance(item, kind):
                raise TypeError(f"Problem: {name}[{i}] = {item!r} is not a {kind.__name__}")
        if exactly is not None and len(items) != exactly:
            raise ValueError(f"Problem: {name} holds {len(items)} {kind.__name__}s, not {exactly}")
        if most is not None and len(items) > most:
            raise ValueError(f"Problem: {name} holds {len(items)} {kind.__name__}s, more than "
                             f"{most}")
        _set(self, name, items)


_CONDITION_CODES = {InterfaceCondition.BONDED: 0, InterfaceCondition.PARTIAL_SLIP: 1,
                    InterfaceCondition.FULL_SLIP: 2}
_CONDITIONS = {code: condition for condition, code in _CONDITION_CODES.items()}


def native(problem: Problem) -> tuple:
    """The problem as the extension takes it (python/extension/conversions.hpp)."""
    return (
        problem.title.encode("utf-8", "surrogateescape"),
        tuple((layer.modulus, layer.poisson_ratio,
               0.0 if layer.thickness is None else layer.thickness) for layer in problem.layers),
        tuple((_CONDITION_CODES[i.condition], i.slip_value) for i in problem.interfaces),
        [(0.0 if load.load is None else load.load, load.radius, load.x, load.y, load.pressure)
         for load in problem.loads],
        [(p.x, p.y, p.z, p.layer) for p in problem.positions],
    )


def from_native(problem: tuple, refusal: str = "") -> Problem:
    """The Problem of a tuple that the extension gives (a data file's record)."""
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
