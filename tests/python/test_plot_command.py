"""korvan-plot writes one figure per problem that can be analysed, of a data
file or of korvan's JSON, and never overwrites one."""

import json
import subprocess
from pathlib import Path

import numpy as np
import pytest

import korvan
from conftest import KORVAN_PLOT, bits, run_korvan, source
from korvan._korvan_json import read_korvan_json


def plot_command(*arguments):
    return subprocess.run([KORVAN_PLOT, *map(str, arguments)], capture_output=True, text=True,
                          stdin=subprocess.DEVNULL)


def test_the_command_writes_one_figure_per_problem(tmp_path):
    data = source("tests/api/data/refused_and_warned.dat")
    done = plot_command(data, "--out", tmp_path)
    # Problems 2, 3 and 4 cannot be analysed; 1 and 5 are drawn.
    assert done.returncode == 1
    assert sorted(p.name for p in tmp_path.iterdir()) == \
        ["refused_and_warned-001.png", "refused_and_warned-005.png"]
    assert all(p.read_bytes()[:8] == b"\x89PNG\r\n\x1a\n" for p in tmp_path.iterdir())
    assert [line.split(":")[1].strip() for line in done.stderr.splitlines()] == \
        ["problem 2 is not drawn", "problem 3 is not drawn", "problem 4 is not drawn"]
    assert done.stdout.split() == [str(tmp_path / "refused_and_warned-001.png"),
                                   str(tmp_path / "refused_and_warned-005.png")]

    # Nothing is overwritten: the second run stops before drawing anything.
    before = (tmp_path / "refused_and_warned-001.png").read_bytes()
    again = plot_command(data, "--out", tmp_path)
    assert again.returncode == 1 and "never overwrites" in again.stderr
    assert (tmp_path / "refused_and_warned-001.png").read_bytes() == before


def test_the_command_draws_korvans_json_with_korvans_values(tmp_path):
    example = source("examples/dual_wheel_partial_slip.dat")
    run_korvan(example, tmp_path)
    drawn_from = read_korvan_json(tmp_path / "k.json")
    for entry, result in zip(drawn_from, korvan.run(example)):
        assert entry.problem == result.problem
        assert np.array_equal(bits(entry.result.values), bits(result.values))
        assert entry.result.integration == result.integration
    (tmp_path / "figures").mkdir()
    done = plot_command(tmp_path / "k.json", "--out", tmp_path / "figures", "--format", "svg")
    assert done.returncode == 0, done.stderr
    names = sorted(p.name for p in (tmp_path / "figures").iterdir())
    assert names == ["k-001.svg", "k-002.svg"]
    assert "<svg" in (tmp_path / "figures" / "k-001.svg").read_text()[:1000]


def test_the_command_takes_korvans_integration_modes(tmp_path):
    example = source("examples/two_layer_check.dat")
    (tmp_path / "accurate").mkdir()
    done = plot_command("--accurate=1e-7", example, "--out", tmp_path / "accurate")
    assert done.returncode == 0, done.stderr
    assert [p.name for p in (tmp_path / "accurate").iterdir()] == ["two_layer_check-001.png"]
    # korvan --accurate's JSON: its values, its mode; the modes are for data files.
    run_korvan(example, tmp_path, "--accurate=1e-7")
    [entry] = read_korvan_json(tmp_path / "k.json")
    [result] = korvan.run(example, mode="accurate", tolerance=1e-7)
    assert entry.result.mode is korvan.AnalysisMode.ACCURATE and entry.result.tolerance == 1e-7
    assert np.array_equal(bits(entry.result.values), bits(result.values))
    assert entry.result.integration == result.integration
    assert np.array_equal(bits(entry.result.estimated_relative_error),
                          bits(result.estimated_relative_error))
    refused = plot_command("--no-check", tmp_path / "k.json", "--out", tmp_path)
    assert refused.returncode == 2 and "are for data files" in refused.stderr


@pytest.mark.parametrize("arguments, status, text", [
    (["--accurate=5", "x.dat"], 2, "THE TOLERANCE 5 IS OUTSIDE 1E-12 TO 1E-2"),
    (["--accurate", "--no-check", "x.dat"], 2, "not allowed with argument"),
    (["--format", "pdf", "x.dat"], 2, "invalid choice: 'pdf'"),
    ([], 2, "required: INPUT"),
    (["missing.dat"], 1, 'cannot read "missing.dat"'),
    ([source("README.md")], 1, "cannot read the number of problems"),
    ([source("examples/two_layer_check.dat"), "--out", source("README.md")], 1,
     f'--out "{source("README.md")}" is not a folder'),
])
def test_command_line_errors(arguments, status, text, tmp_path):
    done = plot_command(*arguments)
    assert done.returncode == status and text in done.stderr
    assert "Traceback" not in done.stderr


def test_the_folder_of_out_is_made_when_it_does_not_exist(tmp_path):
    done = plot_command(source("examples/two_layer_check.dat"), "--out", tmp_path / "new" / "figs")
    assert done.returncode == 0, done.stderr
    assert [p.name for p in (tmp_path / "new" / "figs").iterdir()] == ["two_layer_check-001.png"]


@pytest.mark.parametrize("arguments", [["--accurate", "1e-7"], ["--accurate=1e-7"]],
                         ids=["apart", "joined"])
def test_accurate_takes_its_tolerance_apart_or_after_the_sign(arguments, tmp_path):
    # As --help shows it, --accurate TOL; INPUT after --accurate alone is a name.
    done = plot_command(*arguments, source("examples/two_layer_check.dat"), "--out", tmp_path)
    assert done.returncode == 0, done.stderr
    assert (tmp_path / "two_layer_check-001.png").exists()
    alone = plot_command("--accurate", source("examples/two_layer_check.dat"), "--out",
                         tmp_path / "alone")
    assert alone.returncode == 0, alone.stderr
    refused = plot_command("--accurate", "5", source("examples/two_layer_check.dat"))
    assert refused.returncode == 2 and "THE TOLERANCE 5 IS OUTSIDE" in refused.stderr


def korvans_json(tmp_path, change) -> Path:
    """korvan's JSON of the partial-slip example (two problems), changed."""
    run_korvan(source("examples/dual_wheel_partial_slip.dat"), tmp_path)
    document = json.loads((tmp_path / "k.json").read_text())
    change(document)
    path = tmp_path / "changed.json"
    path.write_text(json.dumps(document))
    return path


def _set_number(value):
    def change(document):
        document["problems"][1]["number"] = value
    return change


@pytest.mark.parametrize("change, text", [
    (_set_number("two"), 'the problem number "two" is not a whole number from 1'),
    (_set_number(2.5), "the problem number 2.5 is not a whole number from 1"),
    (_set_number(None), "the problem number null is not a whole number from 1"),
    (_set_number(1), "holds problem 1 more than once"),
], ids=["text", "fraction", "null", "twice"])
def test_a_json_document_with_bad_numbers_draws_nothing(change, text, tmp_path):
    path = korvans_json(tmp_path, change)
    (tmp_path / "figs").mkdir()
    done = plot_command(path, "--out", tmp_path / "figs")
    assert done.returncode == 1 and text in done.stderr, done.stderr
    assert "Traceback" not in done.stderr
    assert list((tmp_path / "figs").iterdir()) == []


@pytest.mark.parametrize("contents", ["null", "[]", " [1, 2]", "true", '"text"', "{}"])
def test_json_that_is_not_an_object_of_problems_is_not_korvans_document(contents, tmp_path):
    (tmp_path / "k.json").write_text(contents)
    done = plot_command(tmp_path / "k.json", "--out", tmp_path)
    assert done.returncode == 1
    assert "is not korvan's JSON document" in done.stderr, done.stderr
    assert "data file" not in done.stderr


@pytest.mark.parametrize("status", ["interrupted", "read failure"])
def test_a_json_of_a_run_that_did_not_end_complete_is_drawn_with_a_warning(status, tmp_path):
    def change(document):
        del document["problems"][1]
        document["end"] = {"status": status, "problems_declared": 2,
                           "message": "the run ended early"}
    path = korvans_json(tmp_path, change)
    (tmp_path / "figs").mkdir()
    done = plot_command(path, "--out", tmp_path / "figs")
    assert done.returncode == 1
    assert [p.name for p in (tmp_path / "figs").iterdir()] == ["changed-001.png"]
    assert done.stderr == (f'korvan-plot: warning: "{path}": korvan\'s run ended with the status '
                           f'"{status}" (the run ended early); the 1 problem it holds is drawn\n')
