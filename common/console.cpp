// The screen under carriage control. A new record's first character says
// what comes before its text and is not shown; a record left open by a
// prompt is continued by the next write, until a keyboard read closes it.

#include "common/console.hpp"

#include <string>

namespace korvan {
namespace {

// What carriage control puts before a new record's text.
const char* carriageControl(char control) {
  switch (control) {
    case '0':
      return "\n";
    case '1':
      return "\f";
    case '+':
      return "\r";
    default:  // blank, and any other character, acts as blank
      return "";
  }
}

}  // namespace

void Console::write(const notation::Records& records) {
  for (std::size_t i = 0; i < records.lines.size(); ++i) {
    const std::string& record = records.lines[i];
    if (i == 0 && recordOpen_) {
      out_ << record;  // continues the open record: every character is data
    } else if (!record.empty()) {
      out_ << carriageControl(record.front());
      out_.write(record.data() + 1, static_cast<std::streamsize>(record.size() - 1));
    }
    const bool last = i + 1 == records.lines.size();
    if (last && records.keepsOpen) {
      recordOpen_ = true;
    } else {
      out_ << '\n';
      recordOpen_ = false;
    }
  }
}

std::optional<std::string> Console::nextLine() {
  out_.flush();
  recordOpen_ = false;  // the user's Enter ends the visible line
  return freeform::readLineFrom(in_);
}

}  // namespace korvan
