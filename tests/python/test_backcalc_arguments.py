"""korvan.Drop and the arguments of korvan.backcalculate: what each holds,
and every argument of the wrong kind refused before a fit is made; the
figures of korvan.plot.backcalculation from fits made by hand."""

import math
import pickle

import numpy as np
import pytest
from matplotlib.backends.backend_agg import FigureCanvasAgg

import korvan
import korvan.plot
from korvan._backcalc import roles

OFFSETS = [0, 200, 300, 450, 600, 900, 1200]
BASIN = [402.1, 301.7, 255.0, 197.3, 152.2, 95.1, 64.0]


def three_layers() -> korvan.Problem:
    return korvan.Problem(layers=[korvan.Layer(3000, .35, 150), korvan.Layer(250, .4, 300),
                                  korvan.Layer(60, .45)], units="SI", title="THREE LAYERS")


def test_a_drop_holds_its_values_as_read_only_arrays_and_pickles():
    drop = korvan.Drop(50, 150, OFFSETS, BASIN, station="km 1.250")
    assert (drop.load, drop.radius, drop.pressure, drop.uncertainties) == (50.0, 150.0, None, None)
    assert drop.offsets.dtype == np.float64 and list(drop.deflections) == BASIN
    with pytest.raises(ValueError):
        drop.offsets[0] = 1.0
    again = pickle.loads(pickle.dumps(drop))
    assert (again.station, list(again.offsets), again.load) == ("km 1.250", OFFSETS, 50.0)
    by_pressure = korvan.Drop(None, 150, OFFSETS, BASIN, [2.0] * 7, pressure=.707)
    assert (by_pressure.load, by_pressure.pressure) == (None, .707)
    assert list(by_pressure.uncertainties) == [2.0] * 7


@pytest.mark.parametrize("arguments, keywords, error, words", [
    ((None, 150, OFFSETS, BASIN), {}, TypeError, "give the load"),
    ((50, 150, OFFSETS, BASIN), {"pressure": .7}, TypeError, "not both"),
    (("50", 150, OFFSETS, BASIN), {}, TypeError, "load = '50' is not a real number"),
    ((50, math.nan, OFFSETS, BASIN), {}, ValueError, "radius = nan is not a finite number"),
    ((50, 150, OFFSETS, BASIN[:-1]), {}, ValueError, "6 deflections for 7 offsets"),
    ((50, 150, OFFSETS, BASIN[:3] + ["x"] + BASIN[4:]), {}, TypeError,
     r"deflections\[3\] = 'x' is not a real number"),
    ((50, 150, OFFSETS, BASIN, [1.0] * 3), {}, ValueError, "3 uncertainties for 7 offsets"),
    ((50, 150, 7, BASIN), {}, TypeError, "offsets = 7 is not a sequence"),
    ((50, 150, OFFSETS, BASIN), {"station": 3}, TypeError, "station = 3 is not a str"),
])
def test_a_drop_refuses_values_of_the_wrong_kind(arguments, keywords, error, words):
    with pytest.raises(error, match=words):
        korvan.Drop(*arguments, **keywords)


def test_roles_from_free_bounds_and_ties():
    # Every layer not tied is free by default; a layer left out of free is fixed.
    assert roles(3) == [(0, None, None, -1)] * 3
    assert roles(4, ties={3: 2}) == [(0, None, None, -1)] * 3 + [(2, None, None, 2)]
    assert roles(3, free=[0, 1], bounds={0: (500, None), 1: (50, 900)}) == [
        (0, 500.0, None, -1), (0, 50.0, 900.0, -1), (1, None, None, -1)]
    assert roles(3, free=[], ties={0: 1}) == [(2, None, None, 1), (1, None, None, -1),
                                              (1, None, None, -1)]


@pytest.mark.parametrize("keywords, error, words", [
    ({"free": [3]}, ValueError, r"free\[0\] = 3 is not a layer of the problem \(0 to 2\)"),
    ({"free": [-1]}, ValueError, "not a layer of the problem"),
    ({"free": [1.0]}, TypeError, r"free\[0\] = 1.0 is not a layer index"),
    ({"free": 1}, TypeError, "free = 1 is not a sequence"),
    ({"free": [True]}, TypeError, "is not a layer index"),
    ({"ties": {2: 1}, "free": [1, 2]}, ValueError, "layer 2 is both free and tied"),
    ({"ties": [(2, 1)]}, TypeError, "is not a dict"),
    ({"ties": {2: 5}}, ValueError, r"ties\[2\] = 5 is not a layer"),
    ({"bounds": {2: (10, 100)}, "free": [0, 1]}, ValueError, r"bounds\[2\]: layer 2 is not free"),
    ({"bounds": {1: 100}}, TypeError, r"bounds\[1\] = 100 is not \(low, high\)"),
    ({"bounds": {1: ("a", 100)}}, TypeError, "'a' is not a number or None"),
    ({"bounds": {7: (1, 2)}}, ValueError, "bounds key 7 = 7 is not a layer"),
    ({"max_iterations": 0}, ValueError, "max_iterations = 0"),
    ({"profile_intervals": 1}, TypeError, "profile_intervals = 1 is not True or False"),
])
def test_backcalculate_refuses_arguments_of_the_wrong_kind(keywords, error, words):
    drop = korvan.Drop(50, 150, OFFSETS, BASIN)
    with pytest.raises(error, match=words):
        korvan.backcalculate(three_layers(), [drop], **keywords)


@pytest.mark.parametrize("problem, drops, words", [
    ("three layers", [korvan.Drop(50, 150, OFFSETS, BASIN)], "is not a korvan.Problem"),
    (three_layers(), [], "no drops to fit"),
    (three_layers(), [BASIN], r"drops\[0\] = .* is not a korvan.Drop"),
])
def test_backcalculate_refuses_a_problem_or_drops_of_the_wrong_kind(problem, drops, words):
    with pytest.raises((TypeError, ValueError), match=words):
        korvan.backcalculate(problem, drops)


def made_fit(moduli, intervals, *, undetermined=(), station="", rms=1.1, fixed=(), profiled=()):
    problem = three_layers()
    drop = korvan.Drop(50, 150, OFFSETS, BASIN, station=station)
    fitted = np.array(BASIN) * 1.01
    return korvan.Backcalculation(
        moduli=np.array(moduli, float), intervals=np.array(intervals, float), rms_percent=rms,
        fitted=(fitted,), residuals=(fitted - BASIN,), warnings=("layer 3: a made-up warning",),
        undetermined=tuple(undetermined), at_bound=(),
        free_layers=tuple(k for k in range(3) if k not in fixed),
        correlation=np.eye(3 - len(fixed)), residual_variance=1.0, converged=True, iterations=6,
        forward_analyses=8, largest_error_to_uncertainty=1e-3, problem=problem, drops=(drop,),
        profiled=tuple(profiled), units="SI")


def test_the_figure_of_one_fit_draws_its_basins_residuals_and_moduli(tmp_path):
    fit = made_fit([3200, 240, 60], [[2500, 4100], [200, 290], [math.nan, math.nan]],
                   undetermined=(0,), fixed=(2,))
    figure = korvan.plot.backcalculation(fit)
    basins, residuals, moduli = figure.axes
    measured, fitted = basins.lines[:2]
    assert list(measured.get_xdata()) == OFFSETS and list(measured.get_ydata()) == BASIN
    assert np.array_equal(fitted.get_ydata(), fit.fitted[0])
    assert basins.yaxis_inverted()  # deflections downwards
    assert [round(bar.get_height(), 9) for bar in residuals.patches] == \
        [round(r, 9) for r in fit.residuals[0]]
    assert moduli.get_xscale() == "log"
    texts = [text.get_text() for text in moduli.texts]
    assert texts == ["3,200  [2,500 to 4,100]  free", "240.0  [200.0 to 290.0]  free",
                     "60.00  fixed"]
    assert "µm" in basins.get_ylabel() and "MPa" in moduli.get_xlabel()
    figure.savefig(tmp_path / "one.png")
    assert (tmp_path / "one.png").stat().st_size > 10000
    # A profile interval is said so and dashed; the others are not.
    profiled = korvan.plot.backcalculation(
        made_fit([3200, 240, 60], [[2500, 4100], [200, 290], [math.nan, math.nan]],
                 undetermined=(0,), fixed=(2,), profiled=(0,))).axes[2]
    assert [text.get_text() for text in profiled.texts][:2] == [
        "3,200  [2,500 to 4,100]  free, profile interval", "240.0  [200.0 to 290.0]  free"]
    dashed = [c for c in profiled.collections if c.get_linestyle()[0][1] is not None]
    assert len(dashed) == 1 and "dashed: profile" in profiled.get_xlabel()
    assert "dashed" not in moduli.get_xlabel()
    # The warnings' lines stand below every panel and its labels.
    canvas = FigureCanvasAgg(figure)
    canvas.draw()
    renderer = canvas.get_renderer()
    warnings = [t for t in figure.texts if t.get_text().startswith("warning:")]
    assert len(warnings) == 1
    top = warnings[0].get_window_extent(renderer).y1
    assert all(ax.get_tightbbox(renderer).y0 > top for ax in figure.axes)


def test_the_figure_of_many_fits_draws_each_free_layer_along_the_stations(tmp_path):
    fits = [made_fit([3000 + 10 * k, 250 - k, 60], [[2700, 3400], [220, 280], [math.nan] * 2],
                     station=f"{1000 + 25 * k}", rms=.5 + .2 * k, fixed=(2,),
                     undetermined=(0,) if k == 3 else ())
            for k in range(12)]
    figure = korvan.plot.backcalculation(fits)
    first, second, rms = figure.axes  # the fixed layer 3 has no panel
    assert first.get_ylabel() == "E1, MPa" and second.get_ylabel() == "E2, MPa"
    line = first.lines[0]
    assert list(line.get_xdata()) == [1000 + 25 * k for k in range(12)]  # to scale
    assert list(line.get_ydata()) == [3000 + 10 * k for k in range(12)]
    undetermined = first.lines[2]
    assert list(undetermined.get_xdata()) == [1075]
    heights = [bar.get_height() for bar in rms.patches]
    assert heights == pytest.approx([.5 + .2 * k for k in range(12)])
    figure.savefig(tmp_path / "many.png")
    with pytest.raises(ValueError, match="2 stations for 12 fits"):
        korvan.plot.backcalculation(fits, stations=["a", "b"])
    with pytest.raises(TypeError, match="is not a korvan.Backcalculation"):
        korvan.plot.backcalculation([fits[0], "x"])
