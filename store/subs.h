// The settings file reader and writer, and the tint-colour picker.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "canvas/bitmap.h"

namespace store {

struct Settings {
  std::string enabled_fades;  // character i (1-based) is '1' when fade i may be chosen
  bool monitor_off = false;
  bool count_down = true;
  bool tint = false;
  bool turbo_preview = false;
  bool operator==(const Settings&) const = default;
};

// Reads the settings file (support::SettingsFile()); never fails, problems give defaults.
Settings ReadSettings();
// fade_flags[i] is the state of fade i + 1 (1 .. 23). The file is replaced at once (see
// support::ReplaceFile): a failed write leaves the old one. Returns false when it could not
// be written, with the system's reason in *reason (when given); true also when there is no
// settings file to write (no folder for it, which the program said at its start).
bool WriteSettings(const std::array<bool, 23>& fade_flags, bool monitor_off, bool count_down,
                   bool tint, bool turbo_preview, std::string* reason = nullptr);

// Tint colour number (n mod 6) + 1; n = 0 picks one at random from the process generator.
canvas::Colour PickTintColour(std::uint8_t n);

}  // namespace store
