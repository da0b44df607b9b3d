#include "support/program_files.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "support/utf8_path.h"

namespace support {
namespace {

namespace fs = std::filesystem;

struct Files {
  std::string folder;  // empty until chosen
  std::string name;
};

Files& Chosen() {
  static Files files;
  return files;
}

// Writable by this user: a temporary file can be created there and removed again.
bool Writable(const fs::path& folder) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return false;
  std::random_device rd;
  const fs::path probe = folder / (".tunkel-probe-" + std::to_string(rd()));
  {
    std::ofstream out(probe, std::ios::binary);
    if (!out) return false;
  }
  return fs::remove(probe, ec) && !ec;
}

std::string InFolder(const std::string& suffix) {
  const Files& f = Chosen();
  if (f.folder.empty()) return {};
  return PathUtf8(Utf8Path(f.folder) / Utf8Path(f.name + suffix));
}

}  // namespace

void SetProgramFiles(const std::string& program_file, const std::string& user_config_folder) {
  const fs::path program = Utf8Path(program_file);
  fs::path beside = program.parent_path();
  if (beside.empty()) beside = ".";
  Files& f = Chosen();
  f.name = PathUtf8(program.filename());
  f.folder = Writable(beside) ? PathUtf8(beside) : user_config_folder;
  // No folder at all (no home folder for the user's one): nothing is read or written, and
  // the user hears of it here rather than at each lost write.
  if (f.folder.empty()) {
    std::fprintf(stderr,
                 "%s: no home folder, and the program's folder is not writable: the settings "
                 "are not kept\n",
                 f.name.c_str());
  }
}

std::string SettingsFile() {
  return InFolder(".CFG");
}
std::string RunLogFile() {
  return InFolder("_Ablauf.txt");
}

}  // namespace support
