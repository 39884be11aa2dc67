// Parsing of layouts (lists of edit descriptors) and formatting of values
// by them.

#include "common/field_notation.hpp"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace korvan::notation {
namespace {

using Item = Layout::Item;
using Kind = Layout::Item::Kind;

// Bounds that keep a mistyped layout from expanding without end.
constexpr int maxNumber = 10000;
// maxNumber alone does not bound nested groups: 10000(10000(I1)) would ask for 100 million items.
// append refuses that against this limit.
constexpr std::size_t maxItems = 100000;

Item makeItem(Kind kind, int width = 0) {
  Item item{};
  item.kind = kind;
  item.width = width;
  return item;
}

// Recursive descent over the notation, with position_ moving only forward, so a parser serves for
// one parse. Groups and repeat counts are expanded while reading: 2(I3,1X) becomes I3, 1X, I3, 1X,
// and formatting needs just one flat pass.
class NotationParser {
 public:
  explicit NotationParser(std::string_view notation) : notation_(notation) {}

  // keepsOpen is set to true by a closing backslash and otherwise left as it was, so the caller
  // has to start it at false.
  std::vector<Item> parse(bool& keepsOpen) {
    std::vector<Item> items;
    parseList(items, 0, keepsOpen);
    return items;
  }

 private:
  std::string_view notation_;
  std::size_t position_ = 0;

  // The column counts from 1 and is where reading stopped, which may be just past the fault: "I0"
  // is reported at column 3.
  [[noreturn]] void fail(const std::string& fault) const {
    throw std::invalid_argument("layout \"" + std::string(notation_) + "\": " + fault +
                                " at column " + std::to_string(position_ + 1));
  }

  bool atEnd() const { return position_ >= notation_.size(); }
  char current() const { return notation_[position_]; }
  static bool isDigit(char c) { return c >= '0' && c <= '9'; }

  void skipSeparators() {
    while (!atEnd() && (current() == ' ' || current() == ',')) {
      ++position_;
    }
  }

  // nullopt means that no digit stood here, which callers must tell apart from a written 0.
  std::optional<int> number() {
    if (atEnd() || !isDigit(current())) {
      return std::nullopt;
    }
    int value = 0;
    while (!atEnd() && isDigit(current())) {
      value = value * 10 + (current() - '0');
      // Tested after every digit, so value is at most 10000 before the next multiplication and
      // cannot overflow an int.
      if (value > maxNumber) {
        fail("number too large");
      }
      ++position_;
    }
    return value;
  }

  int positiveNumber(const char* what) {
    const std::optional<int> value = number();
    if (!value) {
      fail(std::string("missing ") + what);
    }
    if (*value == 0) {
      fail(std::string(what) + " of 0");
    }
    return *value;
  }

  static void append(std::vector<Item>& items, const std::vector<Item>& more, int times,
                     const NotationParser& parser) {
    // Tested before anything is copied, so an oversized repeat fails without first using the
    // memory.
    if (items.size() + more.size() * static_cast<std::size_t>(times) > maxItems) {
      parser.fail("layout expands to too many descriptors");
    }
    for (int i = 0; i < times; ++i) {
      items.insert(items.end(), more.begin(), more.end());
    }
  }

  // A doubled apostrophe stands for one: 'it''s' yields it's. The character after an apostrophe is
  // therefore looked at before the text is taken as closed.
  std::string quotedText() {
    ++position_;  // the opening apostrophe
    std::string text;
    for (;;) {
      if (atEnd()) {
        fail("text without its closing apostrophe");
      }
      if (current() == '\'') {
        if (position_ + 1 < notation_.size() && notation_[position_ + 1] == '\'') {
          text += '\'';
          position_ += 2;
          continue;
        }
        ++position_;
        return text;
      }
      text += current();
      ++position_;
    }
  }

  // Expects position_ on a letter that isDataLetter accepts. F8.3 gives width 8 and 3 decimals.
  Item dataDescriptor() {
    const char letter = current();
    ++position_;
    Item item{};
    switch (letter) {
      case 'I':
        item.kind = Kind::integer;
        item.width = positiveNumber("field width");
        break;
      case 'F':
      case 'E':
        item.kind = letter == 'F' ? Kind::fixed : Kind::exponent;
        item.width = positiveNumber("field width");
        if (atEnd() || current() != '.') {
          fail("missing '.d' after the field width");
        }
        ++position_;
        // F may have 0 decimals, but E needs at least one digit, as formatExponent would fill the
        // field with asterisks without it.
        if (letter == 'F') {
          const std::optional<int> decimals = number();
          if (!decimals) {
            fail("missing number of decimals");
          }
          item.decimals = *decimals;
        } else {
          item.decimals = positiveNumber("number of digits");
        }
        break;
      default:  // 'A'
        item.kind = Kind::characters;
        item.width = number().value_or(0);
        // Width 0 means a plain A, which formatText shows at the text's own length. A written A0
        // gives the same number, so the character just read decides: a digit means a 0 was typed,
        // the letter itself means no width was.
        if (item.width == 0 && position_ > 0 && isDigit(notation_[position_ - 1])) {
          fail("field width of 0");
        }
        break;
    }
    return item;
  }

  static bool isDataLetter(char c) { return c == 'I' || c == 'F' || c == 'E' || c == 'A'; }

  // Parses items up to the end of a group (depth > 0) or of the notation.
  void parseList(std::vector<Item>& items, int depth, bool& keepsOpen) {
    for (;;) {
      skipSeparators();
      if (atEnd()) {
        if (depth > 0) {
          fail("missing ')'");
        }
        return;
      }
      const char c = current();
      if (c == ')') {
        if (depth == 0) {
          fail("')' without its '('");
        }
        ++position_;
        return;
      }
      if (c == '\\') {
        ++position_;
        skipSeparators();
        if (depth > 0 || !atEnd()) {
          fail("'\\' is allowed only as the last item");
        }
        keepsOpen = true;
        return;
      }
      if (c == '/') {
        ++position_;
        items.push_back(makeItem(Kind::recordEnd));
        continue;
      }
      if (c == '\'') {
        Item item = makeItem(Kind::text);
        item.text = quotedText();
        items.push_back(std::move(item));
        continue;
      }
      int repeat = 1;
      // The descriptor must follow its count directly: "2 I3" fails at the blank. A count before a
      // quoted text or a slash is refused as well.
      if (isDigit(c)) {
        repeat = positiveNumber("repeat count");
        if (atEnd()) {
          fail("a count without its descriptor");
        }
        // 3X becomes one item of width 3, not three items. An X without a count is an unexpected
        // character, so a single blank is written 1X.
        if (current() == 'X') {
          ++position_;
          items.push_back(makeItem(Kind::blanks, repeat));
          continue;
        }
      }
      if (!atEnd() && current() == '(') {
        ++position_;
        // The group is parsed once into its own list, up to and including its ')', and then copied
        // repeat times.
        std::vector<Item> group;
        parseList(group, depth + 1, keepsOpen);
        append(items, group, repeat, *this);
        continue;
      }
      if (!atEnd() && isDataLetter(current())) {
        append(items, {dataDescriptor()}, repeat, *this);
        continue;
      }
      fail(std::string("unexpected character '") + current() + "'");
    }
  }
};

const char* kindName(Kind kind) {
  switch (kind) {
    case Kind::integer:
      return "I";
    case Kind::fixed:
      return "F";
    case Kind::exponent:
      return "E";
    default:
      return "A";
  }
}

// index counts from 0, the message from 1. A faulty notation throws std::invalid_argument, which
// derives from std::logic_error, so a handler for the latter catches both.
[[noreturn]] void valueMismatch(const std::string& notation, Kind kind, std::size_t index) {
  throw std::logic_error("layout \"" + notation + "\": value " + std::to_string(index + 1) +
                         " does not suit its " + kindName(kind) + " descriptor");
}

bool isData(Kind kind) {
  return kind == Kind::integer || kind == Kind::fixed || kind == Kind::exponent ||
         kind == Kind::characters;
}

}  // namespace

// A faulty notation throws here, so no Layout exists with a half-read list of items.
Layout::Layout(std::string_view notation) : notation_(notation) {
  NotationParser parser(notation);
  items_ = parser.parse(keepsOpen_);
}

Records Layout::format(std::initializer_list<Value> values) const {
  return formatRange(values.begin(), values.end());
}

Records Layout::format(const std::vector<Value>& values) const {
  return formatRange(values.data(), values.data() + values.size());
}

// Walks items and values side by side. Too many values is an error; too few end the statement at
// the first data descriptor left without one. Texts before that point still appear: I3,' m',I3
// with the value 7 gives "  7 m".
Records Layout::formatRange(const Value* first, const Value* last) const {
  const std::size_t valueCount = static_cast<std::size_t>(last - first);
  std::size_t dataCount = 0;
  for (const Item& item : items_) {
    dataCount += isData(item.kind) ? 1 : 0;
  }
  if (valueCount > dataCount) {
    throw std::logic_error("layout \"" + notation_ + "\": " + std::to_string(valueCount) +
                           " values for " + std::to_string(dataCount) + " data descriptors");
  }

  Records records;
  std::string record;
  // Blanks of nX are held back until something follows them in the
  // statement, so that a statement whose values run out ends right after
  // its last field.
  std::size_t pendingBlanks = 0;
  auto flushBlanks = [&] {
    record.append(pendingBlanks, ' ');
    pendingBlanks = 0;
  };
  std::size_t next = 0;
  bool reachedEnd = true;
  for (const Item& item : items_) {
    if (isData(item.kind) && next == valueCount) {
      reachedEnd = false;
      // Without this the flush after the loop would write the held blanks: I3,2X,I3 with one value
      // has to end after the first field.
      pendingBlanks = 0;
      break;
    }
    switch (item.kind) {
      case Kind::blanks:
        pendingBlanks += static_cast<std::size_t>(item.width);
        // These continue statements belong to the loop: items that take no value skip the code
        // below, so next advances for data descriptors alone.
        continue;
      case Kind::text:
        flushBlanks();
        record += item.text;
        continue;
      case Kind::recordEnd:
        flushBlanks();
        records.lines.push_back(std::move(record));
        // A moved-from string has an unspecified value, so it is cleared before the next record is
        // built.
        record.clear();
        continue;
      default:
        break;
    }
    flushBlanks();
    const auto& value = first[next].get();
    switch (item.kind) {
      case Kind::integer:
        // The held type must match exactly; an integer under an F descriptor throws and is not
        // converted.
        if (!std::holds_alternative<std::int64_t>(value)) {
          valueMismatch(notation_, item.kind, next);
        }
        record += formatInteger(std::get<std::int64_t>(value), item.width);
        break;
      case Kind::fixed:
      case Kind::exponent:
        if (!std::holds_alternative<double>(value)) {
          valueMismatch(notation_, item.kind, next);
        }
        record += item.kind == Kind::fixed
                      ? formatFixed(std::get<double>(value), item.width, item.decimals)
                      : formatExponent(std::get<double>(value), item.width, item.decimals);
        break;
      default:
        if (!std::holds_alternative<std::string_view>(value)) {
          valueMismatch(notation_, item.kind, next);
        }
        record += formatText(std::get<std::string_view>(value), item.width);
        break;
    }
    ++next;
  }
  // Blanks at the end of a completed layout are written; after an early stop none are pending.
  flushBlanks();
  // The last record is added even when empty, so an empty layout gives one empty line and "/"
  // gives two.
  records.lines.push_back(std::move(record));
  // A statement that ran out of values closes its record, even if the layout ends with a
  // backslash.
  records.keepsOpen = keepsOpen_ && reachedEnd;
  return records;
}

// Unlike Console::write, this writes the first character of a record as data and ends every line,
// whatever keepsOpen says.
void writeRecords(std::ostream& file, const Records& records) {
  for (const std::string& line : records.lines) {
    file << line << '\n';
  }
}

}  // namespace korvan::notation
