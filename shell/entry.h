// The program's entry, shared by every backend's main(): the mode from the first argument,
// the run log around the whole process, the one seeded generator, and the one window.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace shell {

// args are the command-line arguments after the program name, split by the platform's
// rules. "/S" (any case) runs the screensaver, "/P" does nothing, anything else (or no
// argument) opens the settings window. Returns the process exit code.
int RunEntry(platform::Application& app, const std::vector<std::string>& args);

// The start parameter of this process (the first argument, "" when there is none).
const std::string& StartParameter();

}  // namespace shell
