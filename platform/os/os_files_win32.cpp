/*
 * Writes a new file through a Win32 handle, using one UTF-16 form of the path for both creating
 * and deleting it. The first error code is kept and skips the later steps, except that the handle
 * is still closed. A failed file is then deleted and the code turned into UTF-8 text.
 */
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>

#include "platform/os/os_files.h"

namespace platform::os {
namespace {

std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  // The first call only counts UTF-16 units and the second fills the string; with an explicit
  // length no terminator is counted.
  const int n =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

// The system's text for an error code, in UTF-8, without the trailing line end.
bool Fail(DWORD error, std::string* reason) {
  if (reason == nullptr) return false;
  wchar_t* text = nullptr;
  // The system allocates the buffer and stores its address in text, so it is copied and then
  // released with LocalFree.
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring w = n > 0 && text != nullptr ? std::wstring(text, n) : std::wstring();
  if (text != nullptr) LocalFree(text);
  while (!w.empty() && (w.back() == L'\r' || w.back() == L'\n' || w.back() == L' ')) w.pop_back();
  // Without a system text the bare number is reported, such as "error 1234".
  if (w.empty()) {
    *reason = "error " + std::to_string(error);
    return false;
  }
  const int m = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0,
                                    nullptr, nullptr);
  reason->assign(static_cast<std::size_t>(m), '\0');
  WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), reason->data(), m, nullptr,
                      nullptr);
  return false;
}

}  // namespace

bool WriteNewFile(const std::string& path, std::string_view bytes, std::string* reason) {
  const std::wstring wide = Wide(path);
  // CREATE_NEW fails on anything in the name's place, links included.
  HANDLE h = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
  if (h == INVALID_HANDLE_VALUE) return Fail(GetLastError(), reason);
  DWORD error = 0;
  std::size_t done = 0;
  while (error == 0 && done < bytes.size()) {
    // WriteFile takes a 32-bit count, so the bytes go in pieces of at most 1 GiB: 2.5 GiB is asked
    // for as 1, 1 and 0.5.
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    DWORD n = 0;
    if (!WriteFile(h, bytes.data() + done, chunk, &n, nullptr)) {
      error = GetLastError();
    } else if (n == 0) {
      error = ERROR_WRITE_FAULT;
    }
    done += n;
  }
  if (error == 0 && !FlushFileBuffers(h)) error = GetLastError();
  if (!CloseHandle(h) && error == 0) error = GetLastError();
  if (error == 0) return true;
  // The handle shares nothing, so deleting works only once it is closed.
  DeleteFileW(wide.c_str());
  return Fail(error, reason);
}

}  // namespace platform::os
