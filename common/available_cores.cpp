/*
 * Takes the smaller of the hardware thread count and the affinity mask's count, within fixed
 * bounds.
 */
#include "common/available_cores.hpp"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace korvan {

int availableCores() {
  constexpr long most = 1024;
  long cores = static_cast<long>(std::thread::hardware_concurrency());
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
    const long permitted = CPU_COUNT(&allowed);
    // A count of 0 means unknown; then the mask alone decides.
    if (permitted > 0 && (cores == 0 || permitted < cores)) cores = permitted;
  }
  return static_cast<int>(std::clamp(cores, 1L, most));
}

}  // namespace korvan
