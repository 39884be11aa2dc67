"""korvan-design: the example document through the command (report, CSV,
JSON, figures), its refusals naming the item and value, files never
overwritten, the man page beside --help; and the library's design check
from Python."""

import copy
import csv
import json
import os
import re
import subprocess
from pathlib import Path

import pytest

import korvan
import korvan.design
from korvan._design_command import main
from korvan.design_document import DesignDocumentError, design_document_of

from conftest import source

EXAMPLE = source("examples/design/dual_wheel_design.json")
COMMAND = str(Path(os.environ.get("KORVAN_PLOT", source("build/python/korvan-plot"))).parent /
              "korvan-design")


def example():
    document = json.loads(EXAMPLE.read_text())
    del document["reliability"]
    del document["thickness_search"]
    return document


def test_the_example_through_the_command(tmp_path):
    run = subprocess.run([COMMAND, str(EXAMPLE), "--csv", str(tmp_path / "d.csv"), "--json",
                          str(tmp_path / "d.json"), "--figures", str(tmp_path / "fig")],
                         capture_output=True, text=True, check=False)
    assert run.returncode == 0, run.stderr
    assert "Damage by mode (Miner's rule)" in run.stdout
    assert "Thickness of layer 1 that lasts" in run.stdout
    assert "P(damage <= 1)" in run.stdout and "Sobol indices" in run.stdout
    results = json.loads((tmp_path / "d.json").read_text())
    rows = list(csv.DictReader((tmp_path / "d.csv").open()))
    assert len(rows) == 2 * 2 * 2  # groups x periods x modes
    assert sum(float(r["damage"]) for r in rows if r["mode"] == "fatigue") == pytest.approx(
        results["damage"], rel=1e-12)
    found = results["thickness_search"]
    assert found["monotone"] and found["damage"] <= 1
    assert 0 <= results["reliability"]["probability_damage_at_most_1"] <= 1
    for name in ("damage_by_group", "damage_against_thickness", "damage_distribution"):
        assert (tmp_path / "fig" / f"{name}.png").stat().st_size > 10000
    # On four threads, the same report to the last figure.
    threads = subprocess.run([COMMAND, str(EXAMPLE), "--jobs", "4"], capture_output=True,
                             text=True, check=True)
    assert threads.stdout == run.stdout


def test_the_check_matches_the_library_cell_by_cell():
    document = design_document_of(example())
    check = korvan.design.check_design(document.case)
    fatigue = document.case.fatigue[0]
    for cell in check.cells:
        m = cell.modes[0]
        modulus = document.case.periods[cell.period].moduli[0]
        assert m.allowable == pytest.approx(fatigue.allowable(m.strain, modulus), rel=1e-12)
        assert m.damage == pytest.approx(cell.repetitions / m.allowable, rel=1e-12)


@pytest.mark.parametrize("change, words", [
    (lambda d: d.update(colour="red"), "colour: unknown key"),
    (lambda d: d["load_groups"][1].update(repetitions=-5), r"load_groups\[1\].repetitions: is "
     r"below 0 \(found -5\)"),
    (lambda d: d["load_groups"][0]["wheels"][0].update(tyre=1), r"wheels\[0\].tyre: unknown key"),
    (lambda d: d.update(rutting={"k1": 1e-9, "k2": -4}), "rutting: .*k2"),
    (lambda d: d.update(fatigue="shell-rutting"), "fatigue: shell-rutting is a rutting model"),
    (lambda d: d.update(reliability={"samples": 10, "inputs": [
        {"item": "layers[0].modulus", "cov": -0.1}]}), r"inputs\[0\].cov: is below 0"),
    (lambda d: d.update(reliability={"samples": 10, "inputs": [
        {"item": "layers[9].modulus", "cov": 0.1}]}), "names no layer"),
    (lambda d: d["periods"][0].update(moduli=[1, 2]), "holds 2 moduli for 5 layers"),
    (lambda d: d.update(layers="none"), "layers: is not a list"),
])
def test_bad_documents_are_refused_naming_the_item(change, words):
    document = example()
    change(document)
    with pytest.raises(DesignDocumentError, match=words):
        design_document_of(document)


@pytest.mark.parametrize("change, words", [
    (lambda d: d.update(thickness_search={"layer": 1, "lower": 3, "upper": 3.5}),
     "DO NOT BRACKET"),
    (lambda d: d["periods"][1].update(traffic_share=0.2), "ADD UP TO 0.7"),
    (lambda d: d.update(bound_layers=[5]), "BOUND LAYER 5"),
])
def test_refusals_of_the_library_through_the_command(tmp_path, capsys, change, words):
    document = example()
    change(document)
    path = tmp_path / "bad.json"
    path.write_text(json.dumps(document))
    assert main([str(path)]) == 1
    assert words in capsys.readouterr().err


def test_files_are_never_overwritten_and_unreadable_input_is_named(tmp_path, capsys):
    existing = tmp_path / "report.txt"
    existing.write_text("kept")
    assert main([str(EXAMPLE), "--report", str(existing)]) == 2
    assert existing.read_text() == "kept"
    assert main([str(tmp_path / "missing.json")]) == 1
    assert "cannot read" in capsys.readouterr().err
    broken = tmp_path / "broken.json"
    broken.write_text("{\n  \"layers\": [,]\n}")
    assert main([str(broken)]) == 1
    assert "line 2: not JSON" in capsys.readouterr().err


@pytest.mark.parametrize("before, after, words", [
    ('"title": ', '"title": "first", "title": ', 'bad.json: title: is given twice in its object '
     '(found "Four inches'),
    ('"repetitions": ', '"repetitions": 1, "repetitions": ',
     "bad.json: load_groups[0].repetitions: is given twice in its object (found 20000)"),
])
def test_a_key_given_twice_is_refused_naming_it(tmp_path, capsys, before, after, words):
    text = json.dumps(example())
    assert before in text
    path = tmp_path / "bad.json"
    path.write_text(text.replace(before, after, 1))
    assert main([str(path)]) == 1
    assert words in capsys.readouterr().err


def test_a_byte_order_mark_before_the_document_is_passed_over(tmp_path):
    text = json.dumps(example()).encode()
    (tmp_path / "plain.json").write_bytes(text)
    (tmp_path / "marked.json").write_bytes(b"\xef\xbb\xbf" + text)
    plain, with_mark = (subprocess.run([COMMAND, str(tmp_path / name)], capture_output=True,
                                       text=True, check=False)
                        for name in ("plain.json", "marked.json"))
    assert with_mark.returncode == 0, with_mark.stderr
    assert with_mark.stdout == plain.stdout.replace("plain.json", "marked.json")


def test_help_version_and_the_man_page():
    help_text = subprocess.run([COMMAND, "--help"], capture_output=True, text=True,
                               check=True).stdout
    version = subprocess.run([COMMAND, "--version"], capture_output=True, text=True,
                             check=True).stdout
    assert version.strip() == f"korvan-design {korvan.version()}"
    page = source("docs/man/korvan-design.1")
    rendered = subprocess.run(["groff", "-man", "-ww", "-z", str(page)], capture_output=True,
                              text=True, check=True)
    assert rendered.stderr == ""
    text = page.read_text().replace("\\-", "-")
    for option in set(re.findall(r"(--[a-z]+)", help_text)):
        assert option in text, option
    assert f'"korvan {korvan.version()}"' in text
