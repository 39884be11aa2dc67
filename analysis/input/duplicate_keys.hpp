#pragma once
// The first key that a JSON text gives twice in one object. The parser
// keeps the last value of a key given twice, so a document that says one
// thing and then another would be read without a word; the parser's
// callback sees the keys as they come, and this finds the repetition.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace korvan::input {

// A key as a JSON pointer writes it ("~" as "~0", "/" as "~1").
std::string pointerToken(const std::string& key);

struct DuplicateKey {
  std::string pointer;   // of its second appearance: "/problems/0/layers/1/thickness"
  std::string key;       // "thickness"
  nlohmann::json value;  // the value given with it there
};

class DuplicateKeyFinder {
 public:
  // What nlohmann::json::parse's callback is given; keeps every value.
  bool take(nlohmann::json::parse_event_t event, const nlohmann::json& parsed);

  const std::optional<DuplicateKey>& found() const { return found_; }

 private:
  struct Level {
    bool object = false;
    std::set<std::string> keys;  // of an object, so far
    std::string key;             // of an object, the latest
    std::size_t index = 0;       // of an array, the element being read
  };

  std::string pointer() const;
  // A value has been read at the innermost level open.
  void valueRead(const nlohmann::json& value);

  std::vector<Level> levels_;
  std::optional<DuplicateKey> found_;
  // The number of levels open when the duplicate key was met, until its
  // value is read; 0 otherwise.
  std::size_t awaited_ = 0;
};

}  // namespace korvan::input
