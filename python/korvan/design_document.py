"""The design document: a JSON object that korvan-design reads (its schema
is in docs/design.md). Every key is checked: an unknown key, a missing one
or a value of the wrong kind is refused with its path and value
(DesignDocumentError)."""

from __future__ import annotations

import json
import math
import numbers
from dataclasses import dataclass

from ._problem import Layer, Load, Problem
from .design_check import DesignCase, LoadGroup, Period
from .design_reliability import RandomInput

__all__ = ["DesignDocument", "DesignDocumentError", "read_design_document",
           "design_document_of"]


class DesignDocumentError(ValueError):
    """A design document that cannot be read: ``path`` is the item (as
    ``load_groups[1].repetitions``), ``value`` the value found."""

    def __init__(self, path: str, message: str, value=None, file: str = ""):
        self.path, self.value, self.file = path, value, file
        where = f"{file}: " if file else ""
        super().__init__(f"{where}{path}: {message}" + (
            "" if value is None else f" (found {json.dumps(value)[:80]})"))


@dataclass(frozen=True)
class ThicknessSearchSpec:
    layer: int
    lower: float
    upper: float
    resolution: float = 0.1
    target: float = 1.0
    curve_points: int = 9


@dataclass(frozen=True)
class ReliabilitySpec:
    samples: int
    seed: int
    inputs: list  # [(item, RandomInput)]
    sobol_samples: int = 0  # 0: no Sobol indices


@dataclass(frozen=True)
class DesignDocument:
    title: str
    case: DesignCase
    thickness_search: ThicknessSearchSpec | None
    reliability: ReliabilitySpec | None


def _object(value, path, keys, required=()):
    if not isinstance(value, dict):
        raise DesignDocumentError(path, "is not an object", value)
    for key in value:
        if key not in keys:
            raise DesignDocumentError(f"{path}.{key}" if path else key,
                                      f"unknown key (known: {', '.join(keys)})", value[key])
    for key in required:
        if key not in value:
            raise DesignDocumentError(f"{path}.{key}" if path else key, "is missing")
    return value


def _number(value, path, *, above=None, least=None, whole=False):
    if isinstance(value, bool) or not isinstance(value, numbers.Real) or \
            not math.isfinite(float(value)):
        raise DesignDocumentError(path, "is not a finite number", value)
    if whole and float(value) != int(value):
        raise DesignDocumentError(path, "is not a whole number", value)
    if above is not None and not value > above:
        raise DesignDocumentError(path, f"is not above {above}", value)
    if least is not None and not value >= least:
        raise DesignDocumentError(path, f"is below {least}", value)
    return int(value) if whole else float(value)


def _list(value, path, least=0):
    if not isinstance(value, list):
        raise DesignDocumentError(path, "is not a list", value)
    if len(value) < least:
        raise DesignDocumentError(path, f"holds fewer than {least} items", value)
    return value


def _text(value, path):
    if not isinstance(value, str):
        raise DesignDocumentError(path, "is not a text", value)
    return value


_FUNCTION_KEYS = ("model", "name", "k1", "k2", "k3", "C", "air_voids", "binder_volume")


def _transfer_function(value, path, mode):
    from .design import power_law, transfer_function
    if isinstance(value, str):
        value = {"model": value}
    spec = _object(value, path, _FUNCTION_KEYS)
    coefficients = {k: _number(spec[k], f"{path}.{k}") for k in _FUNCTION_KEYS[2:] if k in spec}
    try:
        if "model" in spec:
            base = transfer_function(_text(spec["model"], f"{path}.model"))
        else:
            for k in ("k1", "k2"):
                if k not in spec:
                    raise DesignDocumentError(f"{path}.{k}", "is missing (a power law needs k1 "
                                              "and k2, or a model)")
            base = power_law(_text(spec.get("name", "own"), f"{path}.name"), mode,
                             coefficients["k1"], coefficients["k2"],
                             coefficients.get("k3", 0.0), coefficients.get("C", 1.0))
        function = base.with_coefficients(**coefficients) if coefficients else base
    except (ValueError, TypeError) as error:
        if isinstance(error, DesignDocumentError):
            raise
        raise DesignDocumentError(path, str(error), value) from None
    if function.mode != mode:
        raise DesignDocumentError(path, f"{function.name} is a {function.mode} model, not a "
                                  f"{mode} model", value)
    return function


def _wheel(value, path):
    spec = _object(value, path, ("load", "pressure", "radius", "x", "y"), ("radius",))
    if ("load" in spec) == ("pressure" in spec):
        raise DesignDocumentError(path, "needs either load or pressure", value)
    radius = _number(spec["radius"], f"{path}.radius", above=0)
    x = _number(spec.get("x", 0), f"{path}.x")
    y = _number(spec.get("y", 0), f"{path}.y")
    if "load" in spec:
        return Load(_number(spec["load"], f"{path}.load", above=0), radius, x, y)
    return Load.with_pressure(_number(spec["pressure"], f"{path}.pressure", above=0), radius, x, y)


_KEYS = ("title", "units", "layers", "load_groups", "periods", "bound_layers", "subgrade_layer",
         "unbound_layers",
         "fatigue", "rutting", "design_years", "growth_rate", "search_resolution",
         "thickness_search", "reliability")


def design_document_of(document, file: str = "") -> DesignDocument:
    """The DesignDocument of a parsed JSON value; DesignDocumentError names
    the item refused."""
    try:
        return _document(document)
    except DesignDocumentError as error:
        if file:
            error.file = file
            error.args = (f"{file}: {error.args[0]}",)
        raise


def _document(document) -> DesignDocument:
    d = _object(document, "", _KEYS, ("layers", "load_groups"))
    units = d.get("units", "US")
    if units not in ("US", "SI"):
        raise DesignDocumentError("units", "is not US or SI", units)
    layers = []
    for k, layer in enumerate(_list(d["layers"], "layers", 1)):
        at = f"layers[{k}]"
        spec = _object(layer, at, ("modulus", "poisson_ratio", "thickness"),
                       ("modulus", "poisson_ratio"))
        last = k == len(d["layers"]) - 1
        if not last and "thickness" not in spec:
            raise DesignDocumentError(f"{at}.thickness", "is missing (only the last layer has "
                                      "none)")
        layers.append(Layer(_number(spec["modulus"], f"{at}.modulus", above=0),
                            _number(spec["poisson_ratio"], f"{at}.poisson_ratio"),
                            None if last else _number(spec["thickness"], f"{at}.thickness",
                                                      above=0)))
    structure = Problem(layers=layers, title=_text(d.get("title", ""), "title"), units=units)
    groups = []
    for g, group in enumerate(_list(d["load_groups"], "load_groups", 1)):
        at = f"load_groups[{g}]"
        spec = _object(group, at, ("name", "wheels", "repetitions"), ("wheels", "repetitions"))
        wheels = [_wheel(w, f"{at}.wheels[{i}]")
                  for i, w in enumerate(_list(spec["wheels"], f"{at}.wheels", 1))]
        groups.append(LoadGroup(_text(spec.get("name", f"group {g + 1}"), f"{at}.name"), wheels,
                                _number(spec["repetitions"], f"{at}.repetitions", least=0)))
    periods = []
    for p, period in enumerate(_list(d.get("periods", []), "periods")):
        at = f"periods[{p}]"
        spec = _object(period, at, ("name", "moduli", "traffic_share"), ("traffic_share",))
        moduli = None
        if "moduli" in spec:
            moduli = [_number(m, f"{at}.moduli[{i}]", above=0)
                      for i, m in enumerate(_list(spec["moduli"], f"{at}.moduli"))]
            if len(moduli) != len(layers):
                raise DesignDocumentError(f"{at}.moduli", f"holds {len(moduli)} moduli for "
                                          f"{len(layers)} layers", spec["moduli"])
        periods.append(Period(_text(spec.get("name", f"period {p + 1}"), f"{at}.name"), moduli,
                              _number(spec["traffic_share"], f"{at}.traffic_share", least=0)))
    bound = [_number(b, f"bound_layers[{i}]", whole=True)
             for i, b in enumerate(_list(d.get("bound_layers", [1]), "bound_layers"))]
    fatigue = d.get("fatigue", "asphalt-institute-fatigue")
    fatigue = [_transfer_function(f, f"fatigue[{i}]", "fatigue")
               for i, f in enumerate(fatigue)] if isinstance(fatigue, list) else \
        [_transfer_function(fatigue, "fatigue", "fatigue")]
    rutting = _transfer_function(d.get("rutting", "asphalt-institute-rutting"), "rutting",
                                 "rutting")
    case = DesignCase(
        structure, groups, periods, tuple(bound),
        None if "subgrade_layer" not in d else _number(d["subgrade_layer"], "subgrade_layer",
                                                        whole=True),
        fatigue, rutting,
        _number(d.get("design_years", 20), "design_years", above=0),
        _number(d.get("growth_rate", 0), "growth_rate", above=-1),
        None if "search_resolution" not in d else _number(d["search_resolution"],
                                                           "search_resolution", above=0),
        tuple(_number(u, f"unbound_layers[{i}]", whole=True)
              for i, u in enumerate(_list(d.get("unbound_layers", []), "unbound_layers"))))
    search = None
    if "thickness_search" in d:
        s = _object(d["thickness_search"], "thickness_search",
                    ("layer", "lower", "upper", "resolution", "target", "curve_points"),
                    ("layer", "lower", "upper"))
        search = ThicknessSearchSpec(
            _number(s["layer"], "thickness_search.layer", whole=True),
            _number(s["lower"], "thickness_search.lower", above=0),
            _number(s["upper"], "thickness_search.upper", above=0),
            _number(s.get("resolution", 0.1), "thickness_search.resolution", above=0),
            _number(s.get("target", 1.0), "thickness_search.target", above=0),
            _number(s.get("curve_points", 9), "thickness_search.curve_points", whole=True))
    reliability = None
    if "reliability" in d:
        r = _object(d["reliability"], "reliability", ("samples", "seed", "inputs", "sobol_samples"),
                    ("samples", "inputs"))
        inputs = []
        for i, item in enumerate(_list(r["inputs"], "reliability.inputs", 1)):
            at = f"reliability.inputs[{i}]"
            spec = _object(item, at, ("item", "cov", "distribution"), ("item", "cov"))
            name = _text(spec["item"], f"{at}.item")
            mean = _mean_of(case, name, f"{at}.item")
            cov = _number(spec["cov"], f"{at}.cov")
            if cov < 0:
                raise DesignDocumentError(f"{at}.cov", "is below 0", cov)
            distribution = _text(spec.get("distribution", "normal"), f"{at}.distribution")
            if distribution not in ("normal", "lognormal"):
                raise DesignDocumentError(f"{at}.distribution", "is not normal or lognormal",
                                          distribution)
            inputs.append((name, RandomInput(name, mean, cov, distribution)))
        reliability = ReliabilitySpec(
            _number(r["samples"], "reliability.samples", whole=True, least=2),
            _number(r.get("seed", 0), "reliability.seed", whole=True, least=0), inputs,
            _number(r.get("sobol_samples", 0), "reliability.sobol_samples", whole=True, least=0))
    return DesignDocument(structure.title, case, search, reliability)


def _item(name: str, path: str):
    """("layers", k, "modulus") or ("load_groups", g, "load") of an item."""
    import re
    found = re.fullmatch(r"(layers|load_groups)\[(\d+)\]\.(modulus|thickness|load)", name)
    if not found or (found.group(1) == "layers") == (found.group(3) == "load"):
        raise DesignDocumentError(path, "is not layers[K].modulus, layers[K].thickness or "
                                  "load_groups[G].load", name)
    return found.group(1), int(found.group(2)), found.group(3)


def _mean_of(case: DesignCase, name: str, path: str) -> float:
    kind, index, what = _item(name, path)
    if kind == "layers":
        if index >= len(case.structure.layers):
            raise DesignDocumentError(path, "names no layer of the structure", name)
        value = getattr(case.structure.layers[index], what)
        if value is None:
            raise DesignDocumentError(path, "the last layer has no thickness", name)
        return value
    if index >= len(case.groups):
        raise DesignDocumentError(path, "names no load group", name)
    return 1.0  # a factor on every wheel's load of the group


class _Given(dict):
    """An object of a document as read, with the first key that it gives
    twice and the value given with it again (json would keep the last
    silently)."""
    twice = None


def _given(pairs) -> _Given:
    found = _Given()
    for key, value in pairs:
        if key in found and found.twice is None:
            found.twice = (key, value)
        found[key] = value
    return found


def _given_twice(value, path: str = ""):
    """The item path and value of the first key given twice in an object
    of the document, or None."""
    children = ()
    if isinstance(value, _Given):
        if value.twice is not None:
            key, again = value.twice
            return (f"{path}.{key}" if path else key), again
        children = ((f"{path}.{key}" if path else key, member) for key, member in value.items())
    elif isinstance(value, list):
        children = ((f"{path}[{i}]", member) for i, member in enumerate(value))
    for child_path, child in children:
        found = _given_twice(child, child_path)
        if found is not None:
            return found
    return None


def read_design_document(path: str) -> DesignDocument:
    """The design document of a JSON file; OSError when it cannot be read,
    DesignDocumentError naming the item refused (a key given twice in one
    object among them). A byte-order mark at its start is passed over."""
    with open(path, encoding="utf-8-sig") as file:
        text = file.read()
    try:
        document = json.loads(text, object_pairs_hook=_given)
    except json.JSONDecodeError as error:
        raise DesignDocumentError(f"line {error.lineno}", f"not JSON: {error.msg}",
                                  file=path) from None
    twice = _given_twice(document)
    if twice is not None:
        raise DesignDocumentError(twice[0], "is given twice in its object", twice[1], file=path)
    return design_document_of(document, path)


def with_values(case: DesignCase, values: dict) -> DesignCase:
    """The case with the sampled items put in: a modulus replaces the
    layer's (and that layer's in every period, scaled as the sample is to
    the mean), a thickness the layer's, a load group's value is a factor
    on every wheel's load."""
    import dataclasses
    layers = list(case.structure.layers)
    groups = list(case.groups)
    periods = list(case.periods)
    for name, value in values.items():
        kind, index, what = _item(name, name)
        if kind == "layers":
            old = layers[index]
            if what == "modulus":
                factor = value / old.modulus
                layers[index] = dataclasses.replace(old, modulus=value)
                periods = [p if p.moduli is None else dataclasses.replace(
                    p, moduli=[m * factor if k == index else m for k, m in enumerate(p.moduli)])
                    for p in periods]
            else:
                layers[index] = dataclasses.replace(old, thickness=value)
        else:
            group = groups[index]
            groups[index] = dataclasses.replace(group, wheels=[
                dataclasses.replace(w, load=None if w.load is None else w.load * value,
                                    pressure=None if w.pressure is None else w.pressure * value)
                for w in group.wheels])
    return dataclasses.replace(case, structure=dataclasses.replace(case.structure,
                                                                   layers=tuple(layers)),
                               groups=groups, periods=periods)


