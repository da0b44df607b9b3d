/*
 * Turns the first line of the settings file into a Settings value and back, and picks tint colours
 * from a table. Reading accepts several layouts, told apart by length and first character, while
 * writing produces just the "C-" one. Both sides rely on the same fixed character positions, so
 * they have to change together.
 */
#include "store/subs.h"

#include "fades/tints.h"
#include "support/jv_datei_text_2.h"
#include "support/process_random.h"
#include "support/program_files.h"

namespace store {
namespace {

// Characters of code 32 (space) or below count as blanks around the line.
std::string Trimmed(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= 32) ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32) --e;
  return s.substr(b, e - b);
}

}  // namespace

Settings ReadSettings() {
  const std::string line = Trimmed(support::ReadTextFileLine(support::SettingsFile(), 1));
  const std::size_t len = line.size();
  // Flag at 1-based position p: set only when it exists and holds '1'.
  const auto at = [&](std::size_t p) { return p >= 1 && p <= len && line[p - 1] == '1'; };
  Settings s;
  // A missing file reads as an empty line and lands here too: all 30 fades enabled, count_down
  // left true.
  if (len < 20) {
    s.enabled_fades = std::string(30, '1');
  } else if (len == 20) {
    s.enabled_fades = line.substr(0, 10) + std::string(20, '1');
    s.monitor_off = at(20);
  } else if (line[0] == 'C') {
    s.enabled_fades = line.substr(2, 30);
    s.monitor_off = at(34);
    s.count_down = at(35);
    s.tint = at(36);
    s.turbo_preview = at(37);
  } else {
    // A line of 21 characters has no position 22 or 23, so at() gives false and count_down is
    // switched off.
    s.enabled_fades = line.substr(0, 15) + std::string(15, '1');
    s.monitor_off = at(22);
    s.count_down = at(23);
  }
  return s;
}

bool WriteSettings(const std::array<bool, 23>& fade_flags, bool monitor_off, bool count_down,
                   bool tint, bool turbo_preview, std::string* reason) {
  const std::string file = support::SettingsFile();
  if (file.empty()) return true;
  // 43 characters: indexes 2 to 31 hold the fades, 33 to 36 the switches that ReadSettings finds
  // at positions 34 to 37. Fades 24 to 30 stay '1'.
  std::string line = "C-" + std::string(30, '1') + "-0000" + "000000";
  for (std::size_t i = 0; i < fade_flags.size(); ++i) {
    if (!fade_flags[i]) line[i + 2] = '0';  // fade i + 1 sits at position i + 3
  }
  if (monitor_off) line[33] = '1';
  if (count_down) line[34] = '1';
  if (tint) line[35] = '1';
  if (turbo_preview) line[36] = '1';
  return support::WriteTextFileLine(file, line, reason) == 1;
}

canvas::Colour PickTintColour(std::uint8_t n) {
  constexpr int count = static_cast<int>(fades::kTintColours.size());
  int i = n;
  // Zero is taken by the random pick, so a caller gets index 0 for certain with n = 6.
  if (i == 0) i = support::ProcessRandom().Below(count);
  return fades::kTintColours[static_cast<std::size_t>(i % count)];
}

}  // namespace store
