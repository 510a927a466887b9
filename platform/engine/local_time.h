// Calendar date and time in the device's local time zone, as the user reads it on a clock.
#pragma once

#include <ctime>

namespace vel {

struct LocalDateTime {
  int year = 0;    // e.g. 2026
  int month = 0;   // 1 (January) to 12
  int day = 0;     // 1 to 31
  int hour = 0;    // 0 to 23
  int minute = 0;  // 0 to 59
  int second = 0;  // 0 to 60 (a leap second)

  bool operator==(const LocalDateTime&) const = default;
};

// The local calendar time of a POSIX timestamp (seconds since 1970 UTC), honouring the time
// zone and daylight saving in force at that moment.
LocalDateTime ToLocalDateTime(std::time_t t);
// The local calendar time now.
LocalDateTime LocalNow();

}  // namespace vel
