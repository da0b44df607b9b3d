/*
 * Converts between fractional day counts and calendar fields with integer arithmetic on days since
 * 1970-01-01. Both directions apply kEpochOffset, which makes day 0 fall on 1899-12-30.
 */
#include "support/date_time.h"

namespace support {
namespace {

constexpr std::int64_t kMsPerDay = 86400000;

// Days from 1970-01-01 to y-m-d and back, proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  // Years run from March here, which puts the leap day last; January and February count to the
  // year before.
  y -= m <= 2;
  // Integer division truncates towards zero, so negative years are shifted first: y = -1 gives era
  // -1 and yoe 399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

// This is -25569, as 1970-01-01 is day 25569 of the program's count.
const std::int64_t kEpochOffset = DaysFromCivil(1899, 12, 30);

}  // namespace

DateTimeParts DecodeDateTime(double days) {
  const std::int64_t total = std::llround(days * static_cast<double>(kMsPerDay));
  std::int64_t day = total / kMsPerDay;
  std::int64_t ms = total % kMsPerDay;
  // The time of day must not be negative: -0.25 gives -21600000 ms, which becomes 18:00 on day -1.
  if (ms < 0) {
    ms += kMsPerDay;
    --day;
  }
  DateTimeParts p;
  CivilFromDays(day + kEpochOffset, p.year, p.month, p.day);
  const std::int64_t s = ms / 1000;
  p.hour = static_cast<int>(s / 3600);
  p.minute = static_cast<int>(s / 60 % 60);
  p.second = static_cast<int>(s % 60);
  return p;
}

double EncodeDateTime(int year, int month, int day, int hour, int minute, int second) {
  const std::int64_t d = DaysFromCivil(year, month, day) - kEpochOffset;
  return static_cast<double>(d) + (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
}

}  // namespace support
