/*
 * Provides the two steps the review loops share: reading a choice within range, and showing why a
 * save is refused.
 */
#include "prep/review_choice.hpp"

#include <optional>

namespace korvan::prep {

std::int32_t askReviewChoice(Dialogue& dialogue, std::string_view prompt, std::int32_t highest) {
  for (;;) {
    dialogue.prompt(prompt);
    const std::optional<std::int32_t> choice =
        dialogue.readInteger("a choice on the review screen");
    // Unreadable, negative or too large answers all bring the same prompt back.
    if (choice && *choice >= 0 && *choice <= highest) return *choice;
  }
}

bool acceptSave(Dialogue& dialogue, const std::vector<std::string>& refusals) {
  for (const std::string& refusal : refusals) dialogue.message(refusal);
  return refusals.empty();
}

}  // namespace korvan::prep
