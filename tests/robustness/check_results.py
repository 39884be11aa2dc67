"""Reads a report, its CSV file and its JSON file back and checks that they
agree: every value of the CSV and JSON files, rounded as the report prints
it, is the report's value; titles, reasons and warnings are the same; the
titles are those of the data file; the integration mode and tolerance of
every row and problem are the run's, as the report's line of the
integration shows them, and the CSV's estimated errors are the JSON's.

    check_results.py DATA REPORT CSV JSON

Exit status 0 when everything agrees (the number of values compared goes
to standard output), 1 with one line per difference on standard error.
Needs only the standard library.
"""

import csv
import json
import re
import sys
from decimal import ROUND_HALF_UP, Decimal

problems = []


class Checker:
    def __init__(self):
        self.compared = 0
        self.faults = []

    def fault(self, where, text):
        self.faults.append(f"{where}: {text}")

    def same(self, where, printed, value, rounding):
        """printed: the report's field; value: a double of the CSV or JSON."""
        expected = report_number(printed)
        if expected is None:  # a field of asterisks
            return
        self.compared += 1
        if value is None:
            self.fault(where, f"no value for the report's {printed!r}")
            return
        if rounding(float(value)) != expected:
            self.fault(where, f"report {printed!r}, file {value!r}")


def report_number(text):
    if "*" in text:
        return None
    # An exponent beyond 99 stands without its E: .1234-100
    text = re.sub(r"(\d)([+-]\d{3})$", r"\1E\2", text)
    return Decimal(text)


def fixed(decimals):
    quantum = Decimal(1).scaleb(-decimals)
    return lambda v: Decimal(v).quantize(quantum, rounding=ROUND_HALF_UP)


def exponent(digits):
    def rounded(v):
        d = Decimal(v)
        if d == 0:
            return Decimal(0)
        return d.quantize(Decimal(1).scaleb(d.adjusted() - digits + 1), rounding=ROUND_HALF_UP)

    return rounded


def read_report(path):
    """The problems of the report, in order: sections and refusal lines."""
    with open(path, encoding="utf-8", errors="surrogateescape", newline="\n") as f:
        lines = f.read().split("\n")
    current = None
    i = 0
    while i < len(lines):
        line = lines[i]
        refused = re.match(r" PROBLEM (\d+) CANNOT BE ANALYSED: (.*)$", line)
        number = re.match(r" {20}P R O B L E M   N U M B E R  = +(\d+)$", line)
        if refused:
            current = {"number": int(refused[1]), "reason": refused[2], "warnings": []}
            problems.append(current)
        elif number:
            current = {"number": int(number[1]), "reason": None, "warnings": [],
                       "layers": [], "slips": [], "areas": [], "positions": []}
            problems.append(current)
            current["title"] = lines[i + 5][1:]
            i += 5
        elif line.startswith(" *** WARNING: "):
            current["warnings"].append(line[len(" *** WARNING: "):])
        elif line.startswith("      *********    *******"):
            i += 2  # the rule, then one empty line
            for layer in range(5):
                current["layers"].append(lines[i].split())
                if layer < 4:
                    current["slips"].append(lines[i + 1].split()[0])
                    i += 2
                else:
                    i += 1
            continue
        elif line.startswith(" INTEGRATION STEP : "):
            current["step"] = line.split(":")[1].strip()
        elif line.startswith(" ADAPTIVE INTEGRATION, TOLERANCE : "):
            current["tolerance"] = line.split(":")[1].strip()
        elif line.startswith("      ****    ******"):
            i += 2
            while lines[i].strip():
                current["areas"].append(lines[i].split())
                i += 1
            continue
        elif re.match(r" {30}POSITION: *\d+$", line):
            position = {"coordinates": lines[i + 4].split()}
            for row in range(4):
                position[row] = lines[i + 9 + row][23:].split()
            current["positions"].append(position)
            i += 13
            continue
        i += 1


def data_titles(path):
    with open(path, "rb") as f:
        lines = f.read().split(b"\n")
    return [lines[i + 2][:80].rstrip(b" ") for i, line in enumerate(lines)
            if line.strip() == b"TITLE"]


# Which CSV column and JSON key each printed value comes from, and how the
# report rounds it: the four lines of a position block, X Y Z each.
RESPONSE_LINES = [
    (["sigma_x_psi", "sigma_y_psi", "sigma_z_psi"], fixed(1)),
    (["tau_yz_psi", "tau_xz_psi", "tau_xy_psi"], fixed(1)),
    (["eps_x", "eps_y", "eps_z"], exponent(4)),
    (["u_x_mils", "u_y_mils", "u_z_mils"], fixed(3)),
]


def check_position(check, where, printed, values):
    """values: the position as a mapping of column names."""
    layer, x, y, z = printed["coordinates"]
    if int(layer) != int(values["layer"]):
        check.fault(where, f"layer {layer} against {values['layer']}")
    for text, name in zip((x, y, z), ("x_in", "y_in", "z_in")):
        check.same(f"{where} {name}", text, values[name], fixed(2))
    for row, (names, rounding) in enumerate(RESPONSE_LINES):
        for text, name in zip(printed[row], names):
            check.same(f"{where} {name}", text, values[name], rounding)
    # The derived values are not printed; check their order at least.
    for first, second in (("sigma_1_psi", "sigma_2_psi"), ("sigma_2_psi", "sigma_3_psi"),
                          ("eps_1", "eps_2"), ("eps_2", "eps_3")):
        if float(values[first]) < float(values[second]):
            check.fault(where, f"{first} below {second}")


def main(data_path, report_path, csv_path, json_path):
    check = Checker()
    read_report(report_path)
    titles = data_titles(data_path)
    with open(csv_path, encoding="utf-8", errors="surrogateescape", newline="") as f:
        rows = list(csv.DictReader(f))
    with open(json_path, encoding="utf-8") as f:
        document = json.load(f)

    if document["end"]["status"] != "complete":
        check.fault("JSON", f"end {document['end']}")
    mode, tolerance = document["mode"], document["tolerance"]
    if mode not in ("fixed checked", "fixed", "accurate"):
        check.fault("JSON", f"mode {mode!r}")
    expected_tolerance = {"fixed": None, "fixed checked": 1e-4}.get(mode, tolerance)
    if tolerance != expected_tolerance:
        check.fault("JSON", f"tolerance {tolerance!r} in mode {mode!r}")
    for row in rows:
        cell = float(row["tolerance"]) if row["tolerance"] else None
        if row["mode"] != mode or cell != tolerance:
            check.fault(f"CSV problem {row['problem']}", f"{row['mode']} {row['tolerance']}")
    if len(document["problems"]) != len(problems):
        check.fault("JSON", f"{len(document['problems'])} problems, report {len(problems)}")
    for printed, problem in zip(problems, document["problems"]):
        number = printed["number"]
        where = f"problem {number}"
        own_rows = [row for row in rows if int(row["problem"]) == number]
        if problem["number"] != number:
            check.fault(where, f"JSON number {problem['number']}")
        title_bytes = titles[number - 1]
        for row in own_rows:
            if row["title"].encode("utf-8", "surrogateescape") != title_bytes:
                check.fault(where, f"CSV title {row['title']!r}")
        if problem["title"] != title_bytes.decode("utf-8", "replace"):
            check.fault(where, f"JSON title {problem['title']!r}")
        described = [(f"{w['about'].upper()} {w['number']}: " if w["number"] else "") + w["text"]
                     for w in problem["warnings"]]
        if described != printed["warnings"]:
            check.fault(where, f"warnings {described} against {printed['warnings']}")

        def csv_warnings(position):
            return " | ".join(text for text, w in zip(described, problem["warnings"])
                              if w["about"] != "position" or position in (None, w["number"]))

        if printed["reason"] is not None:
            if problem["status"] != "not analysed" or problem["reason"] != printed["reason"]:
                check.fault(where, f"JSON {problem['status']} {problem['reason']!r}")
            if [(row["status"], row["warnings"]) for row in own_rows] != \
                    [(printed["reason"], csv_warnings(None))]:
                check.fault(where, "CSV row of a problem not analysed")
            elif any(row[name] for name in ("position", "layer", "sigma_z_psi", "eps_3")
                     for row in own_rows):
                check.fault(where, "CSV values of a problem not analysed")
            continue

        if printed["title"].rstrip() != title_bytes[:79].decode("utf-8", "surrogateescape").rstrip():
            check.fault(where, f"report title {printed['title']!r}")
        for k, layer in enumerate(problem["structure"]["layers"]):
            modulus, ratio, *thickness = printed["layers"][k]
            check.same(f"{where} modulus {k + 1}", modulus, layer["modulus_psi"], fixed(0))
            check.same(f"{where} ratio {k + 1}", ratio, layer["poisson_ratio"], fixed(2))
            if thickness:
                check.same(f"{where} thickness {k + 1}", thickness[0], layer["thickness_in"],
                           fixed(2))
        for k, interface in enumerate(problem["structure"]["interfaces"]):
            check.same(f"{where} slip {k + 1}", printed["slips"][k], interface["slip_value"],
                       fixed(0))
        integration = problem["integration"]
        if integration["mode"] != mode:
            check.fault(where, f"integration mode {integration['mode']!r}")
        if mode == "accurate":
            if "step" in printed or float(printed["tolerance"]) != tolerance or \
                    integration["tolerance"] != tolerance:
                check.fault(where, f"line of the integration: {printed}")
        else:
            check.same(f"{where} step", printed["step"], integration["initial_step"], fixed(3))
            if (integration.get("check") is not None) != (mode == "fixed checked"):
                check.fault(where, f"check {integration.get('check')}")
        if len(printed["areas"]) != len(problem["loaded_areas"]):
            check.fault(where, "loaded areas")
        for area, loaded in zip(printed["areas"], problem["loaded_areas"]):
            _, radius, load, x, y = area
            check.same(f"{where} radius", radius, loaded["radius_in"], fixed(2))
            check.same(f"{where} load", load, loaded["load_lb"], fixed(0))
            check.same(f"{where} x", x, loaded["x_in"], fixed(2))
            check.same(f"{where} y", y, loaded["y_in"], fixed(2))

        if len(own_rows) != len(printed["positions"]) or \
                len(problem["positions"]) != len(printed["positions"]):
            check.fault(where, "number of positions")
        for i, block in enumerate(printed["positions"]):
            if i < len(own_rows):
                row = own_rows[i]
                if row["status"] != "ok" or int(row["position"]) != i + 1 or \
                        row["warnings"] != csv_warnings(i + 1):
                    check.fault(where, f"CSV row {i + 1}: {row['status']} {row['warnings']!r}")
                check_position(check, f"{where} CSV position {i + 1}", block, row)
                error = problem["positions"][i]["estimated_relative_error"]
                if (float(row["estimated_relative_error"]) if row["estimated_relative_error"]
                        else None) != error or (error is None) != (mode == "fixed"):
                    check.fault(where, f"estimated error {row['estimated_relative_error']!r} "
                                f"against {error!r}")
            if i < len(problem["positions"]):
                check_position(check, f"{where} JSON position {i + 1}", block,
                               problem["positions"][i])

    for fault in check.faults:
        print(fault, file=sys.stderr)
    print(check.compared)
    return 1 if check.faults else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:5]))
