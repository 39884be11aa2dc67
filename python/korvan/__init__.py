"""Korvan: linear elastic analysis of layered pavements under circular wheel
loads, from Python: any structure of 1 to 1000 layers, in US customary or SI
units.

    import korvan
    problem = korvan.Problem(
        layers=[korvan.Layer(500000, .35, 4), korvan.Layer(50000, .40, 12),
                korvan.Layer(20000, .45, 10), korvan.Layer(15000, .45, 20),
                korvan.Layer(10000, .45)],
        loads=[korvan.Load(9000, 5.35, 0, 0)],
        positions=[korvan.Position(0, 0, 4, layer=1)])
    result = korvan.analyse(problem)
    result.eps_h[0]      # the largest horizontal tensile strain at the bottom of the asphalt

Units are the problem's: lb, in and psi with displacements in mils (units="US",
the default) or kN, mm and MPa with displacements in µm (units="SI"). Normal
stresses and strains are positive in compression, a downward deflection is
negative.

Problem, Layer, Interface, Load, Position   the problem
analyse(problem, mode) -> Result            NumPy arrays per position, warnings, integration
Analyser(mode, tolerance)                   many problems in one of korvan's integration modes
analyse_many(problems, jobs)                many problems on every core, in one process
analyse_sweep(problem, moduli, ...)         variants of one problem from NumPy arrays, on every core
read_data_file, write_data_file, run        korvan's problem data files
read_problem_document, write_problem_document   problem documents (JSON), any structure
Drop, backcalculate(problem, drops, ...)     layer moduli from deflection basins -> Backcalculation
korvan.batch.analyse_many                   many problems, serially or on a Dask cluster
korvan.batch.backcalculate_many             many drops, each fitted on its own
korvan.plot                                 figures of a problem and its results
korvan.design                               critical strains, transfer functions
"""

from ._analysis import (Analyser, analyse, format_data_file, format_problem_document,
                        read_data_file, read_problem_document, run, version, write_data_file,
                        write_problem_document)
from ._backcalc import Backcalculation, Drop, backcalculate
from ._errors import DataFileError, KorvanError, ProblemError
from ._many import Sweep, analyse_many, analyse_sweep
from ._modes import CHECK_TOLERANCE, DEFAULT_TOLERANCE, AnalysisMode
from ._problem import (MAX_LAYERS, MAX_LOADS, MAX_POSITIONS, Interface, InterfaceCondition,
                       Layer, Load, Position, Problem)
from ._result import (COLUMNS, SI_COLUMNS, AdaptiveIntegration, AnalysisWarning, Integration,
                      Result, horizontal_tensile_strain)
from ._units import UNITS

from . import design  # noqa: E402  (korvan.design with import korvan)

__version__ = version()

__all__ = [
    "CHECK_TOLERANCE", "COLUMNS", "DEFAULT_TOLERANCE", "MAX_LAYERS", "MAX_LOADS", "MAX_POSITIONS",
    "SI_COLUMNS", "UNITS", "AdaptiveIntegration", "AnalysisMode", "AnalysisWarning", "Analyser",
    "Backcalculation", "Drop",
    "DataFileError", "Integration", "Interface", "InterfaceCondition", "KorvanError", "Layer",
    "Load", "Position", "Problem", "ProblemError", "Result", "Sweep", "analyse", "analyse_many",
    "analyse_sweep", "backcalculate", "format_data_file", "format_problem_document", "horizontal_tensile_strain",
    "read_data_file", "read_problem_document", "run", "version", "write_data_file",
    "write_problem_document",
]
