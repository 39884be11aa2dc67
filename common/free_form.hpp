#pragma once
// Free-form input: values separated by runs of blanks, tabs and commas; a
// statement that asks for more values than its line holds goes on to the
// following lines (blank lines are passed over while values are owed); what
// follows the last value asked for on a line is discarded. Reals may be
// written in any ordinary notation (12, 12., .5, -2.5E-3, 1e5, +3, 1.0D5);
// integers are [+-]digits within 32 bits; texts stand in apostrophes, a
// doubled apostrophe standing for one. Independent of the locale.

#include <cstdint>
#include <initializer_list>
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace korvan::freeform {

// Where lines come from: a file, or the keyboard through the console.
class LineSource {
 public:
  virtual ~LineSource() = default;
  // The next line without its line end ("\n" or "\r\n"); nullopt at the end.
  virtual std::optional<std::string> nextLine() = 0;
};

// No line of a data file or of the keyboard is anywhere near this long; a
// longer one (a stream without line ends, such as a device of zeros) is
// refused instead of being held in memory whole.
inline constexpr std::size_t longestLine = 1'000'000;

// Thrown when a line runs beyond longestLine characters. lineNumber is the
// line's number in its source when the reader that met it knows it, else 0.
class LineTooLong : public std::length_error {
 public:
  explicit LineTooLong(long lineNumber = 0)
      : std::length_error("a line is longer than " + std::to_string(longestLine) + " characters"),
        lineNumber_(lineNumber) {}
  long lineNumber() const { return lineNumber_; }

 private:
  long lineNumber_;
};

// One line of a stream without its line end ("\n" or "\r\n"); nullopt when
// the stream has no more lines. Throws LineTooLong.
std::optional<std::string> readLineFrom(std::istream& in);

class StreamLineSource final : public LineSource {
 public:
  explicit StreamLineSource(std::istream& in) : in_(in) {}
  std::optional<std::string> nextLine() override;

 private:
  std::istream& in_;
};

// A single token, parsed alone.
std::optional<double> parseReal(std::string_view token);
std::optional<float> parseSingle(std::string_view token);  // rounded once, to single precision
std::optional<std::int32_t> parseInteger(std::string_view token);

// One value to read, with the words that name it in a failure message
// ("modulus of layer 2").
class Target {
 public:
  Target(double& value, std::string what) : target_(&value), what_(std::move(what)) {}
  Target(float& value, std::string what) : target_(&value), what_(std::move(what)) {}
  Target(std::int32_t& value, std::string what) : target_(&value), what_(std::move(what)) {}
  Target(std::string& text, std::string what) : target_(&text), what_(std::move(what)) {}

  const std::variant<double*, float*, std::int32_t*, std::string*>& get() const { return target_; }
  const std::string& what() const { return what_; }

 private:
  std::variant<double*, float*, std::int32_t*, std::string*> target_;
  std::string what_;
};

struct ReadFailure {
  // outOfRange: the text reads as a number, but not one the item may be.
  enum class Kind { endOfInput, badValue, outOfRange };
  Kind kind;
  long lineNumber;        // line of the failed value; for endOfInput the last line read
  std::string item;       // the Target's words
  std::string found;      // the text found (empty at the end of input)
  std::string allowed{};  // for outOfRange, what the item may be ("0 or more")
};

// Reads statements from a source. A statement begins on the next line; a
// text target takes the text between the apostrophes; a float target is
// rounded once, from the decimal text, to single precision.
class Reader {
 public:
  explicit Reader(LineSource& source) : source_(source) {}

  // One whole line as text (a title, a heading line to skip). A line too
  // long to hold throws LineTooLong with its line number.
  std::optional<std::string> readLine();

  // One statement: begins on the next line and stores the values in order.
  // On a failure the targets before the failed one keep what was stored.
  // A statement without targets passes over one line.
  std::optional<ReadFailure> read(std::initializer_list<Target> targets);

  // The same, for a list of targets built at run time (pairs of a count
  // given in the file).
  std::optional<ReadFailure> read(const std::vector<Target>& targets);

  // Number of lines taken from the source so far.
  long lineNumber() const { return lineNumber_; }

 private:
  LineSource& source_;
  long lineNumber_ = 0;
  std::optional<ReadFailure> readRange(const Target* first, const Target* last);
};

}  // namespace korvan::freeform
