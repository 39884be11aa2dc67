#include "prep/review_choice.hpp"

namespace korvan::prep {

std::int32_t askChangeOrSave(Dialogue& dialogue, std::string_view prompt, std::int32_t highest,
                             const WorkingProblem& problem, GroupRefusals groupRefusals) {
  for (;;) {
    const std::int32_t choice = dialogue.askInteger(prompt, "a choice on the review screen");
    if (choice < 0 || choice > highest) continue;
    if (choice != 0) return choice;
    const std::vector<std::string> refusals = groupRefusals(problem);
    if (refusals.empty()) return 0;
    for (const std::string& refusal : refusals) dialogue.message(refusal);
  }
}

}  // namespace korvan::prep
