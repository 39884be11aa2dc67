"""Asphalt thickness against the two design strains, from Python.

A notebook-style script: each "# %%" cell runs on its own in an editor that
knows cells, or the whole file with

    python3 asphalt_thickness.py [--out DIR] [--scheduler tcp://HOST:8786]

For one structure under a dual wheel it computes, for asphalt thicknesses of
3 to 8 in, the horizontal tensile strain at the bottom of the asphalt
(fatigue cracking) and the vertical compressive strain on top of the
subgrade (rutting), prints them as a table, and draws them in
asphalt_thickness.png; korvan.plot draws the 5 in structure in
asphalt_thickness_5in.png. The structure and the wheels are those of the C++
example examples/api/asphalt_thickness.cpp, and so are the strains.
"""

# %% The structure and the wheels
import argparse
import os

import numpy as np
from matplotlib.figure import Figure

import korvan
import korvan.batch
import korvan.plot

parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
parser.add_argument("--out", default=".", help="the folder of the figures")
parser.add_argument("--scheduler", help="a Dask scheduler's address, to run the study there")
options, _ = parser.parse_known_args()

WHEEL_LOAD = 4500.0  # lb, each wheel of a 9000 lb dual wheel
WHEEL_RADIUS = 4.23  # in: 80 psi
WHEEL_SPACING = 13.5  # in
BELOW_ASPHALT = 8.0 + 10.0 + 12.0  # base, subbase, improved subgrade, in


def structure_with(asphalt: float) -> korvan.Problem:
    subgrade = asphalt + BELOW_ASPHALT
    return korvan.Problem(
        title=f"ASPHALT {asphalt:.1f} IN. ON 30 IN. OF GRANULAR LAYERS, DUAL WHEEL",
        layers=[korvan.Layer(400000, .35, asphalt),  # asphalt
                korvan.Layer(40000, .40, 8.0),  # base
                korvan.Layer(20000, .40, 10.0),  # subbase
                korvan.Layer(12000, .45, 12.0),  # improved subgrade
                korvan.Layer(7500, .45)],  # subgrade, semi-infinite
        loads=[korvan.Load(WHEEL_LOAD, WHEEL_RADIUS, 0.0, 0.0),
               korvan.Load(WHEEL_LOAD, WHEEL_RADIUS, WHEEL_SPACING, 0.0)],
        # Under a wheel and midway between the wheels, at the bottom of the
        # asphalt (on its own side of the interface) and on top of the subgrade.
        positions=[korvan.Position(0.0, 0.0, asphalt, layer=1),
                   korvan.Position(WHEEL_SPACING / 2, 0.0, asphalt, layer=1),
                   korvan.Position(0.0, 0.0, subgrade, layer=5),
                   korvan.Position(WHEEL_SPACING / 2, 0.0, subgrade, layer=5)])


thicknesses = np.arange(3.0, 8.5, 0.5)
problems = [structure_with(h) for h in thicknesses]

# %% The analysis: here, or on a Dask cluster when a scheduler is named
if options.scheduler:
    from dask.distributed import Client
    with Client(options.scheduler) as client:
        results = korvan.batch.analyse_many(problems, client=client)
else:
    results = korvan.batch.analyse_many(problems)

# %% The design strains. Compression is positive: tension is the most
# negative horizontal strain at the bottom of the asphalt.
tensile = np.array([-min(r.eps_x[:2].min(), r.eps_y[:2].min()) for r in results]) * 1e6
vertical = np.array([r.eps_z[2:].max() for r in results]) * 1e6

print(f"korvan {korvan.version()}: dual wheel 2 x {WHEEL_LOAD:.0f} lb, {WHEEL_SPACING} in apart")
print("asphalt  tensile strain   vertical strain")
print("  in     bottom of AC     top of subgrade   (microstrain)")
for h, t, v in zip(thicknesses, tensile, vertical):
    print(f"{h:5.1f} {t:14.1f} {v:17.1f}")
for problem, result in zip(problems, results):
    for warning in result.warnings:
        print(f"      warning, {problem.title}: {warning}")

# %% The figure: both strains against the asphalt's thickness
figure = Figure(figsize=(8, 5), dpi=100)
axes = figure.subplots()
axes.plot(thicknesses, tensile, marker="o", color="#1f5fa8",
          label="tensile strain, bottom of the asphalt (fatigue)")
axes.plot(thicknesses, vertical, marker="s", color="#c8501e",
          label="vertical strain, top of the subgrade (rutting)")
axes.set_xlabel("asphalt thickness, in")
axes.set_ylabel("strain, microstrain")
axes.set_ylim(bottom=0)
axes.grid(True, linewidth=0.4, alpha=0.6)
axes.legend()
axes.set_title(f"Design strains under a dual wheel of 2 × {WHEEL_LOAD:,.0f} lb "
               f"({WHEEL_SPACING} in apart)\nasphalt E = 400,000 psi on 30 in of granular "
               "layers, subgrade E = 7,500 psi", fontsize=10)
figure.tight_layout()
os.makedirs(options.out, exist_ok=True)
chart = os.path.join(options.out, "asphalt_thickness.png")
figure.savefig(chart)
print(f"figure: {chart}")

# %% korvan.plot: the structure with 5 in of asphalt, its basin and its profiles
five = list(thicknesses).index(5.0)
structure = os.path.join(options.out, "asphalt_thickness_5in.png")
korvan.plot.figure(problems[five], results[five]).savefig(structure)
print(f"figure: {structure}")
