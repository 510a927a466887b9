/*
 * Breaks a timestamp into local calendar fields, shifting the C library's years, counted from
 * 1900, and months, counted from 0.
 */
#include "platform/engine/local_time.h"

namespace vel {

LocalDateTime ToLocalDateTime(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  LocalDateTime out;
  out.year = tm.tm_year + 1900;
  out.month = tm.tm_mon + 1;
  out.day = tm.tm_mday;
  out.hour = tm.tm_hour;
  out.minute = tm.tm_min;
  out.second = tm.tm_sec;
  return out;
}

LocalDateTime LocalNow() {
  return ToLocalDateTime(std::time(nullptr));
}

}  // namespace vel
