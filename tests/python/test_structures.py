"""Structures of any number of layers, an interface condition each, and SI
units: the same problem in SI and US customary units gives the same
responses converted; the data file's structures read and write as before."""

import numpy as np
import pytest

import korvan
from conftest import dual_wheel, source

Layer, Load, Position, Problem, Interface = (korvan.Layer, korvan.Load, korvan.Position,
                                             korvan.Problem, korvan.Interface)

MM, MPA, KN, UM = 25.4, 6.894757293168361e-3, 4.4482216152605e-3, 25.4  # per in, psi, lb, mil


def in_si(problem):
    """The US customary problem converted to SI by the exact factors."""
    return Problem(
        layers=[Layer(layer.modulus * MPA, layer.poisson_ratio,
                      None if layer.thickness is None else layer.thickness * MM)
                for layer in problem.layers],
        interfaces=[Interface.spring(i.stiffness * MPA / MM) if i.stiffness is not None else i
                    for i in problem.interfaces],
        loads=[Load(load.load * KN, load.radius * MM, load.x * MM, load.y * MM)
               if load.pressure is None else
               Load.with_pressure(load.pressure * MPA, load.radius * MM, load.x * MM, load.y * MM)
               for load in problem.loads],
        positions=[Position(p.x * MM, p.y * MM, p.z * MM, p.layer) for p in problem.positions],
        title=problem.title, units="SI")


# The factor from each US column to its SI column, by the column's unit.
TO_SI = {"in": MM, "psi": MPA, "in/in": 1.0, "mils": UM}


@pytest.mark.parametrize("mode", ["fixed", "accurate"])
def test_si_and_us_give_the_same_responses_converted(mode):
    us = dual_wheel(loads=[Load(4500, 4.23, 0, 0), Load.with_pressure(80, 4.23, 13.5, 0)],
                    interfaces=[Interface.partial_slip(5), Interface.bonded(),
                                Interface.bonded()])
    si = in_si(us)
    a, b = korvan.analyse(us, mode), korvan.analyse(si, mode)
    assert (a.units, b.units) == ("US", "SI")
    factors = np.array([TO_SI[unit] for _name, _csv, unit, _what in korvan.COLUMNS])
    np.testing.assert_allclose(b.values, a.values * factors, rtol=1e-12, atol=0)
    assert b.warnings == a.warnings and np.array_equal(a.layer, b.layer)


def test_si_results_name_their_units():
    result = korvan.analyse(in_si(dual_wheel()), "fixed")
    names = [csv for _name, csv, _unit, _what in result.columns]
    assert names[:6] == ["x_mm", "y_mm", "z_mm", "sigma_x_MPa", "sigma_y_MPa", "sigma_z_MPa"]
    assert {"eps_x", "u_z_um", "sigma_1_MPa", "gamma_xy"} <= set(names)
    assert result.columns is korvan.SI_COLUMNS and korvan.analyse(dual_wheel()).columns is \
        korvan.COLUMNS
    row = result.records()[0]
    assert row["u_z_um"] == result.u_z[0] and row["z_mm"] == 0.0
    assert result.column("sigma_z_MPa") is not None and "sigma_z_psi" not in row


def test_the_data_files_structures_read_as_five_layers_and_four_interfaces(tmp_path):
    [full_slip] = korvan.read_data_file(source("examples/full_slip_buried.dat"))
    assert len(full_slip.layers) == 5 and full_slip.units == "US"
    assert full_slip.interfaces == (Interface.full_slip(), Interface.full_slip(),
                                    Interface.bonded(), Interface.bonded())
    for problem in korvan.read_data_file(source("examples/dual_wheel_partial_slip.dat")):
        assert len(problem.interfaces) == 4 and problem.interfaces[3] == Interface.bonded()
    # The full-slip configuration keeps the fixed stepping (its Simpson rule).
    assert korvan.analyse(full_slip, "fixed").integration.rule == "simpson"
    # Built rather than read, it analyses as read, bit for bit.
    built = Problem(layers=full_slip.layers, loads=full_slip.loads,
                    positions=full_slip.positions, title=full_slip.title,
                    interfaces=[Interface.full_slip(), Interface.full_slip(), Interface.bonded(),
                                Interface.bonded()])
    assert built == full_slip
    assert np.array_equal(korvan.analyse(built, "fixed").values,
                          korvan.analyse(full_slip, "fixed").values)
    korvan.write_data_file(tmp_path / "built.dat", [built])
    assert korvan.read_data_file(tmp_path / "built.dat") == [full_slip]


def test_the_three_interface_form_reads_as_a_data_file_gives_it():
    # Full slip at interface 1 or 2 of the three is the full-slip
    # configuration; full slip given at interface 1 alone among four is
    # frictionless there only, another structure.
    old = dual_wheel(interfaces=[Interface.bonded(), Interface.full_slip(), Interface.bonded()])
    assert old.interfaces == (Interface.full_slip(),) * 2 + (Interface.bonded(),) * 2
    alone = dual_wheel(interfaces=[Interface.full_slip()] + [Interface.bonded()] * 3)
    assert alone != old


THREE_LAYER_SI = Problem(
    layers=[Layer(3000, .35, 100), Layer(300, .40, 250), Layer(60, .45)],  # MPa, -, mm
    interfaces=[Interface.full_slip(), Interface.bonded()],  # frictionless under the asphalt
    loads=[Load(40, 150, 0, 0)],  # kN, mm
    positions=[Position(0, 0, 100, layer=1), Position(0, 0, 100, layer=2),
               Position(0, 0, 350, layer=3)],
    units="SI", title="THREE LAYERS, FRICTIONLESS UNDER THE ASPHALT")


@pytest.mark.parametrize("problem, field, value, text", [
    (THREE_LAYER_SI, "units", "SI", "THE PROBLEM IS IN SI UNITS: A DATA FILE HOLDS LB, IN AND PSI"),
    (Problem(layers=THREE_LAYER_SI.layers), "layers", 3, "A DATA FILE HOLDS FIVE LAYERS, NOT 3"),
    (dual_wheel(interfaces=[Interface.full_slip()] + [Interface.bonded()] * 3), "interfaces[1]",
     Interface.bonded(), "A DATA FILE HOLDS FULL SLIP AT INTERFACES 1 AND 2 TOGETHER"),
    (dual_wheel(interfaces=[Interface.bonded()] * 3 + [Interface.spring(1000)]), "interfaces[3]",
     Interface.spring(1000), "A DATA FILE HOLDS NO SPRING AT INTERFACE 4"),
    (dual_wheel(interfaces=[Interface.bonded()] * 3 + [Interface.partial_slip(5)]),
     "interfaces[3]", Interface.partial_slip(5), "A DATA FILE HOLDS INTERFACE 4 BONDED ONLY"),
])
def test_write_data_file_refuses_a_structure_the_file_cannot_hold(problem, field, value, text,
                                                                  tmp_path):
    with pytest.raises(korvan.ProblemError) as raised:
        korvan.write_data_file(tmp_path / "new.dat", [dual_wheel(), problem])
    error = raised.value
    assert (error.kind, error.problem, error.field, error.value) == (
        "value not writable", 2, field, value)
    assert text in error.message
    assert not (tmp_path / "new.dat").exists()


def test_a_frictionless_interface_under_the_asphalt_in_si():
    # Both faces of the interface 50 mm off the load's axis: no shear on
    # either, the vertical stress and displacement continuous, the
    # horizontal displacement jumping.
    problem = Problem(layers=THREE_LAYER_SI.layers, interfaces=THREE_LAYER_SI.interfaces,
                      loads=THREE_LAYER_SI.loads, units="SI",
                      positions=[Position(50, 0, 100, 1), Position(50, 0, 100, 2),
                                 Position(50, 0, 60, 1)])
    result = korvan.analyse(problem)
    assert result.units == "SI" and result.mode is korvan.AnalysisMode.ACCURATE
    assert result.notes and "ADAPTIVE" in result.notes[0]
    upper, lower, inside = range(3)
    scale = abs(result.tau_xz[inside])
    assert abs(result.tau_xz[upper]) < 1e-6 * scale and abs(result.tau_xz[lower]) < 1e-6 * scale
    assert result.sigma_z[upper] == pytest.approx(result.sigma_z[lower], rel=1e-6)
    assert result.u_z[upper] == pytest.approx(result.u_z[lower], rel=1e-6)
    assert abs(result.u_x[upper] - result.u_x[lower]) > 1e-2 * abs(result.u_x[lower])
    # The same structure stated in US customary units gives the same
    # responses converted.
    us = korvan.analyse(Problem(
        layers=[Layer(layer.modulus / MPA, layer.poisson_ratio,
                      None if layer.thickness is None else layer.thickness / MM)
                for layer in problem.layers],
        interfaces=problem.interfaces, loads=[Load(40 / KN, 150 / MM, 0, 0)],
        positions=[Position(p.x / MM, p.y / MM, p.z / MM, p.layer) for p in problem.positions]))
    factors = np.array([TO_SI[unit] for _name, _csv, unit, _what in korvan.COLUMNS])
    scale = abs(result.values).max(axis=0)  # a shear stress of 0 may come out as 1e-17
    difference = abs(result.values - us.values * factors)
    assert (difference <= 1e-12 * scale).all(), (difference / np.where(scale, scale, 1)).max()


@pytest.mark.parametrize("layers", [3, 5])
def test_warnings_of_an_si_problem_state_its_lengths_in_millimetres(layers):
    # Five layers are the fixed stepping's, with its radius warning too.
    structure = [Layer(3000, .35, 10), Layer(300, .40, 250)] + \
        [Layer(200, .40, 200)] * (layers - 3) + [Layer(60, .45)]
    problem = Problem(layers=structure, loads=[Load(40, 150, 0, 0)], units="SI",
                      positions=[Position(0, 0, 12, layer=1), Position(0, 0, 5, layer=layers)])
    texts = [w.text for w in korvan.analyse(problem, "fixed").warnings]
    bottom = "260.000" if layers == 3 else "660.000"
    assert texts == (["RADIUS 150.000 MM. IS MORE THAN 8 TIMES THE THICKNESS OF LAYER 1; "
                      "STRESSES IN AND NEAR LAYER 1 LOSE ACCURACY"] if layers == 5 else []) + [
        "DEPTH 12.000 MM. LIES OUTSIDE LAYER 1 (0.000 TO 10.000 MM.)",
        f"DEPTH 5.000 MM. LIES OUTSIDE LAYER {layers} (BELOW {bottom} MM.)"]
