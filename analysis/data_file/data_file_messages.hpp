#pragma once
// The messages about a problem data file that cannot be read, as korvan
// writes them on standard error and the library returns them:
//   problem data file "pave.dat", problem 1, line 9: cannot read the modulus of layer 1 from "****"

#include <string>

#include "common/free_form.hpp"

namespace korvan {

// problemNumber is 1-based; 0 stands for the file header.
std::string readFailureMessage(const std::string& fileName, int problemNumber,
                               const freeform::ReadFailure& failure);
std::string lineTooLongMessage(const std::string& fileName, int problemNumber,
                               const freeform::LineTooLong& tooLong);

}  // namespace korvan
