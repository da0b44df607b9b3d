// The run log: a text file beside the program (support::RunLogFile()) that the program
// writes into only when it exists at start. Each line carries a time stamp and a nesting
// marker; writing never disturbs the program (file errors lose the line, nothing more).
#pragma once

#include <string>

#include "platform/platform.h"

namespace support {

// The on-switch: entries are written only while it is on.
bool RunLogOn();
// Number of open blocks (-1 before the log was ever started).
int RunLogDepth();

// Starts the log: with only_if_exists and no log file, the log stays off and nothing is
// created. Otherwise empties the file and writes "Programm-Anfang, " + text. The clock and
// the sleeps of the log are the application's from now on.
void StartRunLog(platform::Application& app, const std::string& text, bool only_if_exists);
// Writes the end line with the run time and switches the log off.
void EndRunLog();
// Opens a block (depth + 1, then an opening line), closes one (a closing line, then
// depth - 1, never below 0), or writes a plain line. Texts are UTF-8; the file is
// Windows-1252 with CR LF line ends.
void LogOpen(const std::string& text);
void LogClose(const std::string& text);
void LogLine(const std::string& text);

// The 17-character time stamp of a date-time, "20261217_093005__" ("????????_??????__"
// before 1900), and the nesting marker of a depth (":#|:" at depth 4).
std::string LogStamp(double days);
std::string LogMarker(int depth);

}  // namespace support
