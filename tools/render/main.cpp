/*
 * Collects the modes that register themselves during static initialisation and hands control to
 * one of them. The arguments go unchanged to the chosen mode, whose result becomes the exit
 * status. Without a match, the usage of each registered mode is printed and the bad-input status
 * returned.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "tools/render/modes.h"

namespace render {

namespace {
struct Entry {
  const char* flag;
  const char* usage;
  RenderMode::Run run;
};
// A local static is built on first use, so it is ready for RenderMode constructors in other source
// files, whose order of initialisation is not fixed.
std::vector<Entry>& Modes() {
  static std::vector<Entry> modes;
  return modes;
}
}  // namespace

RenderMode::RenderMode(const char* flag, const char* usage, Run run) {
  Modes().push_back({flag, usage, run});
}

std::string OptionValue(const std::vector<std::string>& args, const std::string& name,
                        bool* missing) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] != name) continue;
    // The first occurrence with a following argument wins, and that argument is taken even if it
    // looks like an option.
    if (i + 1 < args.size()) return args[i + 1];
    if (missing) *missing = true;
  }
  return {};
}

}  // namespace render

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Registration order decides first: the earliest registered mode whose flag appears anywhere in
  // args is run.
  for (const auto& m : render::Modes())
    for (const std::string& a : args)
      if (a == m.flag) return m.run(args);
  std::fprintf(stderr, "usage:\n");
  for (const auto& m : render::Modes()) std::fprintf(stderr, "  tunkel-render %s\n", m.usage);
  return render::kBadInput;
}
