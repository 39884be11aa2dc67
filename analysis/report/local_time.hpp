#pragma once
// The date and time of day that head each report section. The report writer
// takes them as a value; the program reads them from a Clock, which tests
// replace with a fixed one.

namespace korvan {

struct LocalTime {
  int year = 0;
  int month = 0;   // 1 to 12
  int day = 0;     // 1 to 31
  int hour = 0;    // 0 to 23
  int minute = 0;  // 0 to 59
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalTime now() const = 0;
};

// The machine's local time.
class SystemClock final : public Clock {
 public:
  LocalTime now() const override;
};

}  // namespace korvan
