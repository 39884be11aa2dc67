#pragma once
// A value as its fixed-point field in the data file writes it, and so as
// korvan reads it back: rounded to the field's decimals, or nothing when the
// field would be filled with asterisks.

#include <optional>

#include "prep/data_fields.hpp"

namespace korvan::prep {

std::optional<double> writtenValue(double value, int width, int decimals);

// The same in hundredths, for exact comparisons of depths on interfaces.
std::optional<long long> writtenHundredths(double value, int width, int decimals);

// A value rounded as the file holds it, in single precision (the value
// itself when its field cannot hold it).
float heldAsWritten(float value, int width, int decimals);
inline float heldAsWritten(float value, DataField field) {
  return heldAsWritten(value, field.width, field.decimals);
}

}  // namespace korvan::prep
