"""Korvan: linear elastic analysis of five-layer pavements under circular
wheel loads, from Python.

    import korvan
    problem = korvan.Problem(
        layers=[korvan.Layer(500000, .35, 4), korvan.Layer(50000, .40, 12),
                korvan.Layer(20000, .45, 10), korvan.Layer(15000, .45, 20),
                korvan.Layer(10000, .45)],
        loads=[korvan.Load(9000, 5.35, 0, 0)],
        positions=[korvan.Position(0, 0, 4, layer=1)])
    result = korvan.analyse(problem)
    result.eps_h[0]      # the largest horizontal tensile strain at the bottom of the asphalt

Units are lb, in and psi; displacements are in mils. Normal stresses and
strains are positive in compression, a downward deflection is negative.

Problem, Layer, Interface, Load, Position   the problem
analyse(problem, mode) -> Result            NumPy arrays per position, warnings, integration
Analyser(mode, tolerance)                   many problems in one of korvan's integration modes
analyse_many(problems, jobs)                many problems on every core, in one process
analyse_sweep(problem, moduli, ...)         variants of one problem from NumPy arrays, on every core
read_data_file, write_data_file, run        korvan's problem data files
korvan.batch.analyse_many                   many problems, serially or on a Dask cluster
korvan.plot                                 figures of a problem and its results
"""

from ._analysis import (Analyser, analyse, format_data_file, read_data_file, run, version,
                        write_data_file)
from ._errors import DataFileError, KorvanError, ProblemError
from ._many import Sweep, analyse_many, analyse_sweep
from ._modes import CHECK_TOLERANCE, DEFAULT_TOLERANCE, AnalysisMode
from ._problem import (MAX_LOADS, MAX_POSITIONS, Interface, InterfaceCondition, Layer, Load,
                       Position, Problem)
from ._result import (COLUMNS, AdaptiveIntegration, AnalysisWarning, Integration, Result,
                      horizontal_tensile_strain)

__version__ = version()

__all__ = [
    "CHECK_TOLERANCE", "COLUMNS", "DEFAULT_TOLERANCE", "MAX_LOADS", "MAX_POSITIONS",
    "AdaptiveIntegration", "AnalysisMode", "AnalysisWarning", "Analyser", "DataFileError",
    "Integration", "Interface", "InterfaceCondition", "KorvanError", "Layer", "Load", "Position",
    "Problem", "ProblemError", "Result", "Sweep", "analyse", "analyse_many", "analyse_sweep",
    "format_data_file", "read_data_file", "run", "horizontal_tensile_strain", "version",
    "write_data_file",
]
