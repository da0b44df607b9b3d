// The settings file through the real file on disk: the input is the file, read, written back
// as the settings window writes what it read, and read again. The second read must give all
// that the program takes from the file (the fade flags and the four options) unchanged, and
// writing that again must give the same file: the written form is a fixed point.
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "fuzz/fuzz_input.h"
#include "store/subs.h"
#include "support/program_files.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFades = 23;

// A private folder for the settings file, removed when the process ends.
class Folder {
 public:
  Folder() {
    std::random_device rd;
    path_ = fs::temp_directory_path() /
            ("tunkel-fuzz-settings-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    fs::create_directories(path_);
    support::SetProgramFiles((path_ / "tunkel.scr").string(), (path_ / "cfg").string());
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }

 private:
  fs::path path_;
};

std::string Bytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// As the settings window takes a read: fade n is checked when character n is '1'.
std::array<bool, kFades> Flags(const store::Settings& s) {
  std::array<bool, kFades> flags{};
  for (std::size_t i = 0; i < flags.size(); ++i)
    flags[i] = i < s.enabled_fades.size() && s.enabled_fades[i] == '1';
  return flags;
}

void Write(const store::Settings& s) {
  store::WriteSettings(Flags(s), s.monitor_off, s.count_down, s.tint, s.turbo_preview);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Folder folder;
  const std::string file = support::SettingsFile();
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    FUZZ_REQUIRE(out.good(), "cannot write the settings file");
  }

  const store::Settings first = store::ReadSettings();
  FUZZ_REQUIRE(first.enabled_fades.size() <= 30, "%zu fade characters", first.enabled_fades.size());

  Write(first);
  const std::string written = Bytes(file);
  FUZZ_REQUIRE(written.size() == 45 && written.compare(0, 2, "C-") == 0 &&
                   written.compare(37, 8, "000000\r\n") == 0,
               "written file: '%s'", written.c_str());
  const store::Settings second = store::ReadSettings();
  FUZZ_REQUIRE(Flags(second) == Flags(first), "fade flags changed: '%s' -> '%s'",
               first.enabled_fades.c_str(), second.enabled_fades.c_str());
  FUZZ_REQUIRE(second.monitor_off == first.monitor_off && second.count_down == first.count_down &&
                   second.tint == first.tint && second.turbo_preview == first.turbo_preview,
               "options changed");
  // The places after the last fade are written as '1'.
  FUZZ_REQUIRE(second.enabled_fades.size() == 30 &&
                   second.enabled_fades.find_first_not_of('1', kFades) == std::string::npos,
               "written fades read back as '%s'", second.enabled_fades.c_str());

  Write(second);
  FUZZ_REQUIRE(Bytes(file) == written, "a second write gave another file");
  FUZZ_REQUIRE(store::ReadSettings() == second, "a second read gave other settings");
  return 0;
}
