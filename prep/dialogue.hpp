#pragma once
// The console side of the generator: prompts and messages on the screen,
// typed answers read from the keyboard. An answer that does not read as a
// number comes back empty, so the caller can ask again; the end of keyboard
// input is thrown as KeyboardClosed, a screen that can no longer be written
// as ScreenLost, and either ends the program.

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "common/console.hpp"
#include "common/field_notation.hpp"
#include "common/free_form.hpp"

namespace korvan::prep {

// The dialogue cannot go on: the words say why and what it waited for.
class DialogueEnded : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class KeyboardClosed : public DialogueEnded {
 public:
  explicit KeyboardClosed(const std::string& awaited)
      : DialogueEnded("input ended while waiting for " + awaited) {}
};

// Without a screen the user cannot see what is asked: the dialogue ends as
// at the end of input.
class ScreenLost : public DialogueEnded {
 public:
  explicit ScreenLost(const std::string& awaited)
      : DialogueEnded("the screen cannot be written while waiting for " + awaited) {}
};

// The run of empty lines that clears the screen before a new screen.
inline constexpr int screenClearLines = 24;

class Dialogue {
 public:
  Dialogue(Console& console, std::ostream& errors)
      : console_(console), errors_(errors), reader_(console) {}

  void write(const notation::Layout& layout, std::initializer_list<notation::Value> values = {}) {
    console_.write(layout, values);
  }
  void write(const notation::Records& records) { console_.write(records); }

  // A prompt that keeps the cursor on its line (layout A \).
  void prompt(std::string_view text);
  // A message as free-form output: the text's own first blank is shown.
  void message(std::string_view text);
  // A line on the error stream, after what the screen shows so far, naming
  // a file that cannot be opened or created and the system's reason:
  // what is "open the aircraft data file", "create the data file".
  void fileError(std::string_view what, const std::filesystem::path& file,
                 const std::error_code& reason);
  // Runs of empty lines clear the screen by scrolling.
  void emptyLines(int count);

  // One typed line, whole.
  std::string readLine(std::string_view awaited);
  // One free-form value from the next typed line; empty when the answer is
  // not a number (a real must also be finite in single precision).
  std::optional<float> readReal(std::string_view awaited);
  std::optional<std::int32_t> readInteger(std::string_view awaited);
  // The prompt, then its answer; asked again until the answer reads.
  float askReal(std::string_view prompt, std::string_view awaited);
  std::int32_t askInteger(std::string_view prompt, std::string_view awaited);
  // A Y/N answer: its first character, literally; "N" or "n" is no,
  // anything else (an empty line included) yes.
  bool readYes(std::string_view awaited);

 private:
  Console& console_;
  std::ostream& errors_;
  freeform::Reader reader_;

  // Before every read: what was asked must have reached the screen.
  void requireScreen(std::string_view awaited);
};

}  // namespace korvan::prep
