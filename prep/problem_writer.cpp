/*
 * Writes the problem data file piece by piece through fixed layouts. The header comes once, then
 * for each problem the layers, the loaded areas and the positions, in the order in which the
 * review screens save them. Each writer ends with a flush, so a group is handed on before the
 * dialogue asks its next question. Nothing is checked here: the review screens run their save
 * checks before they call a group writer.
 */
#include "prep/problem_writer.hpp"

namespace korvan::prep {

using notation::Layout;

namespace {

// A count on a line of its own, as free-form output writes an integer.
void writeCount(DataFile& file, std::int32_t count) {
  file.write(notation::freeFormInteger(count));
}

}  // namespace

void writeFileHeader(DataFile& file, std::int32_t problemCount) {
  static const Layout heading("5X 'NO. OF PROBLEMS' / 5X 15('*')");
  file.write(heading);
  writeCount(file, problemCount);
  file.flush();
}

void writeLayerGroup(DataFile& file, const WorkingProblem& problem) {
  static const Layout titleHeading("33X 'TITLE' / 72('*')");
  static const Layout titleLine("A");
  static const Layout layerHeading(
      "' E, PSI     NU   THICK., IN  SLIP' / 9('*') 2X 4('*') 2X 10('*') 2X 5('*')");
  // The layout and the value list at the write call must agree in order: modulus, Poisson's ratio,
  // thickness, slip.
  static const Layout layerLine("F9.0 2X F4.2 4X F5.1 4X F5.0");
  static const Layout lastLayerLine("F9.0 2X F4.2");

  file.write(titleHeading);
  file.write(titleLine, {viewOf(problem.title)});
  file.write(layerHeading);
  for (int layer = 0; layer < layerCount - 1; ++layer) {
    file.write(layerLine, {problem.modulus[layer], problem.poissonRatio[layer],
                           problem.thickness[layer], problem.slip[layer]});
  }
  // The bottom layer has no lower interface, so its line stops after Poisson's ratio and is
  // written outside the loop.
  const int last = layerCount - 1;
  file.write(lastLayerLine, {problem.modulus[last], problem.poissonRatio[last]});
  file.flush();
}

void writeLoadedAreaGroup(DataFile& file, const WorkingProblem& problem) {
  static const Layout countHeading("'NO. OF LOADED AREAS' / 19('*')");
  static const Layout areaHeading(
      "'LOAD, LBS  RAD.,IN  X, IN   Y, IN' / 9('*') 1X 7('*') 1X 7('*') 1X 7('*')");
  // The load ends in column 9, the radius fills columns 11 to 17, x 19 to 25 and y 27 to 33, each
  // under its own run of asterisks.
  static const Layout areaLine("1X F8.0 1X F7.3 1X F7.2 1X F7.2");

  file.write(countHeading);
  // The count has to equal the number of area lines below it, so both come from loadedAreaCount.
  writeCount(file, problem.loadedAreaCount);
  file.write(areaHeading);
  for (int area = 0; area < problem.loadedAreaCount; ++area) {
    file.write(areaLine,
               {problem.load[area], problem.radius[area], problem.x[area], problem.y[area]});
  }
  file.flush();
}

void writePositionGroup(DataFile& file, const WorkingProblem& problem) {
  static const Layout countHeading("'NO. OF EVALUATION POSITIONS' / 27('*')");
  static const Layout positionHeading(
      "' LAYER X, IN   Y, IN   Z, IN' / 1X 5('*') 1X 7('*') 1X 7('*') 1X 7('*')");
  static const Layout positionLine("2X I3 2X F7.2 1X F7.2 1X F7.2");

  file.write(countHeading);
  writeCount(file, problem.positionCount);
  file.write(positionHeading);
  for (int position = 0; position < problem.positionCount; ++position) {
    file.write(positionLine, {problem.positionLayer[position], problem.positionX[position],
                              problem.positionY[position], problem.positionZ[position]});
  }
  file.flush();
}

}  // namespace korvan::prep
