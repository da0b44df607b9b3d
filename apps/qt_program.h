// Between the Linux program's small start (tunkel_qt.cpp, tunkel_probe_qt.cpp: no Qt) and the
// program on Qt, which that start loads as a module once the first picture of a screensaver
// run is on screen (tunkel_qt_program.cpp). Plain C, as dlsym finds it.
#pragma once

extern "C" {

struct TunkelQtStart {
  // Prints a start-up time mark ("qapplication", "backend", "copy-begin", ...); nullptr
  // outside tunkel-probe.
  void (*mark)(const char* what);
  // Takes the early cover off the screen; nullptr when none is up. Called once the
  // screensaver windows show their pictures above it.
  void (*drop_early_cover)();
};

// The program on Qt: what main would be, after the start. argv as main's.
using TunkelQtMain = int (*)(int argc, char** argv, const TunkelQtStart* start);

}  // extern "C"

// The module's file name (found through the start's run path) and its entry's name.
inline constexpr const char kTunkelQtModule[] = "tunkel-qt.so";
inline constexpr const char kTunkelQtMainName[] = "tunkel_qt_main";
