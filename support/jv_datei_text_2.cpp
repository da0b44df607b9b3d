#include "support/jv_datei_text_2.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "support/utf8_path.h"

namespace support {

namespace fs = std::filesystem;

std::string ReadTextFileLine(const std::string& file, int n) {
  if (n < 1 || file.empty()) return {};
  std::error_code ec;
  const fs::path path = Utf8Path(file);
  if (!fs::is_regular_file(path, ec)) return {};
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::string line;
  for (int i = 1; i <= n; ++i) {
    if (!std::getline(in, line)) return {};
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

int WriteTextFileLines(const std::string& file, const std::vector<std::string>& lines) {
  std::error_code ec;
  const std::size_t cut = file.find_last_of("/\\");
  if (cut != std::string::npos && cut > 0) {
    const fs::path folder = Utf8Path(file.substr(0, cut + 1));
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) return 0;
  }
  const fs::path target = Utf8Path(file);
  const fs::file_status st = fs::status(target, ec);
  if (fs::exists(st) &&
      (!fs::is_regular_file(st) || (st.permissions() & fs::perms::owner_write) == fs::perms::none))
    return 0;

  const fs::path temp = Utf8Path(file + ".tmp");
  int written = 0;
  bool complete = false;
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return 0;
    for (const std::string& line : lines) {
      out << line << "\r\n";
      out.flush();
      if (!out) break;
      ++written;
    }
    out.close();
    complete = out.good() && written == static_cast<int>(lines.size());
  }
  if (!complete) {
    fs::remove(temp, ec);
    return written;
  }
  fs::rename(temp, target, ec);
  if (ec) {
    fs::remove(temp, ec);
    return 0;
  }
  return written;
}

int WriteTextFileLine(const std::string& file, const std::string& text) {
  return WriteTextFileLines(file, {text});
}

std::string ToWindows1252(std::string_view utf8) {
  // Code points of the bytes 0x80 .. 0x9F; 0 where the code page has none.
  static constexpr std::array<char32_t, 32> kHigh = {
      0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    char32_t cp = 0;
    int extra = 0;
    if (b < 0x80) {
      cp = b;
    } else if ((b & 0xE0) == 0xC0) {
      cp = b & 0x1F;
      extra = 1;
    } else if ((b & 0xF0) == 0xE0) {
      cp = b & 0x0F;
      extra = 2;
    } else if ((b & 0xF8) == 0xF0) {
      cp = b & 0x07;
      extra = 3;
    } else {
      out += '?';
      ++i;
      continue;
    }
    bool ok = true;
    for (int k = 1; ok && k <= extra; ++k) {
      if (i + k >= utf8.size()) {
        ok = false;
        break;
      }
      const auto c = static_cast<unsigned char>(utf8[i + k]);
      if ((c & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (c & 0x3F);
    }
    if (!ok) {
      out += '?';
      ++i;
      continue;
    }
    i += 1 + extra;
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
      out += static_cast<char>(cp);
      continue;
    }
    char mapped = '?';
    for (std::size_t k = 0; k < kHigh.size(); ++k) {
      if (kHigh[k] != 0 && kHigh[k] == cp) mapped = static_cast<char>(0x80 + k);
    }
    out += mapped;
  }
  return out;
}

}  // namespace support
