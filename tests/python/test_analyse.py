"""korvan.analyse() and korvan.run() give korvan's own results: the values
of its CSV bit for bit, its warnings and its integration summary."""

import math
import sys

import numpy as np
import pytest

import korvan
from conftest import EXAMPLES, bits, csv_rows, dual_wheel, json_document, run_korvan, source


# korvan's options and the mode and tolerance of the same analysis here.
MODES = [(["--no-check"], "fixed", None), ([], "fixed checked", None),
         (["--accurate=1e-7"], "accurate", 1e-7)]


def csv_float(cell: str):
    return None if cell == "" else float(cell)


@pytest.mark.parametrize("options, mode, tolerance", MODES, ids=[m[1] for m in MODES])
@pytest.mark.parametrize("example", EXAMPLES + ["tests/api/data/integration_modes.dat"])
def test_run_gives_korvans_csv_and_json(example, options, mode, tolerance, tmp_path):
    run_korvan(source(example), tmp_path, *options)
    rows = csv_rows(tmp_path / "k.csv")
    document = json_document(tmp_path / "k.json")
    results = korvan.run(source(example), mode=mode, tolerance=tolerance)
    assert len(results) == len(document["problems"])

    compared = 0
    for found, entry in zip(results, document["problems"]):
        problem_rows = [row for row in rows if row["problem"] == str(entry["number"])]
        if isinstance(found, korvan.ProblemError):
            assert entry["status"] == "not analysed"
            assert found.message == entry["reason"] == problem_rows[0]["status"]
            assert found.problem == entry["number"]
            continue
        assert found.problem.title == entry["title"]
        assert len(found) == len(problem_rows)
        for name, csv_name, *_ in korvan.COLUMNS:
            from_csv = np.array([float(row[csv_name]) for row in problem_rows])
            assert np.array_equal(bits(getattr(found, name)), bits(from_csv)), (name, example)
        assert [int(row["layer"]) for row in problem_rows] == list(found.layer)
        records = found.records()
        assert all(list(record) == list(rows[0])[3:] for record in records)
        for record, row in zip(records, problem_rows):
            assert (record["warnings"], record["mode"], record["tolerance"],
                    record["estimated_relative_error"]) == \
                (row["warnings"], row["mode"], csv_float(row["tolerance"]),
                 csv_float(row["estimated_relative_error"]))
        assert [(w.subject, w.number or 0, w.text) for w in found.warnings] == \
            [(w["about"], w["number"] or 0, w["text"]) for w in entry["warnings"]]

        integration = entry["integration"]
        assert found.mode.value == integration["mode"] == document["mode"]
        adaptive = integration.get("check") if mode == "fixed checked" else integration
        if mode != "accurate":
            assert (found.integration.rule, found.integration.initial_step,
                    found.integration.transform_points,
                    found.integration.last_transform_parameter) == \
                (integration["scheme"], integration["initial_step"],
                 integration["transform_points"], integration["last_m"])
        if mode == "fixed":
            assert found.adaptive is None and found.estimated_relative_error is None
        else:
            assert (found.adaptive.tolerance_reached, found.adaptive.largest_estimated_error,
                    found.adaptive.transform_points, found.adaptive.panels) == \
                (adaptive["tolerance_reached"], adaptive["largest_estimated_error"],
                 adaptive["transform_points"], adaptive["panels"])
            assert found.tolerance == document["tolerance"]
        compared += len(found)
    assert compared > 0 or example.endswith("refused_and_warned.dat")


def test_a_problem_built_in_python_is_the_data_files_problem():
    [from_file] = korvan.read_data_file(source("examples/two_layer_check.dat"))
    built = korvan.Problem(
        layers=[korvan.Layer(500000, .35, 4), korvan.Layer(50000, .40, 12),
                korvan.Layer(20000, .45, 10), korvan.Layer(15000, .45, 20),
                korvan.Layer(10000, .45)],
        loads=[korvan.Load(9000, 5.35, 0, 0)],
        positions=[korvan.Position(0, 0, 0, 1), korvan.Position(0, 0, 4, 2)],
        title="TWO-LAYER CHECK")
    assert built == from_file
    a, b = korvan.analyse(built), korvan.analyse(from_file)
    assert np.array_equal(bits(a.values), bits(b.values))
    # The report's value under the load: -17.971 mils, 100.1 psi.
    assert round(a.u_z[0], 3) == -17.971 and round(a.sigma_z[0], 1) == 100.1


def test_positions_without_a_layer_take_the_layer_of_their_depth(problem):
    # Depths 0, 4.5 and 46.5 in: the surface, inside layer 2, inside layer 5.
    unnamed = korvan.analyse(korvan.Problem(
        layers=problem.layers, loads=problem.loads,
        positions=[korvan.Position(p.x, p.y, p.z + (0.5 if p.z else 0.0)) for p in
                   problem.positions]))
    assert list(unnamed.layer) == [1, 2, 5, 1, 2, 5]


def test_a_pressure_stands_for_its_load(problem):
    # A pressure p on radius a is the load p * 3.141592 a^2, as korvan takes it.
    pressure = 80.0
    by_pressure = [korvan.Load.with_pressure(pressure, 4.23, load.x, load.y)
                   for load in problem.loads]
    a = korvan.analyse(korvan.Problem(layers=problem.layers, loads=by_pressure,
                                      positions=problem.positions))
    load = pressure * 3.141592025756836 * 4.23 ** 2
    b = korvan.analyse(korvan.Problem(layers=problem.layers, positions=problem.positions,
                                      loads=[korvan.Load(load, 4.23, l.x, l.y)
                                             for l in problem.loads]))
    assert np.allclose(a.values, b.values, rtol=1e-12, atol=0)


def test_records_and_dataframe_hold_the_csv_columns(problem, tmp_path, monkeypatch):
    result = korvan.analyse(problem)
    records = result.records()
    header = (["position", "layer"] + [c[1] for c in korvan.COLUMNS] +
              ["warnings", "mode", "tolerance", "estimated_relative_error"])
    assert [list(r) for r in records] == [header] * len(problem.positions)
    assert records[2]["eps_z"] == result.eps_z[2] and records[2]["layer"] == 5
    assert result.column("u_z_mils") is not None
    assert np.array_equal(result.column("u_z_mils"), result.u_z)
    with pytest.raises(KeyError, match="u_z_in"):
        result.column("u_z_in")
    with pytest.raises(ValueError):
        result.values[0, 0] = 1.0  # the results are read-only

    pandas = pytest.importorskip("pandas")
    frame = result.to_dataframe()
    assert list(frame.columns) == header
    assert np.array_equal(bits(frame["sigma_z_psi"].to_numpy()), bits(result.sigma_z))
    monkeypatch.setitem(sys.modules, "pandas", None)
    with pytest.raises(ImportError, match="records"):
        result.to_dataframe()
    assert pandas is not None


def test_every_value_is_finite_and_the_summary_is_korvans(problem):
    result = korvan.analyse(problem)
    assert np.isfinite(result.values).all()
    assert result.integration.rule == "weddle" and result.integration.transform_points > 0
    full_slip = korvan.analyse(dual_wheel(interfaces=[korvan.Interface.full_slip(),
                                                      korvan.Interface.bonded(),
                                                      korvan.Interface.bonded()]))
    assert full_slip.integration.rule == "simpson"
    assert not math.isnan(full_slip.integration.last_step)
    assert korvan.version() == korvan.__version__


@pytest.mark.parametrize("example", EXAMPLES)
def test_without_a_mode_every_call_gives_the_warnings_of_korvan(example, tmp_path):
    # korvan checks the fixed stepping unless told not to; so do analyse(),
    # Analyser(), run() and analyse_many() when given no mode.
    import korvan.batch
    run_korvan(source(example), tmp_path)
    entries = json_document(tmp_path / "k.json")["problems"]
    analysed = [entry["status"] == "ok" for entry in entries]
    expected = [[(w["about"], w["number"] or 0, w["text"]) for w in entry["warnings"]]
                for entry, ok in zip(entries, analysed) if ok]
    problems = [p for p, ok in zip(korvan.read_data_file(source(example)), analysed) if ok]

    def warnings(results):
        return [[(w.subject, w.number or 0, w.text) for w in r.warnings] for r in results]

    analyser = korvan.Analyser()
    found = {
        "analyse": [korvan.analyse(p) for p in problems],
        "Analyser": [analyser.analyse(p) for p in problems],
        "run": [r for r, ok in zip(korvan.run(source(example)), analysed) if ok],
        "analyse_many": korvan.batch.analyse_many(problems),
    }
    for name, results in found.items():
        assert warnings(results) == expected, name
        assert all(r.mode is korvan.AnalysisMode.CHECKED for r in results), name
    if example.endswith("full_slip_buried.dat"):
        # Its deflection is several per cent low by the fixed stepping.
        assert sum(map(len, expected)) >= 6
    # The fixed stepping alone is one choice away, with the same values.
    for problem, checked in zip(problems, found["analyse"]):
        fixed = korvan.analyse(problem, korvan.AnalysisMode.FIXED)
        assert np.array_equal(bits(fixed.values), bits(checked.values))
        assert fixed.mode is korvan.AnalysisMode.FIXED


def test_the_shipped_module_has_no_hooks_of_the_tests():
    # The GIL test's counting lives in a build of the module of its own
    # (tests/python/hooks/): the package users import carries none of it.
    assert not [name for name in dir(korvan._korvan) if name.endswith("_for_tests")]
