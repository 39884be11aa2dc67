#pragma once
// How many threads a run can keep busy at once: the program's --jobs and
// the library's analyseMany() both stop there.

namespace korvan {

// The cores this process may run on: the machine's hardware threads, fewer
// when the affinity mask (taskset, a batch engine's allocation) leaves it
// fewer; at least 1, at most 1024.
int availableCores();

}  // namespace korvan
