#pragma once
// Data files like the studies engineers run: many problems of varied
// structures (every kind of interface, one to four wheels, positions in
// every layer and at the interfaces), among them problems that give
// warnings and problems that cannot be analysed, made from rules so that
// each problem can be told from its number.

#include <string>
#include <vector>

#include "tests/analysis/problem_record.hpp"

namespace korvan::testing {

inline std::string dataFileOf(const std::vector<std::string>& records) {
  std::string file =
      "     NO. OF PROBLEMS\n     ***************\n" + std::to_string(records.size()) + "\n";
  for (const std::string& record : records) file += record;
  return file;
}

// Problem number (from 1) of a study of the given size. Its structure
// cycles through seven interface kinds (bonded; partial slip at interface
// 1, 2 or 3; full slip from interface 1 or 2; full slip with partial slip
// at 3) and three layer sets; its gear through one, two and four wheels.
// Among them: depths outside their layer and a wide tyre (warnings); a
// radius of 0, a position in layer 6 and 51 positions (refused as read); a
// load 200,000 in away (refused by the analysis). Problem 1 is the
// costliest, so that later problems are finished before it.
inline std::string studyRecord(int number) {
  static const char* const slips[][3] = {{"1", "1", "1"},  {"100", "1", "1"}, {"1", "1000", "1"},
                                         {"1", "1", "10"}, {"0", "1", "1"},   {"1", "0", "1"},
                                         {"0", "0", "5"}};
  static const char* const layerSets[][5] = {
      {"500000 .35 4", "50000 .40 12", "20000 .45 10", "15000 .45 20", "10000 .45"},
      {"300000 .30 3", "60000 .35 6", "30000 .40 12", "15000 .45 18", "9000 .45"},
      {"1200000 .20 10", "40000 .35 8", "25000 .40 10", "12000 .45 24", "8000 .45"}};
  const int kind = (number - 1) % 7;
  const int set = (number - 1) % 3;
  std::vector<std::string> layers;
  for (int k = 0; k < 4; ++k) {
    layers.push_back(std::string(layerSets[set][k]) + " " + (k < 3 ? slips[kind][k] : "1"));
  }
  layers.push_back(layerSets[set][4]);
  // The depths of the layers' tops.
  static const double tops[][5] = {{0, 4, 16, 26, 46}, {0, 3, 9, 21, 39}, {0, 10, 18, 28, 52}};

  const int wheels = number == 1 ? 4 : 1 + (number % 3 == 0) + 2 * (number % 5 == 0);
  std::vector<std::string> loads;
  const char* radius = number % 13 == 7 ? "40" : number % 17 == 3 ? "0" : "5.35";
  for (int w = 0; w < wheels; ++w) {
    const double x = 13.5 * (w % 2), y = 27.0 * (w / 2);
    loads.push_back(std::to_string(4000 + 250 * (number % 9)) + " " + radius + " " +
                    std::to_string(x) + " " + std::to_string(y));
  }
  if (number % 23 == 11) loads.back() = "9000 5.35 2000000 0";

  std::vector<std::string> positions;
  const int count = number == 1 ? 12 : number % 29 == 14 ? 51 : 1 + number % 6;
  for (int i = 0; i < count; ++i) {
    const int layer = 1 + i % 5;
    // At the top of its layer (the surface, an interface), or within it.
    double z = tops[set][layer - 1] + (i >= 5 ? 1.5 : 0);
    if (number % 11 == 5 && i == 0) z = tops[set][1] + 1;  // below layer 1: a warning
    positions.push_back(std::to_string(layer) + " " + std::to_string(3.0 * (i % 4)) + " " +
                        std::to_string(2.5 * (i / 4)) + " " + std::to_string(z));
  }
  if (number % 19 == 9) positions.back() = "6 0 0 90";
  return problemRecord("STUDY PROBLEM " + std::to_string(number) + ", \"KIND\" " +
                           std::to_string(kind) + ", WHEELS " + std::to_string(wheels),
                       layers, loads, positions);
}

inline std::string studyFile(int problems) {
  std::vector<std::string> records;
  for (int number = 1; number <= problems; ++number) records.push_back(studyRecord(number));
  return dataFileOf(records);
}

}  // namespace korvan::testing
