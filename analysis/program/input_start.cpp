#include "analysis/program/input_start.hpp"

#include <algorithm>

#include "common/byte_order_mark.hpp"

namespace korvan {

PrefixedBuffer::int_type PrefixedBuffer::underflow() {
  if (!prefixGiven_) {
    prefixGiven_ = true;
    if (!prefix_.empty()) {
      setg(prefix_.data(), prefix_.data(), prefix_.data() + prefix_.size());
      return traits_type::to_int_type(*gptr());
    }
  }
  // What the input holds already, in one block; else wait for one character,
  // as a slow writer's input gives them.
  const std::streamsize ready = rest_.in_avail();
  std::streamsize got = 0;
  if (ready > 0) {
    got = rest_.sgetn(block_.data(), std::min<std::streamsize>(ready, block_.size()));
  } else {
    const int_type c = rest_.sbumpc();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::eof();
    block_[0] = traits_type::to_char_type(c);
    got = 1;
  }
  if (got <= 0) return traits_type::eof();
  setg(block_.data(), block_.data(), block_.data() + got);
  return traits_type::to_int_type(*gptr());
}

InputStart readInputStart(std::istream& in) {
  InputStart start;
  std::streambuf& buffer = *in.rdbuf();
  // The mark is passed over; bytes that only begin it are the input's own,
  // and no document's start.
  using traits = std::streambuf::traits_type;
  std::size_t marked = 0;
  while (marked < byteOrderMark.size() &&
         traits::eq_int_type(buffer.sgetc(), traits::to_int_type(byteOrderMark[marked]))) {
    buffer.sbumpc();
    ++marked;
  }
  if (marked > 0 && marked < byteOrderMark.size()) {
    start.whiteSpace = byteOrderMark.substr(0, marked);
    return start;
  }
  // A longer run of white space is no document's start: it is handed on as
  // a data file's, whose reader says what it makes of it.
  constexpr std::size_t longestWhiteSpace = std::size_t{1} << 20;
  while (start.whiteSpace.size() < longestWhiteSpace) {
    const std::streambuf::int_type c = buffer.sgetc();
    if (std::streambuf::traits_type::eq_int_type(c, std::streambuf::traits_type::eof())) break;
    const char text = std::streambuf::traits_type::to_char_type(c);
    if (text != ' ' && text != '\t' && text != '\r' && text != '\n') {
      start.document = text == '{';
      break;
    }
    start.whiteSpace += text;
    buffer.sbumpc();
  }
  return start;
}

std::optional<std::string> readProblemDocumentText(const InputStart& start, std::istream& in) {
  std::string text = start.whiteSpace;
  std::array<char, 65536> block{};
  while (in.read(block.data(), block.size()) || in.gcount() > 0) {
    text.append(block.data(), static_cast<std::size_t>(in.gcount()));
    if (text.size() > largestProblemDocument) return std::nullopt;
  }
  return text;
}

}  // namespace korvan
