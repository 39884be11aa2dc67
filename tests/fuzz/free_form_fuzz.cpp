// Fuzzes the free-form reader: the first bytes of the input choose the
// shape of the statements (how many values of which kinds), the rest is the
// text they are read from. Statements are read in turn until the text ends.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "common/free_form.hpp"
#include "tests/fuzz/fuzz_check.hpp"

namespace {

using korvan::freeform::ReadFailure;
using korvan::freeform::Target;
using korvan::fuzz::require;

constexpr std::size_t shapeBytes = 8;

struct Values {
  std::vector<double> reals;
  std::vector<float> singles;
  std::vector<std::int32_t> integers;
  std::vector<std::string> texts;
};

// One statement of up to four values; kind 0 of the first value is a whole
// line read as text.
bool readStatement(korvan::freeform::Reader& reader, std::uint8_t shape, long& linesBefore) {
  const int count = (shape >> 6) + 1;
  Values values;
  values.reals.resize(4);
  values.singles.resize(4);
  values.integers.resize(4);
  values.texts.resize(4);
  if ((shape & 3) == 0 && (shape & 0x20) != 0) {
    const bool read = reader.readLine().has_value();
    require(reader.lineNumber() == linesBefore + (read ? 1 : 0), "readLine counts one line");
    linesBefore = reader.lineNumber();
    return read;
  }
  std::vector<Target> targets;
  for (int i = 0; i < count; ++i) {
    switch ((shape >> (i % 3 * 2)) & 3) {
      case 0:
        targets.emplace_back(values.reals[i], "real");
        break;
      case 1:
        targets.emplace_back(values.singles[i], "single");
        break;
      case 2:
        targets.emplace_back(values.integers[i], "integer");
        break;
      default:
        targets.emplace_back(values.texts[i], "text");
        break;
    }
  }
  const std::optional<ReadFailure> failure = reader.read(targets);
  require(reader.lineNumber() >= linesBefore, "line numbers never go back");
  for (int i = 0; i < count; ++i) {
    require(std::isfinite(values.reals[i]), "a real read is finite");
    require(std::isfinite(values.singles[i]), "a single read is finite");
  }
  if (failure) {
    require(failure->lineNumber == reader.lineNumber(), "a failure names the last line read");
    if (failure->kind == ReadFailure::Kind::endOfInput) {
      require(failure->found.empty(), "nothing is found at the end of input");
      return false;
    }
    require(!failure->found.empty(), "a bad value names its text");
    require(reader.lineNumber() > linesBefore, "a bad value stands on a line read");
  } else {
    require(reader.lineNumber() > linesBefore, "a statement takes at least one line");
  }
  linesBefore = reader.lineNumber();
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::size_t shapeCount = size < shapeBytes ? size : shapeBytes;
  std::vector<std::uint8_t> shapes(data, data + shapeCount);
  if (shapes.empty()) {
    shapes.push_back(0);
  }
  std::istringstream text(
      std::string(reinterpret_cast<const char*>(data) + shapeCount, size - shapeCount));
  korvan::freeform::StreamLineSource lines(text);
  korvan::freeform::Reader reader(lines);
  long linesBefore = 0;
  // Every statement takes a line or ends the text, so this loop ends.
  for (std::size_t statement = 0;; ++statement) {
    if (!readStatement(reader, shapes[statement % shapes.size()], linesBefore)) {
      break;
    }
  }
  return 0;
}
