// A fresh folder under the system's temp folder, removed again with everything in it.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace tunkel_test {

// Copying is deleted because each object removes its folder when destroyed, and a copy would
// remove it under the other.
class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("tunkel-test-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    // A test may have taken away the owner's rights to the folder itself, which would block the
    // removal. The error_code forms keep a failure here from throwing out of the destructor.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Binary mode keeps line endings as stored; a file that cannot be opened reads as empty.
inline std::string ReadBytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

inline void SetReadOnly(const std::string& file, bool read_only) {
  using std::filesystem::perms;
  // The default option replaces the permissions, so group and other rights are dropped too.
  std::filesystem::permissions(
      file, read_only ? perms::owner_read : perms::owner_read | perms::owner_write);
}

}  // namespace tunkel_test
