"""The table of examples/api/asphalt_thickness, computed from korvan's CSV
of the same problems: for each problem the tensile strain at the bottom of
the asphalt (positions 1 and 2) and the vertical strain on top of the
subgrade (positions 3 and 4), in microstrain, formatted as the example
prints them.

usage: strains_from_csv.py KORVAN_CSV EXAMPLE_OUTPUT
Exits 1 when a line of the example's table differs from korvan's.
"""

import csv
import sys


def korvan_table(path):
    problems = {}
    with open(path, newline="", encoding="utf-8") as file:
        for row in csv.DictReader(file):
            if row["status"] != "ok":
                sys.exit(f"problem {row['problem']} was not analysed: {row['status']}")
            problems.setdefault(int(row["problem"]), []).append(row)
    lines = []
    for number in sorted(problems):
        rows = problems[number]
        tensile = -min(float(r[c]) for r in rows[0:2] for c in ("eps_x", "eps_y"))
        vertical = max(float(r["eps_z"]) for r in rows[2:4])
        thickness = float(rows[0]["z_in"])
        lines.append("%5.1f %14.1f %17.1f" % (thickness, tensile * 1e6, vertical * 1e6))
    return lines


def example_table(path):
    with open(path, encoding="utf-8") as file:
        return [line.rstrip("\n") for line in file if line[:5].strip().replace(".", "").isdigit()]


def main():
    expected = korvan_table(sys.argv[1])
    printed = example_table(sys.argv[2])
    if not expected or printed != expected:
        print("the example's table:", *printed, "korvan's values:", *expected, sep="\n")
        return 1
    print(f"the example's {len(printed)} lines agree with korvan's CSV")
    return 0


if __name__ == "__main__":
    sys.exit(main())
