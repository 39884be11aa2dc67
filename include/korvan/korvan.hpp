#pragma once
// Korvan: linear elastic analysis of layered pavements under circular
// wheel loads, as a library: the five layers of korvan's data file, or any
// structure of 1 to 1000 layers in US customary or SI units.
//
//   #include <korvan/korvan.hpp>
//
//   korvan::PavementProblem problem;
//   problem.layers = {{{500000, .35, 4}, {50000, .40, 12}, {20000, .45, 10},
//                      {15000, .45, 20}, {10000, .45, 0}}};
//   problem.loadedAreas = {korvan::LoadedArea::withLoad(9000, 5.35, 0, 0)};
//   problem.positions = {{.x = 0, .y = 0, .z = 4, .layer = 1}};
//   const korvan::Result<korvan::Results> results = korvan::analyse(problem);
//   if (!results) { std::cerr << results.error().message << '\n'; return 1; }
//   double tensile = results->positions[0].normalStrain[0];
//
// problem.hpp   the problem: layers, interfaces, loaded areas, positions
// units.hpp     US customary and SI units, the conversion factors
// analysis.hpp  analyse(), the integration modes and Analyser; the results
// batch.hpp     analyseMany(): many problems on several threads at once
// files.hpp     data files, problem documents; the report, CSV and JSON documents
// result.hpp    Result<T> and Error: how every call reports a refusal
// version.hpp   the version of the headers
//
// Link with the CMake target Korvan::korvan (find_package(Korvan 1.0)).

#include "korvan/analysis.hpp"
#include "korvan/batch.hpp"
#include "korvan/files.hpp"
#include "korvan/problem.hpp"
#include "korvan/result.hpp"
#include "korvan/units.hpp"
#include "korvan/value_columns.hpp"
#include "korvan/version.hpp"
