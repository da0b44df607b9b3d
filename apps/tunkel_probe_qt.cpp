// tunkel-probe: the tunkel program plus lines on stderr with the wall-clock times of its start,
// of the Qt application and the backend being ready, of the start and end of the screen copy,
// and of the screensaver window's first picture on screen, for the start-up benchmark
// (scripts/bench-linux.sh). Not installed.
#include <time.h>

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/qt/qt_backend.h"
#include "shell/command_line.h"
#include "shell/entry.h"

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
  platform::qt::PrepareEnvironment();
  platform::qt::StartFontConfiguration();
  // As the program does (apps/tunkel_qt.cpp).
  const std::vector<std::string> raw_args(argv + std::min(argc, 1), argv + argc);
  if (shell::ParseCommandLine(raw_args, std::getenv("XSCREENSAVER_WINDOW")).mode !=
      shell::Command::Mode::kSettings)
    platform::qt::KeepOffUnsetSessionBus();
  QApplication qt_app(argc, argv);
  Mark("qapplication");
  platform::qt::QtApp app;
  Mark("backend");
  platform::qt::OnFirstScreensaverFrame([] { Mark("first-frame"); });
  platform::qt::OnScreenCopy([] { Mark("copy-begin"); }, [] { Mark("copy-end"); });
  const std::vector<std::string> args(argv + 1, argv + argc);
  return shell::RunEntry(app, args);
}
