#pragma once
// korvan-prep's command line: its option table. The program takes no names;
// arguments that are not options are ignored, as they always were.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace korvan::prep {

// The exit status when the command line is done with already (--help,
// --version, or an error, each written out); nullopt: run the dialogue.
std::optional<int> readPrepOptions(const std::vector<std::string>& arguments, std::ostream& screen,
                                   std::ostream& errors);

}  // namespace korvan::prep
