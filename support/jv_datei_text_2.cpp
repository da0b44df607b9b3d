/*
 * Reads single lines, replaces whole files and converts text to Windows-1252. The line writers
 * join their lines into one byte string and pass it to ReplaceFile, which checks the target,
 * writes a temporary and renames it. Errors come back as return values and an optional reason
 * text, with the error_code overloads keeping the filesystem calls from throwing for system
 * errors.
 */
#include "support/jv_datei_text_2.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/os/os_files.h"
#include "support/utf8_path.h"

namespace support {

namespace fs = std::filesystem;

std::string ReadTextFileLine(const std::string& file, int n) {
  if (n < 1 || file.empty()) return {};
  std::error_code ec;
  const fs::path path = Utf8Path(file);
  if (!fs::is_regular_file(path, ec)) return {};
  // Binary mode keeps the bytes alike on every platform, which is why the CR is taken off by hand
  // below.
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::string line;
  for (int i = 1; i <= n; ++i) {
    // A last line without a line end still counts; getline fails once no character is left to
    // take.
    if (!std::getline(in, line)) return {};
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

namespace {

bool Fail(std::string* reason, const std::string& text) {
  if (reason != nullptr) *reason = text;
  return false;
}
bool Fail(std::string* reason, std::errc error) {
  return Fail(reason, std::make_error_code(error).message());
}

}  // namespace

bool ReplaceFile(const std::string& file, std::string_view bytes, std::string* reason) {
  if (file.empty()) return Fail(reason, std::errc::no_such_file_or_directory);
  std::error_code ec;
  const fs::path target = Utf8Path(file);
  // A temporary left by a write that was cut off goes first; a link there is removed, not
  // followed (a folder there makes the write fail below).
  const std::string temp = file + ".tmp";
  const fs::path temp_path = Utf8Path(temp);
  const fs::file_status ts = fs::symlink_status(temp_path, ec);
  if (fs::is_regular_file(ts) || fs::is_symlink(ts)) fs::remove(temp_path, ec);
  // A link in the file's place is replaced by the rename, so only what is really there counts.
  const fs::file_status st = fs::symlink_status(target, ec);
  if (fs::is_directory(st)) return Fail(reason, std::errc::is_a_directory);
  // On POSIX systems a rename asks for write permission on the folder, not on the file, so a
  // read-only target has to be refused here.
  if (fs::exists(st) && !fs::is_symlink(st) &&
      (!fs::is_regular_file(st) || (st.permissions() & fs::perms::owner_write) == fs::perms::none))
    return Fail(reason, std::errc::permission_denied);

  // The temporary lies in the target's folder, so the rename stays within one file system and
  // needs no copying.
  if (!platform::os::WriteNewFile(temp, bytes, reason)) return false;
  fs::rename(temp_path, target, ec);
  if (ec) {
    // The message is saved first because the remove below overwrites ec.
    const std::string why = ec.message();
    fs::remove(temp_path, ec);
    return Fail(reason, why);
  }
  return true;
}

int WriteTextFileLines(const std::string& file, const std::vector<std::string>& lines,
                       std::string* reason) {
  const fs::path folder = Utf8Path(file).parent_path();
  if (!file.empty() && !folder.empty()) {
    // Two codes, so that the folder check does not wipe out the reason from create_directories.
    // Whether the folder is there decides, not ec.
    std::error_code ec, is_ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, is_ec)) {
      if (ec) {
        Fail(reason, ec.message());
      } else {
        Fail(reason, std::errc::not_a_directory);
      }
      return 0;
    }
  }
  std::string bytes;
  for (const std::string& line : lines) {
    bytes += line;
    bytes += "\r\n";
  }
  return ReplaceFile(file, bytes, reason) ? static_cast<int>(lines.size()) : 0;
}

int WriteTextFileLine(const std::string& file, const std::string& text, std::string* reason) {
  return WriteTextFileLines(file, {text}, reason);
}

// Decodes one UTF-8 sequence at a time into cp and then looks for its single byte. For example C3
// BC starts with cp = 3, and (3 << 6) | 0x3C gives 0xFC, which is written as it is.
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
      // Just the lead byte is given up and decoding resumes at the next one, so a cut-off E2 82 at
      // the end becomes two '?'.
      out += '?';
      ++i;
      continue;
    }
    i += 1 + extra;
    // These code points have the same number in Windows-1252. The others go through the table:
    // 0x2026 stands at index 5 and becomes 0x85.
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
