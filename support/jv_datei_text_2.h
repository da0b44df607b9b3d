// File helpers: one line out of a text file, and a whole file replaced at once (from bytes or
// from lines).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace support {

// Line n (1-based) of a text file without its line end (CR LF or LF), or "" when n < 1, the
// file is missing, has fewer than n lines, or cannot be read.
std::string ReadTextFileLine(const std::string& file, int n);

// Makes the bytes the whole new content of the file, at once: they go into a temporary file
// beside it (the file's name + ".tmp"), are flushed to the disk, and the temporary is renamed
// over the file. A failure thus leaves the old file exactly as it was, and a link in the
// file's place is replaced, never followed. A temporary left by a write that was cut off
// (the program killed) is removed first. The folder must exist. A read-only file and a folder
// in the file's place are not replaced. On failure returns false with the system's reason in
// *reason (when given).
bool ReplaceFile(const std::string& file, std::string_view bytes, std::string* reason = nullptr);

// Writes the lines, each followed by CR LF, as the whole new content of the file with
// ReplaceFile, after creating the folder part and every missing folder above it. Returns how
// many were written: all of them, or 0 when the file could not be replaced (the old file is
// then as it was; *reason says why).
int WriteTextFileLines(const std::string& file, const std::vector<std::string>& lines,
                       std::string* reason = nullptr);
int WriteTextFileLine(const std::string& file, const std::string& text,
                      std::string* reason = nullptr);

// UTF-8 to Windows-1252; characters the code page lacks (and broken UTF-8) become '?'.
std::string ToWindows1252(std::string_view utf8);

}  // namespace support
