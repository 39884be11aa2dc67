"""Problem documents, read and written through the library's own reader and
writer, and the figures of any structure in its units."""

import subprocess

import numpy as np
import pytest
from matplotlib.figure import Figure

import korvan
import korvan.plot
from conftest import KORVAN_PLOT, dual_wheel
from korvan import _panels
from test_structures import THREE_LAYER_SI

Layer, Interface, Problem, Position = korvan.Layer, korvan.Interface, korvan.Problem, korvan.Position


STRUCTURES = [
    THREE_LAYER_SI,
    dual_wheel(),  # five layers, US customary
    dual_wheel(interfaces=[Interface.spring(2.5e4), Interface.partial_slip(5), Interface.bonded(),
                           Interface.full_slip()],
               loads=[korvan.Load.with_pressure(80.125, 4.23, 1 / 3, -2)]),
    Problem(layers=[Layer(1e4, .5)], positions=[Position(0, 0, 0.1)], title="HALF-SPACE"),
]


def test_a_document_reads_back_as_the_problems_written(tmp_path):
    path = tmp_path / "road.json"
    korvan.write_problem_document(path, STRUCTURES)
    assert korvan.read_problem_document(path) == STRUCTURES
    assert korvan.format_problem_document(STRUCTURES) == path.read_bytes()
    # Never overwritten.
    with pytest.raises(korvan.DataFileError):
        korvan.write_problem_document(path, STRUCTURES[:1])
    assert korvan.read_problem_document(path) == STRUCTURES


@pytest.mark.parametrize("text, pointer", [
    (b'{"format": "korvan problem document", "version": 1, "units": "SI", "problems": '
     b'[{"layers": [{"modulus": 100, "poisson_ratio": 0.4, "thicknes": 5}, '
     b'{"modulus": 50, "poisson_ratio": 0.4}]}]}', "/problems/0/layers/0/thicknes"),
    (b'{"format": "korvan problem document", "version": 7, "units": "SI", "problems": []}',
     "/version"),
    (b'{"format": "korvan problem document", "version": 1, "units": "SI", "problems": '
     b'[{"layers": [{"modulus": "100", "poisson_ratio": 0.4}]}]}', "/problems/0/layers/0/modulus"),
])
def test_a_document_that_cannot_be_read_names_the_pointer(text, pointer, tmp_path):
    path = tmp_path / "bad.json"
    path.write_bytes(text)
    with pytest.raises(korvan.DataFileError) as raised:
        korvan.read_problem_document(path)
    assert raised.value.field == pointer and pointer in raised.value.message
    assert "bad.json" in raised.value.message


def test_korvan_plot_draws_a_problem_document(tmp_path):
    path = tmp_path / "three.json"
    korvan.write_problem_document(path, [THREE_LAYER_SI])
    done = subprocess.run([KORVAN_PLOT, str(path), "--out", str(tmp_path / "figures")],
                          capture_output=True, text=True, stdin=subprocess.DEVNULL)
    assert done.returncode == 0, done.stderr
    assert done.stdout.split() == [str(tmp_path / "figures" / "three-001.png")]


def section(problem):
    fig = Figure(figsize=(15, 10.5))
    ax = fig.add_subplot(2, 1, 1)
    _panels.draw_section(fig, ax, problem, None)
    return fig, ax


def test_many_layers_are_drawn_with_only_some_named():
    # A graded soil of 200 layers under one frictionless interface: every
    # layer is drawn, nine are named, and the frictionless interface too.
    layers = [Layer(3000, .35, 100)] + [Layer(300 - k, .4, 10) for k in range(198)] + \
        [Layer(60, .45)]
    interfaces = [Interface.full_slip()] + [Interface.bonded()] * 198
    fig, ax = section(Problem(layers=layers, interfaces=interfaces, units="SI"))
    named = [t.get_text() for t in ax.texts if ": E = " in t.get_text()]
    assert len(named) == 9 and named[0].startswith("1: E = 3,000 MPa") and \
        named[1].startswith("2: ") and named[-1] == "200: E = 60 MPa, ν = 0.45, semi-infinite"
    assert [t.get_text() for t in ax.texts if "interface" in t.get_text()] == \
        ["interface 1: full slip"]
    assert len(ax.patches) == 200
    assert ax.get_ylabel() == "depth z, mm" and "200 layers, 9 of them named" in ax.get_title()


@pytest.mark.parametrize("count", [1, 3, 12])
def test_few_layers_are_all_named(count):
    layers = [Layer(1000 * (k + 1), .35, 2) for k in range(count - 1)] + [Layer(500, .45)]
    fig, ax = section(Problem(layers=layers))
    named = [t.get_text() for t in ax.texts if ": E = " in t.get_text()]
    assert len(named) == count and named[-1].endswith("semi-infinite")
    assert ax.get_ylabel() == "depth z, in"


def test_the_figure_of_an_si_structure_is_labelled_in_si():
    result = korvan.analyse(THREE_LAYER_SI)
    fig = korvan.plot.figure(THREE_LAYER_SI, result)
    section_axes, plan, basin, sigma_z, eps_h, eps_z = fig.axes[:6]
    assert (section_axes.get_ylabel(), plan.get_xlabel(), basin.get_ylabel()) == (
        "depth z, mm", "x, mm", "deflection u_z, µm (downward negative)")
    assert sigma_z.get_xlabel().startswith("vertical stress σz, MPa")
    assert eps_z.get_xlabel().startswith("vertical strain εz, µε")
    profile = korvan.plot.profile_data(THREE_LAYER_SI, *korvan.plot.line_mode(result))[0][0]
    assert set(np.unique(profile.layer)) == {1, 2, 3}


def test_the_profiles_of_many_layers_show_the_jump_at_a_frictionless_interface():
    # Twenty layers, frictionless under the first: the profile is computed
    # on both sides of that interface and drawn as two lines, which the
    # analysis of those two points ends and begins.
    layers = [Layer(3000, .35, 100)] + [Layer(300 - 10 * k, .4, 20) for k in range(18)] + \
        [Layer(60, .45)]
    problem = Problem(layers=layers, interfaces=[Interface.full_slip()] + [Interface.bonded()] * 18,
                      loads=[korvan.Load(40, 150, 0, 0)], units="SI",
                      positions=[Position(0, 0, 100, 1), Position(100, 0, 100, 2)])
    result = korvan.analyse(problem)
    [at_zero, *_rest], _offsets = korvan.plot.profile_data(problem, "accurate", 1e-6)
    on_interface = np.flatnonzero(at_zero.z == 100.0)
    assert list(at_zero.layer[on_interface]) == [1, 2]
    fig = korvan.plot.figure(problem, result)
    upper = [a for a in fig.findobj() if a.get_gid() == "profile-computed:eps_h:0:part0"]
    lower = [a for a in fig.findobj() if a.get_gid() == "profile-computed:eps_h:0:part1"]
    assert upper[0].get_ydata()[-1] == lower[0].get_ydata()[0] == 100.0
    assert upper[0].get_xdata()[-1] == at_zero.eps_h[on_interface[0]] * 1e6
    assert lower[0].get_xdata()[0] == at_zero.eps_h[on_interface[1]] * 1e6
    assert fig.texts[-1].get_text().startswith("NOTE: THE FIXED STEPPING CANNOT ANALYSE")
