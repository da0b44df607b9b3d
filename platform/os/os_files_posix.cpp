/*
 * Writes a new file through raw descriptor calls; the first error is kept in one variable, later
 * steps are skipped, and a failed file is closed, then unlinked.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/os/os_files.h"

namespace platform::os {
namespace {

bool Fail(int error, std::string* reason) {
  if (reason != nullptr) *reason = std::system_category().message(error);
  return false;
}

}  // namespace

bool WriteNewFile(const std::string& path, std::string_view bytes, std::string* reason) {
  // O_EXCL with O_CREAT fails on anything in the name's place, links included.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return Fail(errno, reason);
  int error = 0;
  std::size_t done = 0;
  while (error == 0 && done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    // A short write moves done forward and the loop sends the rest; EINTR matches no branch, so
    // the same bytes are tried again.
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno != EINTR) {
      error = errno;
    } else if (n == 0) {
      error = EIO;  // a regular file that takes nothing
    }
  }
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  // Closes after a failure too, but an earlier error stays the one reported.
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0) return true;
  ::unlink(path.c_str());
  return Fail(error, reason);
}

}  // namespace platform::os
