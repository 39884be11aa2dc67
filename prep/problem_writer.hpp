#pragma once
// The lines of the problem data file, in the layouts korvan reads: the file
// header, and each problem record in the three groups saved from the review
// screens.

#include <cstdint>

#include "prep/data_file.hpp"
#include "prep/working_problem.hpp"

namespace korvan::prep {

void writeFileHeader(DataFile& file, std::int32_t problemCount);
// Title and the five layers.
void writeLayerGroup(DataFile& file, const WorkingProblem& problem);
void writeLoadedAreaGroup(DataFile& file, const WorkingProblem& problem);
void writePositionGroup(DataFile& file, const WorkingProblem& problem);

}  // namespace korvan::prep
