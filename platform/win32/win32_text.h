// Conversions the Win32 backend needs: UTF-8 (the program's texts) to UTF-16 (the W calls)
// and to Windows-1252 (the A calls), and local time as days since 1899-12-30.
#pragma once

#include <string>

namespace platform::win32 {

std::wstring Widen(const std::string& utf8);
std::string Narrow(const std::wstring& wide);
// Windows-1252 bytes of a UTF-8 text; characters 1252 cannot show become '?'.
std::string ToAnsi1252(const std::string& utf8);

// Days since 1899-12-30 00:00 of a calendar date and time of day (proleptic Gregorian),
// with the time of day as fraction, to the millisecond.
double DaysSince1899(int year, int month, int day, int hour, int minute, int second,
                     int millisecond);

}  // namespace platform::win32
