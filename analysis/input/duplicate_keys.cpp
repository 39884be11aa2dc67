/*
 * Follows the parser's events with a stack of open objects and arrays, so that the first repeated
 * key can be reported with its JSON pointer and its second value.
 */
#include "analysis/input/duplicate_keys.hpp"

namespace korvan::input {

using nlohmann::json;

std::string pointerToken(const std::string& key) {
  std::string token;
  for (const char c : key) {
    if (c == '~') {
      token += "~0";
    } else if (c == '/') {
      token += "~1";
    } else {
      token += c;
    }
  }
  return token;
}

std::string DuplicateKeyFinder::pointer() const {
  std::string text;
  for (const Level& level : levels_) {
    text += '/';
    text += level.object ? pointerToken(level.key) : std::to_string(level.index);
  }
  return text;
}

void DuplicateKeyFinder::valueRead(const json& value) {
  // A value nested in the awaited one ends deeper and does not match. In {"a":1,"a":[2]} awaited_
  // is 1: the 2 is read with two levels open, the array itself with one.
  if (awaited_ != 0 && awaited_ == levels_.size()) {
    found_->value = value;
    awaited_ = 0;
  }
  if (!levels_.empty() && !levels_.back().object) ++levels_.back().index;
}

bool DuplicateKeyFinder::take(json::parse_event_t event, const json& parsed) {
  switch (event) {
    case json::parse_event_t::object_start:
    case json::parse_event_t::array_start:
      levels_.emplace_back().object = event == json::parse_event_t::object_start;
      break;
    case json::parse_event_t::object_end:
    case json::parse_event_t::array_end:
      if (!levels_.empty()) levels_.pop_back();
      // Comes after the pop, so that the finished object or array counts as a value of its parent
      // and moves an array's index on there.
      valueRead(parsed);
      break;
    case json::parse_event_t::key:
      if (!levels_.empty() && levels_.back().object) {
        Level& level = levels_.back();
        level.key = parsed.get<std::string>();
        if (!level.keys.insert(level.key).second && !found_) {
          found_ = DuplicateKey{pointer(), level.key, nullptr};
          awaited_ = levels_.size();
        }
      }
      break;
    case json::parse_event_t::value:
      valueRead(parsed);
      break;
  }
  return true;
}

}  // namespace korvan::input
