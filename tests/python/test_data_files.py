"""Problem data files: read as korvan reads them, written byte for byte as
korvan-prep writes them, and what cannot be read or written raises with
korvan's message."""

import pytest

import korvan
from conftest import csv_rows, dual_wheel, run_korvan, source

PREP_WRITTEN = ["examples/two_layer_check.dat", "examples/dual_wheel_partial_slip.dat",
                "examples/full_slip_buried.dat"]


@pytest.mark.parametrize("example", PREP_WRITTEN)
def test_files_read_are_written_back_byte_for_byte(example, tmp_path):
    problems = korvan.read_data_file(source(example))
    original = source(example).read_bytes()
    assert korvan.format_data_file(problems) == original
    korvan.write_data_file(tmp_path / "again.dat", problems)
    assert (tmp_path / "again.dat").read_bytes() == original


def test_a_title_of_other_bytes_than_utf8_stays_those_bytes(tmp_path):
    contents = source("examples/two_layer_check.dat").read_bytes().replace(
        b"TWO-LAYER CHECK", b"CHAUSS\xc9E TESTED")  # as long as the title it replaces
    (tmp_path / "latin.dat").write_bytes(contents)
    [problem] = korvan.read_data_file(tmp_path / "latin.dat")
    assert problem.title == "CHAUSS\udcc9E TESTED"
    assert korvan.format_data_file([problem]) == contents


def test_written_problems_read_back_as_korvan_prep_holds_them(tmp_path):
    # Values rounded to their fields: 4.23 in radius stays, 6.755 in becomes 6.76.
    problem = dual_wheel(positions=[korvan.Position(6.755, 0, 4, 1)])
    korvan.write_data_file(tmp_path / "p.dat", [problem, problem])
    again = korvan.read_data_file(tmp_path / "p.dat")
    assert len(again) == 2 and again[0] == again[1]
    assert again[0].positions[0].x == pytest.approx(6.76) and again[0].loads == problem.loads


def test_an_existing_file_is_never_overwritten(tmp_path):
    target = tmp_path / "kept.dat"
    target.write_text("KEEP")
    with pytest.raises(korvan.DataFileError) as raised:
        korvan.write_data_file(target, [dual_wheel()])
    assert str(target) in str(raised.value) and raised.value.path == str(target)
    assert target.read_text() == "KEEP"


@pytest.mark.parametrize("problems, number, field, value, text", [
    ([dual_wheel(), dual_wheel(layers=[korvan.Layer(1e9, .35, 4)] + list(dual_wheel().layers[1:]))],
     2, "layers[0].modulus", 1e9, "LAYER 1: MODULUS MUST BE FROM 1 TO 99999999 PSI!"),
    ([dual_wheel(interfaces=[korvan.Interface.partial_slip(.4), korvan.Interface.bonded(),
                             korvan.Interface.bonded()])],
     1, "interfaces[0].slip_value", .4, "0"),
    ([dual_wheel(positions=[korvan.Position(0, 0, 4, 9)])], 1, "positions[0].layer", 9, "9"),
])
def test_values_a_data_file_cannot_hold_are_refused(problems, number, field, value, text, tmp_path):
    with pytest.raises(korvan.ProblemError) as raised:
        korvan.write_data_file(tmp_path / "new.dat", problems)
    error = raised.value
    assert (error.problem, error.field, error.value) == (number, field, value)
    assert text in error.message
    assert not (tmp_path / "new.dat").exists()


def _with_interface(k, interface):
    interfaces = [korvan.Interface.bonded()] * 3
    interfaces[k] = interface
    return dual_wheel(interfaces=interfaces)


def _with_layer(k, **changes):
    layers = list(dual_wheel().layers)
    layers[k] = korvan.Layer(**{"modulus": layers[k].modulus,
                                "poisson_ratio": layers[k].poisson_ratio,
                                "thickness": layers[k].thickness, **changes})
    return dual_wheel(layers=layers)


# Values whose written form is another value: the file would hold another
# problem (a partial slip of 1.4 would read back as bonded, results 40 %
# off).
@pytest.mark.parametrize("problem, field, value, text", [
    (_with_interface(0, korvan.Interface.partial_slip(1.4)), "interfaces[0].slip_value", 1.4,
     "INTERFACE 1: PARTIAL SLIP VALUE 1.4 WOULD BE WRITTEN AS 1. (ITS FIELD HOLDS WHOLE NUMBERS), "
     "WHICH READS BACK AS BONDED"),
    (_with_interface(1, korvan.Interface.partial_slip(2.6)), "interfaces[1].slip_value", 2.6,
     "INTERFACE 2: PARTIAL SLIP VALUE 2.6 WOULD BE WRITTEN AS 3. (ITS FIELD HOLDS WHOLE NUMBERS)"),
    (_with_layer(1, thickness=.26), "layers[1].thickness", .26,
     "LAYER 2: THICKNESS 0.26 WOULD BE WRITTEN AS .3 (ITS FIELD HOLDS 1 DECIMAL)"),
    (dual_wheel(positions=[korvan.Position(0, 0, .0049, 1)]), "positions[0].z", .0049,
     "POSITION 1: DEPTH 0.0049 WOULD BE WRITTEN AS .00 (ITS FIELD HOLDS 2 DECIMALS)"),
], ids=["slip 1.4", "slip 2.6", "thickness .26", "depth .0049"])
def test_a_value_that_writing_would_change_is_refused(problem, field, value, text, tmp_path):
    with pytest.raises(korvan.ProblemError) as raised:
        korvan.write_data_file(tmp_path / "new.dat", [problem])
    error = raised.value
    assert (error.field, error.value, error.message, error.kind) == \
        (field, value, text, "value not writable")
    assert not (tmp_path / "new.dat").exists()
    with pytest.raises(korvan.ProblemError):
        korvan.format_data_file([problem])


@pytest.mark.parametrize("call", [
    lambda folder: korvan.write_data_file(str(folder / "x") + "\0y.dat", [dual_wheel()]),
    lambda folder: korvan.write_data_file(bytes(folder / "x") + b"\0y.dat", [dual_wheel()]),
    lambda folder: korvan.read_data_file(str(folder / "x") + "\0junk"),
    lambda folder: korvan.run(str(folder / "x") + "\0junk"),
], ids=["write", "write bytes", "read", "run"])
def test_a_file_name_holding_a_nul_raises_value_error_as_open_does(call, tmp_path):
    # The system would end the name at the NUL: another file, x.
    with pytest.raises(ValueError, match="null byte"):
        call(tmp_path)
    assert not (tmp_path / "x").exists()
    korvan.write_data_file(tmp_path / "x", [dual_wheel()])
    with pytest.raises(ValueError, match="null byte"):
        call(tmp_path)


def korvans_message(path, tmp_path) -> str:
    """korvan's own line on standard error for a data file it cannot read."""
    completed = run_korvan(path, tmp_path)
    lines = [line for line in completed.stderr.splitlines() if line.startswith("korvan: ")]
    return lines[0][len("korvan: "):]


def damaged(tmp_path, old: bytes, new: bytes, cut: int = 0):
    contents = source("examples/dual_wheel_partial_slip.dat").read_bytes().replace(old, new, 1)
    path = tmp_path / "damaged.dat"
    path.write_bytes(contents[:len(contents) - cut] if cut else contents)
    return path


@pytest.mark.parametrize("make, problem, line", [
    (lambda t: damaged(t, b"   40000.   .35", b"   4OOOO.   .35"), 1, 10),
    (lambda t: damaged(t, b"           2\n", b"           x\n"), 0, 3),
    (lambda t: damaged(t, b"", b"", cut=300), 2, None),
    (lambda t: t / "missing.dat", None, None),
])
def test_a_file_that_cannot_be_read_raises_with_korvans_message(make, problem, line, tmp_path):
    path = make(tmp_path)
    with pytest.raises(korvan.DataFileError) as raised:
        korvan.read_data_file(path)
    error = raised.value
    (tmp_path / "out").mkdir()
    assert str(error) == korvans_message(path, tmp_path / "out")
    assert (error.path, error.problem) == (str(path), problem)
    if line is not None:
        assert error.line == line
    if problem is None:
        with pytest.raises(korvan.DataFileError):
            korvan.run(path)


def test_counts_beyond_the_limits_are_korvans_refusal(tmp_path):
    # 21 loaded areas: korvan keeps 20 and does not analyse the problem.
    contents = source("examples/two_layer_check.dat").read_text()
    load = "    9000.   5.350     .00     .00\n"
    contents = contents.replace("           1\nLOAD", "          21\nLOAD").replace(load, load * 21)
    (tmp_path / "many.dat").write_text(contents)
    [problem] = korvan.read_data_file(tmp_path / "many.dat")
    assert len(problem.loads) == 20
    assert problem.refusal == "NUMBER OF LOADED AREAS 21 IS OUTSIDE 0 TO 20"
    with pytest.raises(korvan.ProblemError, match="21 IS OUTSIDE") as raised:
        korvan.analyse(problem)
    assert raised.value.kind == "not analysed"
    with pytest.raises(korvan.ProblemError):
        korvan.write_data_file(tmp_path / "again.dat", [problem])
    [found] = korvan.run(tmp_path / "many.dat")
    (tmp_path / "out").mkdir()
    run_korvan(tmp_path / "many.dat", tmp_path / "out")
    [row] = csv_rows(tmp_path / "out" / "k.csv")
    assert isinstance(found, korvan.ProblemError) and found.message == row["status"]
    with pytest.raises(korvan.ProblemError, match="problem 1: "):
        korvan.run(tmp_path / "many.dat", errors="raise")
