// The start of the Linux program, without Qt: usage and version, the display check, the early
// cover of a screensaver run, then the program on Qt as a module (apps/qt_program.h).
// Loading Qt's libraries takes longer than showing the first picture; the cover shows it
// before they are loaded.
#pragma once

// What main does; `mark` prints tunkel-probe's start-up time marks (nullptr: none).
int LaunchQtProgram(int argc, char** argv, void (*mark)(const char* what));
