// The program's entry, shared by every backend's main(): the mode from the first argument,
// the run log around the whole process, the one seeded generator, and the one window.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace shell {

// args are the command-line arguments after the program name, split by the platform's
// rules. "/S" (any case) runs the screensaver, "/P" does nothing, "/P <window>" and the
// XScreenSaver hack's options run it inside a given window (shell/command_line.h), anything
// else (or no argument) opens the settings window. Returns the process exit code: 0, or 1 for
// a bad option (said on stderr).
// end_process, when given, runs once the run log is closed, while the windows are still up,
// with the exit code: a program that ends the process there leaves taking the windows down to
// the system (Wine without a window manager waits 2 s for every window a program hides).
int RunEntry(platform::Application& app, const std::vector<std::string>& args,
             const std::function<void(int status)>& end_process = {});

// The start parameter of this process (the first argument, "" when there is none).
const std::string& StartParameter();

}  // namespace shell
