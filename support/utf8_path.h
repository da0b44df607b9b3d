// Paths travel through the program as UTF-8 strings. A narrow std::string handed to the
// standard library is read in the ANSI code page on Windows, which garbles a folder such
// as "C:\Users\Jürgen"; these build the path from UTF-8 on every platform.
#pragma once

#include <filesystem>
#include <string>

namespace support {

inline std::filesystem::path Utf8Path(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string PathUtf8(const std::filesystem::path& path) {
  const std::u8string s = path.u8string();
  return std::string(s.begin(), s.end());
}

}  // namespace support
