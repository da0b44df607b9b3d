/*
 * Keeps a run log whose switch, nesting depth and clock source live in one process-wide LogState.
 * StartRunLog has to come first, since WriteEntry drops entries while the log is off. Each entry
 * is built from stamp, marker and text, converted to Windows-1252 and appended by opening the file
 * anew. LogOpen raises the depth before its entry and LogClose lowers it after, so both lines of a
 * block stand at the same depth.
 */
#include "support/jv_debug_1.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "support/date_time.h"
#include "support/jv_datei_text_2.h"
#include "support/program_files.h"
#include "support/utf8_path.h"

namespace support {
namespace {

enum class Kind { kPlain, kOpening, kClosing };

struct LogState {
  bool on = false;
  int depth = -1;
  double start = 0;
  bool busy = false;
  // Not owned: the application must live until EndRunLog clears this pointer.
  platform::Application* app = nullptr;
};

LogState& Log() {
  static LogState state;
  return state;
}

// A leading zero below 10. Appended rather than `"0" + std::to_string(v)`: GCC 12 at -O3
// reports a false -Wrestrict overlap inside that operator+.
std::string Two(int v) {
  std::string s(v < 10 ? "0" : "");
  s += std::to_string(v);
  return s;
}

// Appends to an existing file only: a log file deleted while the program runs stays deleted,
// and one that may not be written (read-only) is left alone. The entry goes in whole or not
// at all: when it does not fit (a full disk), the file is cut back to where it began.
void AppendLine(const std::string& file, const std::string& bytes) {
  namespace fs = std::filesystem;
  const fs::path path = Utf8Path(file);
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  if (ec || !fs::is_regular_file(st)) return;
  if ((st.permissions() & fs::perms::owner_write) == fs::perms::none) return;
  // Opening with in and out neither creates nor empties the file, and ate makes tellp give the old
  // size, needed for cutting back.
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary | std::ios::ate);
  if (!f) return;
  const std::streamoff start = f.tellp();
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  f.flush();
  bool whole = static_cast<bool>(f);
  f.close();
  // Closing can still fail after a good flush, so both results count.
  whole = whole && !f.fail();
  if (!whole && start >= 0) fs::resize_file(path, static_cast<std::uintmax_t>(start), ec);
}

void WriteEntry(Kind kind, const std::string& text) {
  LogState& s = Log();
  if (!s.on || !s.app) return;
  // Waits for an entry under way, but for 1000 sleeps at most; after that it writes even if busy
  // is still set.
  for (int i = 0; s.busy && i < 1000; ++i) s.app->Sleep(10);
  s.busy = true;
  std::string marker = LogMarker(s.depth);
  // At depth 2 the marker ":#" becomes ":/¯¯¯" for an opening and ":\___" for a closing line.
  // Depth 0 has an empty marker, on which back() would be undefined.
  if (kind != Kind::kPlain && s.depth > 0) {
    marker.back() = kind == Kind::kOpening ? '/' : '\\';
    marker += kind == Kind::kOpening ? "¯¯¯" : "___";
  }
  const std::string line = LogStamp(s.app->Now()) + marker + text + "\r\n";
  AppendLine(RunLogFile(), ToWindows1252(line));
  s.busy = false;
}

}  // namespace

bool RunLogOn() {
  return Log().on;
}
int RunLogDepth() {
  return Log().depth;
}

std::string LogStamp(double days) {
  const DateTimeParts p = DecodeDateTime(days);
  if (p.year < 1900) return "????????_??????__";
  return std::to_string(p.year) + Two(p.month) + Two(p.day) + "_" + Two(p.hour) + Two(p.minute) +
         Two(p.second) + "__";
}

std::string LogMarker(int depth) {
  static const char kSigns[3] = {'|', ':', '#'};  // by i mod 3
  std::string m;
  for (int i = 1; i <= depth; ++i) m += kSigns[i % 3];
  return m;
}

void StartRunLog(platform::Application& app, const std::string& text, bool only_if_exists) {
  namespace fs = std::filesystem;
  const std::string file = RunLogFile();
  const fs::path path = Utf8Path(file);
  std::error_code ec;
  if (only_if_exists && (file.empty() || !fs::exists(path, ec))) return;
  LogState& s = Log();
  s.on = true;
  s.app = &app;
  s.start = app.Now();
  {
    const fs::file_status st = fs::status(path, ec);
    const bool read_only =
        !ec && fs::exists(st) && (st.permissions() & fs::perms::owner_write) == fs::perms::none;
    // The unnamed stream creates or empties the file and closes it at once. This must precede the
    // first entry, as AppendLine does not create files.
    if (!read_only) std::ofstream(path, std::ios::binary | std::ios::trunc);
  }
  s.depth = 0;
  WriteEntry(Kind::kPlain, text.empty() ? "Programm-Anfang" : "Programm-Anfang, " + text);
}

void EndRunLog() {
  LogState& s = Log();
  if (s.on && s.app) {
    const std::int64_t secs = ElapsedSeconds(s.start, s.app->Now());
    const std::int64_t h = secs / 3600;
    // 3725 seconds give h = 1, m = 62 - 60 = 2 and r = 3725 - 3600 - 120 = 5.
    const std::int64_t m = secs / 60 - 60 * h;
    const std::int64_t r = secs - 3600 * h - 60 * m;
    // Written before the switch goes off below, or WriteEntry would drop it.
    WriteEntry(Kind::kPlain, "Programm-Ende (Laufzeit = " + std::to_string(h) + " Stunden + " +
                                 std::to_string(m) + " Minuten + " + std::to_string(r) +
                                 " Sekunden)");
  }
  s.on = false;
  s.app = nullptr;
}

void LogOpen(const std::string& text) {
  // The depth also moves while the log is off; StartRunLog sets it back to 0.
  ++Log().depth;
  WriteEntry(Kind::kOpening, text);
}

void LogClose(const std::string& text) {
  WriteEntry(Kind::kClosing, text);
  LogState& s = Log();
  s.depth = s.depth > 0 ? s.depth - 1 : 0;
}

void LogLine(const std::string& text) {
  WriteEntry(Kind::kPlain, text);
}

}  // namespace support
