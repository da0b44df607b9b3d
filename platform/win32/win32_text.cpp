/*
 * Converts text between UTF-8, UTF-16 and Windows-1252, and calendar dates to day counts. Each
 * text conversion calls the system twice, first for the length, then to fill a string of that
 * size. ToAnsi1252 goes through Widen because the system converts between code pages only by way
 * of UTF-16.
 */
#include "platform/win32/win32_text.h"

#include "platform/win32/win32_inc.h"

namespace platform::win32 {

std::wstring Widen(const std::string& utf8) {
  // The system call rejects a length of zero, so empty text returns early.
  if (utf8.empty()) return {};
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

std::string Narrow(const std::wstring& wide) {
  if (wide.empty()) return {};
  int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                              nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n,
                      nullptr, nullptr);
  return out;
}

std::string ToAnsi1252(const std::string& utf8) {
  std::wstring wide = Widen(utf8);
  if (wide.empty()) return {};
  // No best-fit mapping: a character outside 1252 shows as '?' rather than a look-alike.
  int n = WideCharToMultiByte(1252, WC_NO_BEST_FIT_CHARS, wide.data(),
                              static_cast<int>(wide.size()), nullptr, 0, "?", nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(1252, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()),
                      out.data(), n, "?", nullptr);
  return out;
}

double DaysSince1899(int year, int month, int day, int hour, int minute, int second,
                     int millisecond) {
  // Days from civil (H. Hinnant's algorithm), relative to 1970-01-01, then shifted to the
  // 1899-12-30 epoch (25569 days earlier).
  const int y = year - (month <= 2 ? 1 : 0);
  // Rounds down for negative years too, keeping yoe in 0..399: year -1 gives era -1 and yoe 399.
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  // Months count from March (0) to February (11), so a leap day ends the year.
  const int mp = (month + 9) % 12;
  // The fraction counts the days before the month: April (mp 1) gives 31, May (mp 2) 61.
  const int doy = (153 * mp + 2) / 5 + day - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 1970-01-01 has era 4 and doe 135080: 584388 + 135080 - 719468 is 0, so the result is 25569.
  const long long days = static_cast<long long>(era) * 146097 + doe - 719468 + 25569;
  const double ms = ((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + millisecond;
  return static_cast<double>(days) + ms / 86400000.0;
}

}  // namespace platform::win32
