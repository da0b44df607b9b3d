// Modes of tunkel-render. Each mode lives in its own source file and registers itself with a
// static RenderMode object; main picks the mode named by the first argument.
#pragma once

#include <string>
#include <vector>

namespace render {

// Exit status for bad arguments or input (no output file is written then).
constexpr int kBadInput = 2;

struct RenderMode {
  // flag: the first argument that selects the mode ("--ops"); usage: one line of help.
  // run gets all arguments (flag included) and returns the exit status.
  using Run = int (*)(const std::vector<std::string>& args);
  RenderMode(const char* flag, const char* usage, Run run);
};

// Value of "--name VALUE" in args, or empty when absent; sets *missing when the flag is
// last and has no value.
std::string OptionValue(const std::vector<std::string>& args, const std::string& name,
                        bool* missing = nullptr);

}  // namespace render
