// A full disk for the files this process writes: RLIMIT_FSIZE caps how far a file may grow,
// and a write that crosses the cap is cut short there, as on a disk that fills up. SIGXFSZ is
// ignored meanwhile, so the write fails (EFBIG) instead of ending the process. Linux only:
// TUNKEL_TEST_FILE_SIZE_LIMIT is defined where the class exists.
#pragma once

#if defined(__linux__)
#include <sys/resource.h>

#include <csignal>
#include <cstdint>

#define TUNKEL_TEST_FILE_SIZE_LIMIT 1

namespace tunkel_test {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(std::uintmax_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit capped = saved_;
    capped.rlim_cur = static_cast<rlim_t>(bytes);
    setrlimit(RLIMIT_FSIZE, &capped);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, handler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*handler_)(int) = SIG_DFL;
};

}  // namespace tunkel_test
#endif
