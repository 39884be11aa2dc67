#include "prep/review_choice.hpp"


namespace korvan::prep {

std::int32_t askReviewChoice(Dialogue& dialogue, std::string_view prompt, std::int32_t highest) {
  for (;;) {
    const std::int32_t choice = dialogue.askInteger(prompt, "a choice on the review screen");
    if (choice >= 0 && choice <= highest) return choice;
  }
}

bool acceptSave(Dialogue& dialogue, const std::vector<std::string>& refusals) {
  for (const std::string& refusal : refusals) dialogue.message(refusal);
  return refusals.empty();
}

}  // namespace korvan::prep
