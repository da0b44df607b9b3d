// Date-time values as the program keeps them: days since 1899-12-30 with the time of day as
// fraction, and the whole seconds and milliseconds between two of them.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

namespace support {

// A date-time holds today's dates with a rounding error of well under a microsecond, so a
// difference of exactly 120 ms may come out as 119.9999997 ms. The tiny guard keeps whole
// values whole before truncating; it never adds a millisecond that has not passed.
inline std::int64_t ElapsedMs(double t0, double t1) {
  return static_cast<std::int64_t>(std::fabs(t1 - t0) * 86400000.0 + 1e-3);
}
inline std::int64_t ElapsedSeconds(double t0, double t1) {
  return static_cast<std::int64_t>(std::fabs(t1 - t0) * 86400.0 + 1e-6);
}

struct DateTimeParts {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// Calendar date and time of day of a date-time, to the second (milliseconds rounded first,
// as the toolkit decodes them). Dates before 1899-12-30 come out with a year below 1900.
DateTimeParts DecodeDateTime(double days);

// The inverse for whole seconds (tests and tools set clocks with it).
double EncodeDateTime(int year, int month, int day, int hour, int minute, int second);

}  // namespace support
