"""Bad values raise ValueError, TypeError or korvan.ProblemError naming the
item and its value, before anything is computed; never a crash."""

import math

import numpy as np
import pytest

import korvan
from conftest import dual_wheel, four_layers

Layer, Load, Position, Problem, Interface = (korvan.Layer, korvan.Load, korvan.Position,
                                             korvan.Problem, korvan.Interface)
NAN, INF = math.nan, math.inf

# What the types refuse on construction: (what, exception, text of the message).
CONSTRUCTIONS = [
    (lambda: Layer(NAN, .35, 4), ValueError, "modulus = nan is not a finite number"),
    (lambda: Layer(500000, INF, 4), ValueError, "poisson_ratio = inf is not a finite number"),
    (lambda: Layer(500000, .35, -INF), ValueError, "thickness = -inf"),
    (lambda: Layer("500000", .35, 4), TypeError, "modulus = '500000' is not a real number"),
    (lambda: Layer(True, .35, 4), TypeError, "modulus = True"),
    (lambda: Load(9000, NAN), ValueError, "radius = nan"),
    (lambda: Load(9000, 5.35, x=INF), ValueError, "x = inf"),
    (lambda: Load(radius=5.35), ValueError, "give either a load or a pressure"),
    (lambda: Load(9000, 5.35, pressure=100), ValueError, "load = 9000, pressure = 100"),
    (lambda: Load(9000), ValueError, "radius = None"),
    (lambda: Position(0, 0, NAN), ValueError, "z = nan"),
    (lambda: Position(0, 0, 4, layer=2.0), TypeError, "layer = 2.0 is not a whole number"),
    (lambda: Position(0, 0, 4, layer=2**40), ValueError, "layer = 1099511627776"),
    (lambda: Interface.partial_slip(NAN), ValueError, "slip_value = nan"),
    (lambda: Interface("bonded"), TypeError, "condition = 'bonded'"),
    (lambda: Problem(layers=[]), ValueError, "layers holds 0 Layers, not 1 to 1000"),
    (lambda: Problem(layers=[Layer(1e4, .4, 1)] * 1000 + [Layer(1e4, .4)]), ValueError,
     "layers holds 1001 Layers, not 1 to 1000"),
    (lambda: Problem(layers=four_layers()[:4] + [(10000, .45)]), TypeError,
     "layers[4] = (10000, 0.45) is not a Layer"),
    (lambda: Problem(layers=[Layer(500000, .35)] + four_layers()[1:]), ValueError,
     "layers[0].thickness = None"),
    (lambda: Problem(layers=four_layers(), loads=[Load(100, 1)] * 21), ValueError,
     "loads holds 21 Loads, more than 20"),
    (lambda: Problem(layers=four_layers(), positions=[Position(0, 0, 1)] * 51), ValueError,
     "positions holds 51 Positions, more than 50"),
    (lambda: Problem(layers=four_layers(), interfaces=[Interface.bonded()] * 2), ValueError,
     "interfaces holds 2 Interfaces, not 4"),
    (lambda: Problem(layers=[Layer(1e4, .4)], interfaces=[Interface.full_slip()]), ValueError,
     "interfaces holds 1 Interfaces, not 0"),
    (lambda: Problem(layers=four_layers()[:2], interfaces=[Interface.bonded()] * 2), ValueError,
     "interfaces holds 2 Interfaces, not 1"),
    (lambda: Interface.spring(-1.0), ValueError, "stiffness = -1.0 is negative"),
    (lambda: Interface.spring(INF), ValueError, "stiffness = inf is not a finite number"),
    (lambda: Interface.spring(None), TypeError, "stiffness = None is not a real number"),
    (lambda: Problem(layers=four_layers(), units="metric"), ValueError,
     "units = 'metric' is neither \"US\" nor \"SI\""),
    (lambda: Problem(layers=four_layers(), units=None), ValueError, "units = None"),
    (lambda: Problem(layers=four_layers(), title=None), TypeError, "title = None"),
]


@pytest.mark.parametrize("construct, error, text", CONSTRUCTIONS)
def test_construction_refuses_and_names_the_value(construct, error, text):
    with pytest.raises(error) as raised:
        construct()
    assert text in str(raised.value)


def changed(problem, **changes):
    values = dict(layers=problem.layers, loads=problem.loads, positions=problem.positions,
                  interfaces=problem.interfaces, title=problem.title)
    values.update(changes)
    return Problem(**values)


def with_layer(k, **changes):
    layers = list(four_layers())
    values = dict(modulus=layers[k].modulus, poisson_ratio=layers[k].poisson_ratio,
                  thickness=layers[k].thickness)
    values.update(changes)
    layers[k] = Layer(**values)
    return changed(dual_wheel(), layers=layers)


def with_interfaces(*interfaces):
    return changed(dual_wheel(), interfaces=list(interfaces))


bonded = Interface.bonded()

# What the analysis refuses, in the library's words: (problem, field,
# value, kind, text of korvan's message).
REFUSALS = [
    (with_layer(0, thickness=-4.0), "layers[0].thickness", -4.0, "invalid problem",
     "THE THICKNESS OF LAYER 1 IS 0 OR LESS"),
    (with_layer(1, modulus=0.0), "layers[1].modulus", 0.0, "invalid problem",
     "THE MODULUS OF LAYER 2 IS 0 OR LESS"),
    (with_layer(2, poisson_ratio=.6), "layers[2].poisson_ratio", .6, "invalid problem",
     "THE POISSON'S RATIO OF LAYER 3 IS ABOVE .5"),
    (with_layer(4, poisson_ratio=-1.0), "layers[4].poisson_ratio", -1.0, "invalid problem",
     "NOT BETWEEN -1 AND 1"),
    (changed(dual_wheel(), loads=[Load(4500, 0.0)]), "loads[0].radius", 0.0, "invalid problem",
     "RADIUS OF LOADED AREA 1 IS 0 OR LESS"),
    (changed(dual_wheel(), loads=[Load(1e308, 1e-160)]), "loads[0].load", 1e308,
     "invalid problem", "PRESSURE OF LOADED AREA 1 IS BEYOND ANY RANGE"),
    (with_interfaces(bonded, Interface.partial_slip(-2), bonded), "interfaces[1].slip_value",
     -2.0, "invalid problem", "THE SLIP VALUE OF INTERFACE 2 IS NEGATIVE"),
    (changed(dual_wheel(), positions=[Position(0, 0, 4, 7)]), "positions[0].layer", 7,
     "invalid problem", "LAYER OF EVALUATION POSITION 1 IS 7, OUTSIDE 1 TO 5"),
    (changed(dual_wheel(), positions=[Position(0, 0, 0), Position(0, 0, 4.001)]),
     "positions[1].layer", None, "invalid problem",
     "LIES ON INTERFACE 1 (4.000 IN.): NAME ITS LAYER"),
    (changed(dual_wheel(), positions=[Position(0, 0, -1)]), "positions[0].layer", None,
     "invalid problem", "LIES ABOVE THE SURFACE"),
    (changed(dual_wheel(), title="TWO\nLINES"), "title", "TWO\nLINES", "invalid problem",
     "THE TITLE HOLDS A LINE BREAK"),
    (changed(dual_wheel(), layers=[Layer(3000, .35, 100), Layer(200, .4, 0), Layer(50, .45)],
             interfaces=None, units="SI", positions=[]), "layers[1].thickness", 0.0, "invalid problem",
     "THE THICKNESS OF LAYER 2 IS 0 OR LESS"),
    (changed(dual_wheel(), layers=[Layer(3000, .35, 100), Layer(200, .5001, 300), Layer(50, .45)],
             interfaces=None, units="SI", positions=[]), "layers[1].poisson_ratio", .5001, "invalid problem",
     "POISSON'S RATIO OF LAYER 2"),
    (changed(dual_wheel(), layers=four_layers()[:3], interfaces=None,
             positions=[Position(0, 0, 1, 4)]), "positions[0].layer", 4, "invalid problem",
     "LAYER OF EVALUATION POSITION 1 IS 4, OUTSIDE 1 TO 3"),
    (changed(dual_wheel(), loads=[Load(9000, 5.35, 120000, 0)]), "", None, "analysis failed",
     "A LOADED AREA LIES MORE THAN 25000 TIMES THE THICKNESS OF LAYER 1 FROM A POSITION"),
]


@pytest.mark.parametrize("problem, field, value, kind, text", REFUSALS)
def test_analyse_raises_problem_error_naming_the_value(problem, field, value, kind, text):
    with pytest.raises(korvan.ProblemError) as raised:
        korvan.analyse(problem)
    error = raised.value
    assert isinstance(error, ValueError)
    assert (error.field, error.value, error.kind) == (field, value, kind)
    assert text in error.message
    assert str(error) == (f"{field} = {value!r}: {error.message}" if field else error.message)


def test_hostile_values_give_a_result_or_a_problem_error():
    # Values at the edges of what a double holds: never a crash, an escaping
    # C++ exception, an infinity or a NaN.
    hostile = [
        with_layer(0, modulus=1e308), with_layer(0, modulus=5e-324),
        with_layer(0, thickness=1e-300), with_layer(3, thickness=1e300),
        changed(dual_wheel(), loads=[Load(-4500, 4.23)]),
        changed(dual_wheel(), loads=[Load(1e300, 1e300)]),
        changed(dual_wheel(), positions=[Position(1e300, -1e300, 1e300, 5)]),
        changed(dual_wheel(), positions=[Position(0, 0, 4, -2**31)]),
        with_interfaces(Interface.partial_slip(1e308), bonded, bonded),
        changed(dual_wheel(), loads=[], positions=[]),
    ]
    for problem in hostile:
        try:
            result = korvan.analyse(problem)
        except korvan.ProblemError as error:
            assert error.message
        else:
            assert np.isfinite(result.values).all()


@pytest.mark.parametrize("mode, tolerance, error, text", [
    ("exact", None, ValueError, "mode = 'exact' is none of the integration modes"),
    ("fixed", 1e-6, ValueError, "tolerance = 1e-06: only accurate mode takes a tolerance"),
    (korvan.AnalysisMode.CHECKED, 1e-4, ValueError, "only accurate mode takes a tolerance"),
    ("accurate", 0.5, ValueError, "tolerance = 0.5: THE TOLERANCE 0.5 IS OUTSIDE 1E-12 TO 1E-2"),
    ("accurate", 1e-13, ValueError, "THE TOLERANCE 1E-13 IS OUTSIDE 1E-12 TO 1E-2"),
    ("accurate", NAN, ValueError, "tolerance = nan is not a finite number"),
    ("accurate", "1e-6", TypeError, "tolerance = '1e-6' is not a real number"),
])
def test_a_mode_or_tolerance_korvans_options_cannot_give_is_refused(mode, tolerance, error, text):
    for refused in (lambda: korvan.analyse(dual_wheel(), mode, tolerance),
                    lambda: korvan.Analyser(mode, tolerance),
                    lambda: korvan.run("no such file", mode=mode, tolerance=tolerance)):
        with pytest.raises(error) as raised:
            refused()
        assert text in str(raised.value)


def test_analyse_takes_problems_only():
    with pytest.raises(TypeError, match="is not a korvan.Problem"):
        korvan.analyse({"layers": four_layers()})
