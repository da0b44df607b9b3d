// File calls the standard library lacks. Paths are UTF-8 on every platform.
#pragma once

#include <string>
#include <string_view>

namespace platform::os {

// Creates the file, writes the bytes, flushes them through to the disk and closes it. The
// file must not exist yet: a file or a link in its place (a dangling one too) makes it fail,
// and a link is never followed. On any failure it removes what it created and returns false
// with the system's reason in *reason.
bool WriteNewFile(const std::string& path, std::string_view bytes, std::string* reason);

}  // namespace platform::os
