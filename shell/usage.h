// What the program says about itself on the command line: --help and --version. The texts
// are kept here, in one place, so that new options join the usage where the others are.
#pragma once

#include <string>
#include <vector>

namespace shell {

enum class InfoRequest { kNone, kHelp, kVersion };

// The first argument asks for the usage ("--help", "-h") or the version ("--version");
// anything else is a mode for RunEntry.
InfoRequest InfoRequestOf(const std::vector<std::string>& args);

// The usage of the Linux program; `program` is the program file's name, which the settings
// file and the run log are named after.
std::string UsageText(const std::string& program);
// "<name> <version>" with the build's version.
std::string VersionText(const std::string& program);

}  // namespace shell
