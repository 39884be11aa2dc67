"""Layer moduli along a road from deflectometer drops, from Python.

    python3 backcalculation.py [--out DIR]

Reads the example structure (examples/backcalc_structure_si.json, whose
moduli are the seeds) and its sixteen drops (examples/backcalc_drops_si.csv,
the file korvan-backcalc reads), fits each drop on its own with the
subgrade bounded, prints the moduli with their intervals, and draws the
moduli along the stations in backcalc_stations.png and the fit of station
1500 in backcalc_station_1500.png.
"""

# %% The structure and the drops
import argparse
import csv
import os
from pathlib import Path

import korvan
import korvan.batch
import korvan.plot

parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
parser.add_argument("--out", default=".", help="the folder of the figures")
options, _ = parser.parse_known_args()

EXAMPLES = Path(__file__).resolve().parents[1]
problem = korvan.read_problem_document(EXAMPLES / "backcalc_structure_si.json")[0]
with open(EXAMPLES / "backcalc_drops_si.csv", newline="") as file:
    rows = list(csv.reader(file))
offsets = [float(x) for x in rows[1][3:]]  # rows[0] is "units,SI"
drops = [korvan.Drop(float(row[1]), float(row[2]), offsets, [float(x) for x in row[3:]],
                     station=row[0]) for row in rows[2:]]

# %% Each drop fitted on its own (a Dask client= spreads them over a cluster)
fits = korvan.batch.backcalculate_many(problem, drops, bounds={2: (20, 400)})
print("station   E1 MPa (95 %)            E2 MPa (95 %)          E3 MPa (95 %)       RMS %")
for drop, fit in zip(drops, fits):
    cells = [f"{m:6.0f} ({lo:5.0f}-{hi:5.0f})" for m, (lo, hi) in zip(fit.moduli, fit.intervals)]
    flag = "  undetermined: " + ",".join(str(k + 1) for k in fit.undetermined) \
        if fit.undetermined else ""
    print(f"{drop.station:8}  " + "  ".join(cells) + f"  {fit.rms_percent:5.2f}{flag}")

# %% The figures
os.makedirs(options.out, exist_ok=True)
korvan.plot.backcalculation(fits).savefig(os.path.join(options.out, "backcalc_stations.png"),
                                          dpi=90)
one = next(fit for drop, fit in zip(drops, fits) if drop.station == "1500")
korvan.plot.backcalculation(one).savefig(os.path.join(options.out, "backcalc_station_1500.png"),
                                         dpi=90)
