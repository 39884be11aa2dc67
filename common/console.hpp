#pragma once
// The screen, in records under carriage control: the first character of a
// new record is not shown (blank: nothing, "0": an empty line first, "1": a
// form feed first, "+": a carriage return first, anything else: as blank).
// A statement that ends with \ leaves its record open; the next write then
// continues it, showing its first character as data, unless a keyboard read
// came between. Standard output is flushed before every keyboard read.

#include <initializer_list>
#include <istream>
#include <optional>
#include <ostream>
#include <string>

#include "common/field_notation.hpp"
#include "common/free_form.hpp"

namespace korvan {

class Console final : public freeform::LineSource {
 public:
  Console(std::istream& in, std::ostream& out) : in_(in), out_(out) {}

  void write(const notation::Records& records);
  void write(const notation::Layout& layout, std::initializer_list<notation::Value> values = {}) {
    write(layout.format(values));
  }

  // Pushes what is shown so far out, so that a line on standard error
  // follows it.
  void flush() { out_.flush(); }

  // False once the screen could not be written (a pipe whose reader has
  // gone, a full disk): what is written after that is lost.
  bool screenWritable() const { return static_cast<bool>(out_); }

  // A keyboard read: flushes the screen, closes an open record without
  // printing anything, and returns the typed line (nullopt at end of input).
  std::optional<std::string> nextLine() override;

 private:
  std::istream& in_;
  std::ostream& out_;
  bool recordOpen_ = false;
};

}  // namespace korvan
