// The Linux program's start.
#include "apps/qt_launcher.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "apps/qt_program.h"
#include "platform/qt/qt_start.h"
#include "shell/command_line.h"
#include "shell/usage.h"

namespace {

// How long the X server may take to answer the connection before the program gives up.
constexpr int kDisplayTimeoutMs = 5000;

// Qt's own -display option, as QApplication will read it.
std::string DisplayOption(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i) {
    const std::string a = argv[i];
    if (a == "-display" || a == "--display") return argv[i + 1];
  }
  return "";
}

bool IsPreviewSwitch(int argc, char** argv) {
  if (argc < 2) return false;
  const std::string a = argv[1];
  return a.size() == 2 && a[0] == '/' && (a[1] == 'p' || a[1] == 'P');
}

// The program file's name, which its settings file and run log are named after.
std::string ProgramName(const char* argv0) {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && !exe.filename().empty()) return exe.filename().string();
  return std::filesystem::path(argv0 != nullptr ? argv0 : "tunkel").filename().string();
}

std::unique_ptr<platform::qt::EarlyCover>& Early() {
  static std::unique_ptr<platform::qt::EarlyCover> cover;
  return cover;
}

void DropEarlyCover() {
  Early().reset();
}

}  // namespace

int LaunchQtProgram(int argc, char** argv, void (*mark)(const char* what)) {
  const std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
  // Usage and version need no display and leave the run log alone.
  switch (shell::InfoRequestOf(args)) {
    case shell::InfoRequest::kHelp:
      std::fputs(shell::UsageText(ProgramName(argv[0])).c_str(), stdout);
      return 0;
    case shell::InfoRequest::kVersion:
      std::fputs(shell::VersionText(ProgramName(argv[0])).c_str(), stdout);
      return 0;
    case shell::InfoRequest::kNone:
      break;
  }
  const shell::Command::Mode mode =
      shell::ParseCommandLine(args, std::getenv("XSCREENSAVER_WINDOW")).mode;
  // The settings window keeps Qt's way to the session bus: autolaunch finds the bus already
  // registered on the display, where a screen reader would be. The screensaver runs have no
  // use for it and must not start one.
  if (mode != shell::Command::Mode::kSettings) platform::qt::KeepOffUnsetSessionBus();
  std::string problem;
  if (mode == shell::Command::Mode::kScreensaver) {
    Early() = platform::qt::EarlyCover::Show(DisplayOption(argc, argv), kDisplayTimeoutMs, problem);
    if (Early() != nullptr && mark != nullptr) mark("first-frame");
  } else {
    problem = platform::qt::CheckX11Display(DisplayOption(argc, argv), kDisplayTimeoutMs);
  }
  if (!problem.empty()) {
    // /P shows nothing and ends at once: it needs no screen, so it runs without one.
    if (!IsPreviewSwitch(argc, argv)) {
      std::fprintf(stderr, "tunkel: %s\n", problem.c_str());
      std::fflush(stderr);
      std::_Exit(1);  // the connection attempt may still hang on its thread
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  }

  std::string error;
  const auto run = reinterpret_cast<TunkelQtMain>(
      platform::qt::LoadModuleEntry(kTunkelQtModule, kTunkelQtMainName, error));
  if (run == nullptr) {
    Early().reset();
    std::fprintf(stderr, "tunkel: cannot load the program's part on Qt: %s\n", error.c_str());
    return 1;
  }
  if (mark != nullptr) mark("module");
  const TunkelQtStart start{mark, Early() != nullptr ? &DropEarlyCover : nullptr};
  const int status = run(argc, argv, &start);
  Early().reset();
  return status;
}
