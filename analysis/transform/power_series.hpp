#pragma once
// The one summation loop of the power series of the special functions.

#include <cmath>

#include "analysis/transform/transform_constants.hpp"

namespace korvan {

// A series' value and the number of terms added after its leading 1.
struct SeriesSum {
  double value = 0.0;
  int terms = 0;
};

// Continues sum = t0 + t1 + ... from the given partial sum, whose last term
// is `term` with index `index`: each pass forms the next term by
// `nextTerm(term, index)` with the index already advanced (a floating
// counter), adds it and repeats while the magnitude of the term just added
// exceeds seriesTolerance. The tolerance is absolute and at least one term is
// added. A term that is not finite also ends the loop, so that no argument
// outside a series' domain can keep it running.
template <typename NextTerm>
SeriesSum continueSeries(SeriesSum partial, double term, double index, NextTerm nextTerm) {
  double sum = partial.value;
  int terms = partial.terms;
  do {
    index = index + 1.0;
    term = nextTerm(term, index);
    sum = sum + term;
    ++terms;
  } while (std::abs(term) > seriesTolerance && std::isfinite(term));
  return {sum, terms};
}

}  // namespace korvan
