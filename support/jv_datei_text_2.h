// Text-file helpers: one line out of a text file, and a whole file written from lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace support {

// Line n (1-based) of a text file without its line end (CR LF or LF), or "" when n < 1, the
// file is missing, has fewer than n lines, or cannot be read.
std::string ReadTextFileLine(const std::string& file, int n);

// Writes the lines, each followed by CR LF, as the whole new content of the file and returns
// how many were written. The folder part (up to the last '\' or '/') is created first. The
// file is replaced at once by renaming a finished temporary file of the same folder over it,
// so a failure leaves the old file exactly as it was. A read-only file is not replaced.
int WriteTextFileLines(const std::string& file, const std::vector<std::string>& lines);
int WriteTextFileLine(const std::string& file, const std::string& text);

// UTF-8 to Windows-1252; characters the code page lacks (and broken UTF-8) become '?'.
std::string ToWindows1252(std::string_view utf8);

}  // namespace support
