/*
 * Asks for the parts of a problem one screen at a time and stores the answers in the working
 * problem. Layers, areas and positions are numbered from 1 by the caller and from 0 in the arrays,
 * and the caller must keep them within the capacities. Measured values are kept as their data-file
 * field writes them, so later checks see what will be saved. Most screens stand alone, but askSlip
 * depends on the answers for the interfaces above and must be called in layer order. askLoadSource
 * only returns a choice and leaves the problem alone.
 */
#include "prep/entry_screens.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "prep/save_checks.hpp"
#include "prep/written_value.hpp"

namespace korvan::prep {

using notation::Layout;

namespace {

// The entry of one loaded area or position clears only part of the screen.
constexpr int entryClearLines = 10;

// The layer screens: the layer's heading line, then one prompt; on an
// answer that is not a number the whole screen is shown again.
float askLayerValue(Dialogue& dialogue, const Layout& heading, int layer, std::string_view prompt,
                    const std::string& awaited) {
  // Clearing inside the loop brings back the heading with the prompt, so a repeated question still
  // shows which layer it is about.
  for (;;) {
    dialogue.emptyLines(screenClearLines);
    dialogue.write(heading, {layer});
    dialogue.prompt(prompt);
    if (std::optional<float> value = dialogue.readReal(awaited)) return *value;
  }
}

std::string ofLayer(const char* what, int layer) {
  return std::string(what) + " of layer " + std::to_string(layer);
}

std::int32_t askCount(Dialogue& dialogue, std::string_view prompt, std::string_view awaited,
                      std::int32_t capacity, std::string_view refusal) {
  // Cleared once, outside the loop, so that a refusal stays in view above the repeated question.
  dialogue.emptyLines(screenClearLines);
  for (;;) {
    const std::int32_t count = dialogue.askInteger(prompt, awaited);
    // Zero is a valid count, and the capacity itself is still accepted. The refusal texts spell
    // out the capacities, so they must change along with the constants.
    if (count >= 0 && count <= capacity) return count;
    dialogue.message(refusal);
  }
}

}  // namespace

void askTitle(Dialogue& dialogue, WorkingProblem& problem, int problemNumber) {
  static const Layout screen("1X 'INPUT TITLE FOR PROBLEM NO. ' I2 / 1X '==> ' \\");
  dialogue.emptyLines(screenClearLines);
  dialogue.write(screen, {problemNumber});
  // The line is taken as typed, an empty one included, and is not asked for again.
  assignFixedText(problem.title,
                  dialogue.readLine("the title of problem " + std::to_string(problemNumber)));
}

void askModulus(Dialogue& dialogue, WorkingProblem& problem, int layer) {
  static const Layout heading("1X 'ENTER FOR LAYER NO.: ' I2 /");
  // Any finite number is accepted here; askLayerValue repeats the question only for answers that
  // do not read.
  problem.modulus[layer - 1] = heldAsWritten(
      askLayerValue(dialogue, heading, layer,
                    " ....MODULUS OF ELASTICITY (PSI): ", ofLayer("the modulus", layer)),
      modulusField);
}

void askThickness(Dialogue& dialogue, WorkingProblem& problem, int layer) {
  static const Layout heading("1X ' ENTER  FOR LAYER NO.: ' I2 /");
  problem.thickness[layer - 1] = heldAsWritten(
      askLayerValue(dialogue, heading, layer,
                    " ..........LAYER THICKNESS (IN.): ", ofLayer("the thickness", layer)),
      thicknessField);
}

void askPoissonRatio(Dialogue& dialogue, WorkingProblem& problem, int layer) {
  static const Layout heading("1X 'ENTER  FOR LAYER NO.: ' I2 /");
  // With two decimals in its field, a typed 0.354 is held as 0.35.
  problem.poissonRatio[layer - 1] = heldAsWritten(
      askLayerValue(dialogue, heading, layer,
                    " ................POISSON'S RATIO: ", ofLayer("the Poisson's ratio", layer)),
      poissonRatioField);
}

// Settles the slip value of one interface, by rule or by question. Layers must come in rising
// order: a zero at interface 1 or 2 sets all three values to 0, 0, 1, and the calls for the
// interfaces below then return without asking. For example, 500 at interface 1 followed by 0 at
// interface 2 also turns the 500 into 0, and interface 3 is not asked.
void askSlip(Dialogue& dialogue, WorkingProblem& problem, int layer) {
  static const Layout screen(
      "1X 'SLIP CONDITIONS:  1= COMPLETE ADHESION' / "
      "1X '                  2-1000= PARTIAL SLIP' / "
      "1X '                  0= FULL SLIP [FULL SLIP AT' / "
      "1X '                     INTERFACES 1 AND 2, FULL' / "
      "1X '                     ADHESION AT INTERFACE 3' / / "
      "1X '  ENTER LAYER INTERFACE CONDITION ==> ' \\");
  std::array<float, layerCount>& slip = problem.slip;
  const int index = layer - 1;
  if (layer > interfaceCount) {
    slip[index] = 1.0f;  // interface 4 is always bonded
    return;
  }
  // Layer 1 is exempt, so a new run of the questions can undo an earlier full slip.
  if (layer > 1 && slip[0] == 0.0f) return;  // full slip already chosen
  // Gives the interface the value for complete adhesion until a valid answer replaces it.
  slip[index] = 1.0f;
  dialogue.emptyLines(screenClearLines);
  for (;;) {
    dialogue.write(screen);
    const std::optional<float> typed =
        dialogue.readReal("the slip value of interface " + std::to_string(layer));
    if (!typed) continue;
    // The rules apply to the whole number the file will hold, so that what
    // the review screen shows is what korvan reads.
    const std::optional<double> written = writtenValue(*typed, slipField.width, slipField.decimals);
    // The limits see the rounded number: 1000.4 is written as 1000 and passes, 1000.6 becomes 1001
    // and is asked again. Likewise 0.4 is written as 0 and means full slip.
    if (!written || *written < 0.0 || *written > 1000.0) continue;
    // A small negative answer can be written as minus zero, which passes the test above; it is
    // stored as plain zero.
    const float value = *written == 0.0 ? 0.0f : static_cast<float>(*written);
    // Tested before anything is stored, so the zero case below can only come from interface 1 or
    // 2.
    if (layer == 3 && value == 0.0f) {
      dialogue.message(" FULL SLIP IS NOT ALLOWED AT THIS INTERFACE!");
      continue;
    }
    slip[index] = value;
    if (value == 0.0f) {
      slip[0] = 0.0f;
      slip[1] = 0.0f;
      slip[2] = 1.0f;
    }
    return;
  }
}

LoadSource askLoadSource(Dialogue& dialogue, const std::filesystem::path& aircraftFile,
                         bool clearScreen) {
  static const Layout screen(
      "/ 1X 'DO YOU WANT TO:' / 5X '1) ENTER LOAD INFORMATION ' / 5X 'OR,' / "
      "5X '2) USE INFORMATION STORED IN ACDATA' / 12X 'ENTER 1 OR 2 ==> ' \\");
  // The caller passes false after a refused aircraft, to keep that message on the screen.
  if (clearScreen) dialogue.emptyLines(screenClearLines);
  std::optional<std::int32_t> answer;
  while (!answer) {
    dialogue.write(screen);
    answer = dialogue.readInteger("the choice of load source");
  }
  // Any whole number other than 2 means typing the loads, so 1 and 7 have the same effect; only an
  // answer that does not read is asked again.
  if (*answer != 2) return LoadSource::typed;
  std::error_code notFound;
  // symlink_status looks at the link itself, so a link whose target is gone counts as present here
  // and is turned down later by loadFromAircraftFile.
  if (!std::filesystem::exists(std::filesystem::symlink_status(aircraftFile, notFound))) {
    dialogue.message(" ACDATA COULD NOT BE FOUND!!!  MUST ENTER INFO!");
    dialogue.fileError("open the aircraft data file", aircraftFile,
                       std::make_error_code(std::errc::no_such_file_or_directory));
    return LoadSource::typed;
  }
  return LoadSource::aircraftFile;
}

void askLoadedAreaCount(Dialogue& dialogue, WorkingProblem& problem) {
  problem.loadedAreaCount =
      askCount(dialogue, " ENTER NUMBER OF LOADED AREAS ==> ", "the number of loaded areas",
               maxLoadedAreas, " THE NUMBER OF LOADED AREAS MUST BE FROM 0 TO 20!");
}

void askLoadedArea(Dialogue& dialogue, WorkingProblem& problem, int area) {
  static const Layout heading("1X '** LOAD INFO. **' / / 1X 'LOAD NUMBER: ' I2");
  const int index = area - 1;
  const std::string ofArea = " of loaded area " + std::to_string(area);
  dialogue.emptyLines(entryClearLines);
  dialogue.write(heading, {area});
  // Each answer is asked until it reads and is stored at once, so the four values are filled in
  // the order of the prompts. Their size and sign are not checked here.
  problem.load[index] = heldAsWritten(
      dialogue.askReal(" ENTER VERTICAL LOAD (LB) ==> ", "the load" + ofArea), loadField);
  problem.radius[index] = heldAsWritten(
      dialogue.askReal(" ENTER RADIUS OF LOADED AREA (IN) ==> ", "the radius" + ofArea),
      radiusField);
  problem.x[index] = heldAsWritten(
      dialogue.askReal(" X-COORDINATE (IN)   ==> ", "the x-coordinate" + ofArea), coordinateField);
  problem.y[index] = heldAsWritten(
      dialogue.askReal(" Y-COORDINATE (IN)   ==> ", "the y-coordinate" + ofArea), coordinateField);
}

void askPositionCount(Dialogue& dialogue, WorkingProblem& problem) {
  problem.positionCount = askCount(dialogue, " ENTER NUMBER OF EVALUATION POSITIONS ==> ",
                                   "the number of evaluation positions", maxPositions,
                                   " THE NUMBER OF EVALUATION POSITIONS MUST BE FROM 0 TO 50!");
}

void askPosition(Dialogue& dialogue, WorkingProblem& problem, int position) {
  static const Layout heading("1X '** EVALUATION POSITIONS **' / / 1X 'POSITION NUMBER: ' I2");
  const int index = position - 1;
  const std::string ofPosition = " of position " + std::to_string(position);
  dialogue.emptyLines(entryClearLines);
  dialogue.write(heading, {position});
  // One turn of this loop is a complete entry; a refusal at its end starts again from the layer
  // number.
  for (;;) {
    std::int32_t layer = 0;
    for (;;) {
      layer = dialogue.askInteger(" LAYER NUMBER        ==> ", "the layer" + ofPosition);
      // The layer is settled before it is stored, so positionLayer receives only 1 to 5.
      if (layer >= 1 && layer <= layerCount) break;
      dialogue.message(" LAYER NUMBER MUST BE FROM 1 TO 5!");
    }
    problem.positionLayer[index] = layer;
    problem.positionX[index] = heldAsWritten(
        dialogue.askReal(" X-COORDINATE (IN)   ==> ", "the x-coordinate" + ofPosition),
        coordinateField);
    // Y and Z are asked as a pair: either failing to read asks both again.
    for (;;) {
      dialogue.prompt(" Y-COORDINATE (IN)   ==> ");
      const std::optional<float> y = dialogue.readReal("the y-coordinate" + ofPosition);
      // Returns to the Y prompt, as a bad Z does. Neither coordinate is stored until both have
      // read, so a good Y followed by a bad Z is dropped.
      if (!y) continue;
      dialogue.prompt(" Z-COORDINATE (IN)   ==> ");
      const std::optional<float> z = dialogue.readReal("the z-coordinate" + ofPosition);
      if (!z) continue;
      problem.positionY[index] = heldAsWritten(*y, coordinateField);
      problem.positionZ[index] = heldAsWritten(*z, coordinateField);
      break;
    }
    // The check reads the position out of the problem, so all four values must be stored before
    // it. A refused position stays there until the next turn overwrites it.
    const std::optional<std::string> refusal = positionRefusal(problem, index);
    if (!refusal) return;
    dialogue.message(*refusal);
  }
}

}  // namespace korvan::prep
