// tunkel-probe: the tunkel program plus lines on stderr with the wall-clock times of its start,
// of the screensaver's first picture on screen, of the program on Qt loaded, of the Qt
// application and the backend being ready, of the start and end of the screen copy, and of the
// first picture of Qt's screensaver window (over the early cover, if there was one), for the
// start-up benchmark (scripts/bench-linux.sh). Not installed.
#include <time.h>

#include <cstdio>

#include "apps/qt_launcher.h"

namespace {
// "<what>-ns <wall-clock nanoseconds>" on stderr.
void Mark(const char* what) {
  timespec t{};
  clock_gettime(CLOCK_REALTIME, &t);
  std::fprintf(stderr, "%s-ns %lld\n", what,
               static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec);
  std::fflush(stderr);
}
}  // namespace

int main(int argc, char** argv) {
  Mark("main");
  return LaunchQtProgram(argc, argv, &Mark);
}
