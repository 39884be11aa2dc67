#pragma once
// Fixed layouts of lines, written as lists of edit descriptors:
//   nX        n blanks
//   'text'    the text itself ('' inside stands for one apostrophe)
//   /         ends the current record and starts the next
//   n(...)    the group repeated n times; n('text') repeats a text
//   \         at the very end: the last record stays open (a prompt)
//   Iw        integer, right-aligned in w columns
//   Fw.d      fixed point, d decimals, no zero before the point
//   Ew.d      exponent form: [-].dddd E+dd (or [+-]ddd beyond 99)
//   A, Aw     text whole, or in w columns
// Descriptors are separated by blanks or commas. A value too wide for its
// field is written as w asterisks.
//
// Descriptor letters are capitals; a count may stand before a data
// descriptor (3I2 is I2 I2 I2).
//
// A Layout is parsed and checked once, when it is constructed; formatting
// then takes typed values. Every / ends a record and the end of the layout
// ends the last one, so "/ / / 1X A79" gives three empty records and the
// title. When the values run out, formatting stops at the first data
// descriptor that has no value left, and the blanks of an nX directly
// before that point are not written; a \ after that point is not reached,
// so the record is then ended. Trailing blanks are never trimmed.
//
// F and E fields are rounded once, on the exact binary value, ties away
// from zero; a value whose printed digits are all zero has no minus sign.
// NaN and infinities are written as asterisks.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace korvan::notation {

// One value for a data descriptor: an integer for I, a real for F and E,
// a text for A. A text is held by reference: the string it comes from must
// outlive the Value (a temporary lives to the end of the format call).
class Value {
 public:
  Value(int value) : value_(static_cast<std::int64_t>(value)) {}
  Value(long value) : value_(static_cast<std::int64_t>(value)) {}
  Value(long long value) : value_(static_cast<std::int64_t>(value)) {}
  Value(unsigned value) : value_(static_cast<std::int64_t>(value)) {}
  Value(unsigned long value) : value_(static_cast<std::int64_t>(value)) {}
  Value(unsigned long long value) : value_(static_cast<std::int64_t>(value)) {}
  Value(double value) : value_(value) {}
  Value(float value) : value_(static_cast<double>(value)) {}
  Value(std::string_view text) : value_(text) {}
  Value(const char* text) : value_(std::string_view(text)) {}
  Value(const std::string& text) : value_(std::string_view(text)) {}

  const std::variant<std::int64_t, double, std::string_view>& get() const { return value_; }

 private:
  std::variant<std::int64_t, double, std::string_view> value_;
};

// The records that one write statement produces, without line ends.
// keepsOpen: the statement ended with \, so the last record stays open.
struct Records {
  std::vector<std::string> lines;
  bool keepsOpen = false;
};

class Layout {
 public:
  // Parses the notation; throws std::invalid_argument naming the fault.
  explicit Layout(std::string_view notation);

  // Formats the values by the layout. Throws std::logic_error when a value
  // does not suit its descriptor or more values are given than it takes.
  Records format(std::initializer_list<Value> values = {}) const;

  // The same, for a list of values built at run time.
  Records format(const std::vector<Value>& values) const;

  const std::string& notation() const { return notation_; }

  struct Item;  // one descriptor after parsing, groups expanded

 private:
  std::string notation_;
  std::vector<Item> items_;
  bool keepsOpen_ = false;
  Records formatRange(const Value* first, const Value* last) const;
};

struct Layout::Item {
  enum class Kind { blanks, text, recordEnd, integer, fixed, exponent, characters };
  Kind kind;
  int width = 0;     // nX: the count; I, F, E, Aw: the field width; A: 0
  int decimals = 0;  // F and E
  std::string text;  // 'text'
};

// Single fields, as the descriptors write them.
std::string formatInteger(std::int64_t value, int width);           // Iw
std::string formatFixed(double value, int width, int decimals);     // Fw.d
std::string formatExponent(double value, int width, int decimals);  // Ew.d
std::string formatText(std::string_view text, int width);           // Aw

// Free-form output, one record each: a text item is one blank and the
// text; an integer is one blank and the integer right-aligned in 11
// columns.
Records freeFormText(std::string_view text);
Records freeFormInteger(std::int64_t value);

// Reads an Iw field: the first w columns of a typed line, blanks counting
// as nothing. Nothing when the field holds no digit or anything but
// [+-]digits within 32 bits.
std::optional<std::int32_t> readIntegerField(std::string_view line, int width);

// Writes the records to a file: every record keeps its first character and
// ends with "\n" (files do not interpret carriage control).
void writeRecords(std::ostream& file, const Records& records);

}  // namespace korvan::notation
