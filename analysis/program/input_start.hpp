#pragma once
// What kind of input korvan has been given, told by its content: a problem
// document begins with "{" after optional white space, a problem data file
// with anything else. A byte-order mark at the start (as some editors write
// it) is passed over in both. The white space read to tell them apart is
// handed on with the rest of a data file, so that its line numbers stay
// true.

#include <array>
#include <istream>
#include <optional>
#include <streambuf>
#include <string>

namespace korvan {

// The input with the characters read from it already given back first.
class PrefixedBuffer final : public std::streambuf {
 public:
  PrefixedBuffer(std::string prefix, std::streambuf& rest)
      : prefix_(std::move(prefix)), rest_(rest) {}

 protected:
  int_type underflow() override;

 private:
  std::string prefix_;
  bool prefixGiven_ = false;
  std::streambuf& rest_;
  std::array<char, 4096> block_{};
};

struct InputStart {
  // Read from the input before its first other character, after the
  // byte-order mark if there is one: white space, or the start of a mark
  // that the input does not complete.
  std::string whiteSpace;
  bool document = false;  // that character is "{"
};

// Reads the input's byte-order mark and leading white space and looks at the
// character after them.
InputStart readInputStart(std::istream& in);

// The largest problem document read, in bytes: a larger one is refused
// rather than held in memory.
inline constexpr std::size_t largestProblemDocument = std::size_t{256} << 20;

// The whole document: the white space read, then the rest of the input;
// nullopt when it is larger than largestProblemDocument.
std::optional<std::string> readProblemDocumentText(const InputStart& start, std::istream& in);

}  // namespace korvan
