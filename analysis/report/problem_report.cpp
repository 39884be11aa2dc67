/*
 * Prints a problem as one report section, built from Layout formats that are filled with lists of
 * values. ReportOutput carries each statement to the file and the screen. writeProblemReport
 * handles a Problem of five layers in US units, writeGeneralProblemReport a list of layers in the
 * units asked for; they share writeHeader and writeIntegration. Both keep the same order: page
 * break, header, title, structure, integration line, loads, positions. Headings and values sit in
 * separate format strings, so a change of a column's width has to be made in both.
 */
#include "analysis/report/problem_report.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "analysis/modes/solved_problem.hpp"
#include "common/exponent_text.hpp"

namespace korvan {

using notation::Layout;

// Stream errors are not looked at here; a failed write to the file stays in the stream's state
// until flush() reads it.
void ReportOutput::write(const notation::Records& records) {
  notation::writeRecords(file_, records);
  screen_.write(records);
}

void ReportOutput::writeToFileOnly(const notation::Records& records) {
  notation::writeRecords(file_, records);
}

// The result covers more than this flush: an error left by an earlier write of the section makes
// it false too.
bool ReportOutput::flush() {
  file_.flush();
  return static_cast<bool>(file_);
}

namespace {

// The problem number in three columns, right-aligned; a number that needs
// more is printed whole, the field growing by its extra digits.
std::string numberField(int problemNumber) {
  std::string digits = std::to_string(problemNumber);
  constexpr std::size_t columns = 3;
  // The size test also guards the unsigned subtraction, which would wrap for four digits or more.
  // 7 becomes "  7" and 1234 stays "1234".
  if (digits.size() < columns) digits.insert(0, columns - digits.size(), ' ');
  return digits;
}

// The time is printed as given. When the system clock fails, SystemClock::now returns a LocalTime
// of zeros, and the header shows those zeros.
void writeHeader(ReportOutput& output, int problemNumber, const LocalTime& executed) {
  // Layouts use Fortran's edit descriptors: nX leaves n blanks, Iw, Fw.d and Ew.d print numbers w
  // columns wide, A prints text, and / ends the line. Being static, each is built once, on the
  // first call.
  static const Layout header(
      "/ 10X 16('*') 'KORVAN RZT-07.90.18' 16('*') / "
      "20X 'P R O B L E M   N U M B E R  = ' A / "
      "10X 10('*') 'EXECUTED: ' I2 '-' I2 '-' I4 ' @ ' I2 ':' I2 13('*')");
  // Values are matched to descriptors by position, so the date goes in as month, day, year.
  output.write(header.format({numberField(problemNumber), executed.month, executed.day,
                              executed.year, executed.hour, executed.minute}));
}

void writeStructure(ReportOutput& output, const Problem& problem) {
  static const Layout heading("/ 25X 'STRUCTURE INFORMATION' / 25X 21('*')");
  static const Layout tableHeading(
      "/ 46X 'INTERFACE' / "
      "7X 'MODULUS' 5X 'POISSON' 4X 'THICKNESS' 7X '1=NO SLIP' / "
      "9X 'PSI' 8X 'RATIO' 8X 'IN' 8X '>1=PARTIAL SLIP' / "
      "6X 9('*') 4X 7('*') 4X 9('*') 4X 15('*') /");
  // Two lines for each layer: its modulus, ratio and thickness, then, further right, the value of
  // the interface beneath it.
  static const Layout layer("6X F9.0 5X F4.2 7X F8.2 / 46X F10.0");
  output.write(heading.format());
  output.write(tableHeading.format());
  // Only the first three interfaces take their value from problem.slip; the fourth layer is
  // written after the loop with a constant.
  for (int k = 0; k < 3; ++k) {
    output.write(layer.format(
        {problem.modulus[k], problem.poissonRatio[k], problem.thickness[k], problem.slip[k]}));
  }
  // Interface 4 is always fully bonded; layer 5 has neither thickness nor
  // interface, so its statement ends after the ratio.
  constexpr double bonded = 1.0;
  // The constant 1 agrees with the heading, where 1 stands for no slip.
  output.write(
      layer.format({problem.modulus[3], problem.poissonRatio[3], problem.thickness[3], bonded}));
  // With two values the layout stops at the first descriptor that has none, so the thickness and
  // the interface line stay out.
  output.write(layer.format({problem.modulus[4], problem.poissonRatio[4]}));
}

// The line that says how the integration over m went: the initial step of
// the fixed stepping, or the tolerance of the adaptive integration.
void writeIntegration(ReportOutput& output, const ProblemRows& rows,
                      const IntegrationChoice& integration) {
  static const Layout step("/ ' ' 'INTEGRATION STEP : ' F5.3");
  static const Layout adaptive("/ ' ' 'ADAPTIVE INTEGRATION, TOLERANCE : ' A");
  // Accurate mode has no fixed step, so the rows are not consulted and the tolerance is printed
  // instead.
  if (integration.mode == IntegrationMode::accurate) {
    output.write(adaptive.format({exponentText(integration.tolerance)}));
    return;
  }
  // Every row carries the same step; the first row's stands for all, even
  // when there are no positions.
  output.write(step.format({rows[0].integrationStep}));
}

// A length of a loaded area or a position as the report prints it: as the
// analysis has it, divided by the thickness of layer 1 and multiplied back
// ((value / L) x L), which may differ from the value given in its last bit
// and so, at a tie, in its last printed digit. The CSV and JSON files give
// the value as read.
double analysedLength(const Problem& problem, double length) {
  // thickness[0] must not be 0, or the result is not a number. The expression must not be
  // simplified to length: with length 1 and L 49 it gives 0.9999999999999999 in double arithmetic,
  // and that is the value to be printed.
  const double L = problem.thickness[0];
  return (length / L) * L;
}

void writeLoads(ReportOutput& output, const Problem& problem) {
  static const Layout heading("/ / 28X 'LOAD INFORMATION  ' / 28X 16('*')");
  static const Layout tableHeading(
      "/ 6X 'LOAD' 4X 'RADIUS' 6X 'LOAD' 7X 'CO-ORDINATES, IN' / "
      "7X 'NO.' 6X 'IN' 9X 'LB' 11X 'X' 9X 'Y' / "
      "6X 4('*') 4X 6('*') 4X 8('*') 4X 9('*') 1X 9('*') /");
  // Field widths and gaps add up to the same columns as the rows of asterisks in tableHeading: the
  // radius ends at column 20, the load at 32, Y at 55.
  static const Layout area("7X I2 5X F6.2 4X F8.0 4X F9.2 1X F9.2");
  static const Layout closingRule("/ / / / 1X 72('*')");
  output.write(heading.format());
  output.write(tableHeading.format());
  // The bound keeps a count above maxLoadedAreas from reading past the arrays; a count of zero
  // prints the headings alone. Only the lengths go through analysedLength, the load is a force and
  // is printed directly.
  for (int i = 0; i < std::min(problem.loadedAreaCount, maxLoadedAreas); ++i) {
    output.write(area.format({i + 1, analysedLength(problem, problem.radius[i]), problem.load[i],
                              analysedLength(problem, problem.x[i]),
                              analysedLength(problem, problem.y[i])}));
  }
  output.write(closingRule.format());
}

// Position i and rows[i] belong together; the printed number is i + 1.
void writePosition(ReportOutput& output, const Problem& problem, const ProblemRows& rows, int i) {
  // I1 is enough for the layer number here, since the structure has five layers.
  static const Layout heading(
      "1X 72('*') / / "
      "30X 'POSITION:' I3 / "
      "17X 'CO-ORDINATES, IN' / "
      "6X 'LAYER     X         Y         Z' / "
      "6X '***** ********* ********* *********' / "
      "8X I1 3X F9.2 1X F9.2 1X F9.2 / /");
  // Field and gap make 14 columns in each row of numbers (8 + 6, 10 + 4, 9 + 5), which keeps the
  // three components under X, Y and Z. A changed field width needs the opposite change in its gap.
  static const Layout responses(
      "27X 'X' 13X 'Y' 13X 'Z' / "
      "23X 10('*') 4X 10('*') 4X 10('*') / "
      "1X 'NORMAL STRESS, PSI     ' F8.1 6X F8.1 6X F8.1 / "
      "1X 'SHEAR STRESS, PSI      ' F8.1 6X F8.1 6X F8.1 / "
      "1X 'NORMAL STRAIN, IN/IN  ' E10.4 4X E10.4 4X E10.4 / "
      "1X 'DISPLACEMENT, MILS     ' F9.3 5X F9.3 5X F9.3 / / "
      "1X 72('*')");
  const ResponseRow& row = rows[i];
  // Converted into a local copy, because the rows stay in inches: 0.0123 in is printed as 12.300
  // mils.
  std::array<double, 3> moved{};
  for (int c = 0; c < 3; ++c) {
    moved[c] = row.displacement[c] * milsPerInch;
  }
  output.write(heading.format({i + 1, problem.positionLayer[i],
                               analysedLength(problem, problem.positionX[i]),
                               analysedLength(problem, problem.positionY[i]),
                               analysedLength(problem, problem.positionZ[i])}));
  const auto& stress = row.normalStress;
  const auto& shear = row.shearStress;
  const auto& strain = row.normalStrain;
  output.write(responses.format({stress[0], stress[1], stress[2], shear[0], shear[1], shear[2],
                                 strain[0], strain[1], strain[2], moved[0], moved[1], moved[2]}));
}

// The layouts of a general problem's section in one system of units.
struct UnitLayouts {
  // layoutsFor fills these members by position, and all have the same type: a changed order here
  // would compile and print with the wrong layouts unless both lists there change too.
  Layout structureHeading;
  // The second line takes the interface as text from conditionText, not as a number.
  Layout layer;
  // For the bottom layer, which has no interface beneath it and is printed without a thickness.
  Layout lastLayer;
  Layout loadsHeading;
  Layout area;
  Layout positionHeading;
  Layout responses;
};

// Returns a reference to one of two static tables, so it stays valid after the call. The tables
// differ in unit names and decimals but not in field widths, which keeps the columns of both
// systems alike.
const UnitLayouts& layoutsFor(Units units) {
  static const UnitLayouts us{Layout("/ 46X 'INTERFACE' / "
                                     "7X 'MODULUS' 5X 'POISSON' 4X 'THICKNESS' 7X 'CONDITION' / "
                                     "9X 'PSI' 8X 'RATIO' 8X 'IN' 8X 'SPRING PSI/IN' / "
                                     "6X 9('*') 4X 7('*') 4X 9('*') 4X 15('*') /"),
                              Layout("6X F9.0 5X F4.2 7X F8.2 / 46X A"),
                              Layout("6X F9.0 5X F4.2"),
                              Layout("/ 6X 'LOAD' 4X 'RADIUS' 6X 'LOAD' 7X 'CO-ORDINATES, IN' / "
                                     "7X 'NO.' 6X 'IN' 9X 'LB' 11X 'X' 9X 'Y' / "
                                     "6X 4('*') 4X 6('*') 4X 8('*') 4X 9('*') 1X 9('*') /"),
                              Layout("7X I2 5X F6.2 4X F8.0 4X F9.2 1X F9.2"),
                              Layout("1X 72('*') / / "
                                     "30X 'POSITION:' I3 / "
                                     "17X 'CO-ORDINATES, IN' / "
                                     "6X 'LAYER     X         Y         Z' / "
                                     "6X '***** ********* ********* *********' / "
                                     "5X I4 3X F9.2 1X F9.2 1X F9.2 / /"),
                              Layout("27X 'X' 13X 'Y' 13X 'Z' / "
                                     "23X 10('*') 4X 10('*') 4X 10('*') / "
                                     "1X 'NORMAL STRESS, PSI     ' F8.1 6X F8.1 6X F8.1 / "
                                     "1X 'SHEAR STRESS, PSI      ' F8.1 6X F8.1 6X F8.1 / "
                                     "1X 'NORMAL STRAIN, IN/IN  ' E10.4 4X E10.4 4X E10.4 / "
                                     "1X 'DISPLACEMENT, MILS     ' F9.3 5X F9.3 5X F9.3 / / "
                                     "1X 72('*')")};
  // The decimals follow the size of the unit: a stress in MPa is a far smaller number than in psi
  // and gets four instead of one, while a coordinate in mm is larger than in inches and gets one
  // instead of two.
  static const UnitLayouts si{Layout("/ 46X 'INTERFACE' / "
                                     "7X 'MODULUS' 5X 'POISSON' 4X 'THICKNESS' 7X 'CONDITION' / "
                                     "9X 'MPA' 8X 'RATIO' 8X 'MM' 8X 'SPRING MPA/MM' / "
                                     "6X 9('*') 4X 7('*') 4X 9('*') 4X 15('*') /"),
                              Layout("6X F9.1 5X F4.2 7X F8.2 / 46X A"),
                              Layout("6X F9.1 5X F4.2"),
                              Layout("/ 6X 'LOAD' 4X 'RADIUS' 6X 'LOAD' 7X 'CO-ORDINATES, MM' / "
                                     "7X 'NO.' 6X 'MM' 9X 'KN' 11X 'X' 9X 'Y' / "
                                     "6X 4('*') 4X 6('*') 4X 8('*') 4X 9('*') 1X 9('*') /"),
                              Layout("7X I2 5X F6.1 4X F8.2 4X F9.1 1X F9.1"),
                              Layout("1X 72('*') / / "
                                     "30X 'POSITION:' I3 / "
                                     "17X 'CO-ORDINATES, MM' / "
                                     "6X 'LAYER     X         Y         Z' / "
                                     "6X '***** ********* ********* *********' / "
                                     "5X I4 3X F9.1 1X F9.1 1X F9.1 / /"),
                              Layout("27X 'X' 13X 'Y' 13X 'Z' / "
                                     "23X 10('*') 4X 10('*') 4X 10('*') / "
                                     "1X 'NORMAL STRESS, MPA     ' F8.4 6X F8.4 6X F8.4 / "
                                     "1X 'SHEAR STRESS, MPA      ' F8.4 6X F8.4 6X F8.4 / "
                                     "1X 'NORMAL STRAIN, MM/MM  ' E10.4 4X E10.4 4X E10.4 / "
                                     "1X 'DISPLACEMENT, UM       ' F9.2 5X F9.2 5X F9.2 / / "
                                     "1X 72('*')")};
  // Any value other than si selects the US layouts.
  return units == Units::si ? si : us;
}

// How an interface is named in the structure's table.
std::string conditionText(const InterfaceModel& interface, Units units) {
  // std::to_string gives six decimals; trailing zeros go first, then a point left bare. 0.500000
  // becomes "0.5" and 100.000000 becomes "100", as the point stops the stripping before the zeros
  // of the whole part. A value that rounds to zero at six decimals prints as "0".
  const auto number = [](double value) {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
  };
  switch (interface.kind) {
    case ContactKind::bonded:
      return "BONDED";
    case ContactKind::partialSlip:
      // The slip value is printed as stored, without conversion; of the four kinds only the
      // spring's stiffness depends on the units.
      return "PARTIAL SLIP " + number(interface.value);
    case ContactKind::fullSlip:
      return "FULL SLIP";
    case ContactKind::spring:
      return "SPRING " + number(fromUsUnits(interface.value, Quantity::springStiffness, units));
  }
  // Reached only by a kind outside the four cases, which leaves the condition blank.
  return "";
}

}  // namespace

// Problem and rows come in US units, whatever units asks for; each value is converted on its way
// into the layout. Lengths are converted directly, without the round trip of analysedLength.
// interfaces must hold an entry for every layer but the last.
void writeGeneralProblemReport(ReportOutput& output, const GeneralProblem& problem, Units units,
                               const ProblemRows& rows, int problemNumber,
                               const LocalTime& executed, const IntegrationChoice& integration,
                               bool analysedAsGeneral) {
  static const Layout pageBreakLine("A");
  static const Layout title("/ / / 1X A79");
  static const Layout structureHeading("/ 25X 'STRUCTURE INFORMATION' / 25X 21('*')");
  static const Layout loadsHeading("/ / 28X 'LOAD INFORMATION  ' / 28X 16('*')");
  static const Layout closingRule("/ / / / 1X 72('*')");
  static const Layout note("/ 1X A");
  const UnitLayouts& layouts = layoutsFor(units);
  const auto in = [units](double value, Quantity quantity) {
    return fromUsUnits(value, quantity, units);
  };
  // The layout takes text, so the single character is given a terminating zero to make it a
  // string.
  const char pageBreakText[] = {pageBreak, '\0'};
  output.writeToFileOnly(pageBreakLine.format({pageBreakText}));
  writeHeader(output, problemNumber, executed);
  // loading supplies the title, loads and positions; the structure is read from problem.layers and
  // problem.interfaces instead.
  const Problem& loading = problem.loading;
  output.write(title.format({loading.title}));

  output.write(structureHeading.format());
  output.write(layouts.structureHeading.format());
  const std::size_t layers = problem.layers.size();
  for (std::size_t k = 0; k < layers; ++k) {
    const LayerModel& layer = problem.layers[k];
    // The last layer must not reach the other branch, which reads interfaces[k]. Three layers use
    // interfaces 0 and 1; a single layer prints its one line and reads none.
    if (k + 1 == layers) {
      output.write(
          layouts.lastLayer.format({in(layer.modulus, Quantity::stress), layer.poissonRatio}));
    } else {
      const std::string condition = conditionText(problem.interfaces[k], units);
      output.write(layouts.layer.format({in(layer.modulus, Quantity::stress), layer.poissonRatio,
                                         in(layer.thickness, Quantity::length), condition}));
    }
  }
  writeIntegration(output, rows, integration);
  if (analysedAsGeneral) output.write(note.format({generalStructureNote}));

  output.write(loadsHeading.format());
  output.write(layouts.loadsHeading.format());
  for (int j = 0; j < std::min(loading.loadedAreaCount, maxLoadedAreas); ++j) {
    output.write(layouts.area.format(
        {j + 1, in(loading.radius[j], Quantity::length), in(loading.load[j], Quantity::force),
         in(loading.x[j], Quantity::length), in(loading.y[j], Quantity::length)}));
  }
  output.write(closingRule.format());

  // Needs a row for each position printed, in the order of the positions.
  for (int i = 0; i < std::min(loading.positionCount, maxPositions); ++i) {
    output.write(layouts.positionHeading.format(
        {i + 1, loading.positionLayer[i], in(loading.positionX[i], Quantity::length),
         in(loading.positionY[i], Quantity::length), in(loading.positionZ[i], Quantity::length)}));
    const ResponseRow& row = rows[i];
    const auto stress = [&](double value) { return in(value, Quantity::stress); };
    // Two steps, because the US unit of Quantity::displacement is the mil, not the inch: 0.01 in
    // becomes 10 mils, which in SI is printed as 254.00 micrometres.
    const auto moved = [&](double inches) {
      return in(inches * milsPerInch, Quantity::displacement);
    };
    // Strains go in unconverted: a ratio of lengths is the same number in either system.
    output.write(layouts.responses.format(
        {stress(row.normalStress[0]), stress(row.normalStress[1]), stress(row.normalStress[2]),
         stress(row.shearStress[0]), stress(row.shearStress[1]), stress(row.shearStress[2]),
         row.normalStrain[0], row.normalStrain[1], row.normalStrain[2], moved(row.displacement[0]),
         moved(row.displacement[1]), moved(row.displacement[2])}));
  }
}

// The loaded areas and positions must be given in the same length unit as the thickness of layer
// 1, by which writeLoads and writePosition divide them.
void writeProblemReport(ReportOutput& output, const Problem& problem, const ProblemRows& rows,
                        int problemNumber, const LocalTime& executed,
                        const IntegrationChoice& integration) {
  static const Layout pageBreakLine("A");
  static const Layout title("/ / / 1X A79");
  const char pageBreakText[] = {pageBreak, '\0'};
  output.writeToFileOnly(pageBreakLine.format({pageBreakText}));
  writeHeader(output, problemNumber, executed);
  output.write(title.format({problem.title}));
  writeStructure(output, problem);
  writeIntegration(output, rows, integration);
  writeLoads(output, problem);
  // As with the loads, a count above maxPositions is cut to what the arrays hold.
  for (int i = 0; i < std::min(problem.positionCount, maxPositions); ++i) {
    writePosition(output, problem, rows, i);
  }
}

// No page break or header is written, so the line follows directly on what the report holds so
// far. The number is plain text here, without numberField's padding, because it stands inside a
// sentence.
void writeUnanalysableProblem(ReportOutput& output, int problemNumber, std::string_view reason) {
  static const Layout line("1X 'PROBLEM ' A ' CANNOT BE ANALYSED: ' A");
  output.write(line.format({std::to_string(problemNumber), reason}));
}

// Lines keep the order of the span and go to the file and the screen alike.
void writeReportWarnings(ReportOutput& output, std::span<const AnalysisWarning> warnings) {
  static const Layout line("1X '*** WARNING: ' A");
  for (const AnalysisWarning& warning : warnings) {
    output.write(line.format({describe(warning)}));
  }
}

}  // namespace korvan
