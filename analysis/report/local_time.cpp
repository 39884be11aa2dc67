#include "analysis/report/local_time.hpp"

#include <time.h>

#include <ctime>

namespace korvan {

LocalTime SystemClock::now() const {
  const std::time_t seconds = std::time(nullptr);
  std::tm parts{};
  // localtime_r: the reentrant form, so no static buffer is shared.
  if (seconds == static_cast<std::time_t>(-1) || localtime_r(&seconds, &parts) == nullptr) {
    return LocalTime{};
  }
  return LocalTime{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
                   parts.tm_min};
}

}  // namespace korvan
