/*
 * Carries the conversation over the console: output goes to console_, and typed answers come back
 * through reader_, which reads from that same console. Every read first passes requireScreen, so
 * no answer is awaited for a question that could not be shown. Unreadable numbers return empty and
 * make the ask methods prompt again, while a closed keyboard or lost screen leaves as an
 * exception.
 */
#include "prep/dialogue.hpp"

#include <cmath>

#include "common/visible_text.hpp"

namespace korvan::prep {

using notation::Layout;

void Dialogue::prompt(std::string_view text) {
  static const Layout layout("A \\");
  console_.write(layout, {text});
}

void Dialogue::message(std::string_view text) {
  console_.write(notation::freeFormText(text));
}

void Dialogue::fileError(std::string_view what, const std::filesystem::path& file,
                         const std::error_code& reason) {
  // Flushed first so that the error line comes after the screen text already written.
  console_.flush();
  errors_ << "korvan-prep: cannot " << what << " \""
          << visibleText(file.lexically_normal().string()) << "\": " << reason.message() << '\n';
  errors_.flush();
}

void Dialogue::emptyLines(int count) {
  // One record holding only its carriage-control blank: an empty line.
  static const Layout emptyLine("1X");
  for (int line = 0; line < count; ++line) console_.write(emptyLine);
}

void Dialogue::requireScreen(std::string_view awaited) {
  // The flush comes before the test, because held-back output could fail only when it is sent.
  console_.flush();
  if (!console_.screenWritable()) throw ScreenLost(std::string(awaited));
}

std::string Dialogue::readLine(std::string_view awaited) {
  requireScreen(awaited);
  std::optional<std::string> line = reader_.readLine();
  if (!line) throw KeyboardClosed(std::string(awaited));
  return *line;
}

namespace {

template <typename Value>
std::optional<Value> readOne(freeform::Reader& reader, std::string_view awaited) {
  Value value{};
  const std::optional<freeform::ReadFailure> failure =
      reader.read({freeform::Target(value, std::string(awaited))});
  if (!failure) return value;
  // Only the end of input throws; asking again could never succeed then, and askReal would loop
  // forever.
  if (failure->kind == freeform::ReadFailure::Kind::endOfInput) {
    throw KeyboardClosed(std::string(awaited));
  }
  return std::nullopt;
}

}  // namespace

std::optional<float> Dialogue::readReal(std::string_view awaited) {
  requireScreen(awaited);
  std::optional<float> value = readOne<float>(reader_, awaited);
  // A number that reads as infinite or NaN is treated like an unreadable one, so askReal asks
  // again.
  if (value && !std::isfinite(*value)) return std::nullopt;
  return value;
}

std::optional<std::int32_t> Dialogue::readInteger(std::string_view awaited) {
  requireScreen(awaited);
  return readOne<std::int32_t>(reader_, awaited);
}

float Dialogue::askReal(std::string_view text, std::string_view awaited) {
  for (;;) {
    prompt(text);
    if (const std::optional<float> value = readReal(awaited)) return *value;
  }
}

std::int32_t Dialogue::askInteger(std::string_view text, std::string_view awaited) {
  for (;;) {
    prompt(text);
    if (const std::optional<std::int32_t> value = readInteger(awaited)) return *value;
  }
}

bool Dialogue::readYes(std::string_view awaited) {
  const std::string answer = readLine(awaited);
  // The empty test must come first, since front needs at least one character. Blanks are not
  // skipped: " N" counts as yes.
  return answer.empty() || (answer.front() != 'N' && answer.front() != 'n');
}

}  // namespace korvan::prep
