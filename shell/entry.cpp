#include "shell/entry.h"

#include <cmath>
#include <cstdint>
#include <memory>

#include "screensaver/form_schwarz.h"
#include "settings/form_einstellungen.h"
#include "support/jv_debug_1.h"
#include "support/process_random.h"
#include "support/program_files.h"

namespace shell {
namespace {

std::string& Parameter() {
  static std::string parameter;
  return parameter;
}

// Upper case for the comparison; only ASCII letters can make "/S" or "/P".
std::string Upper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

}  // namespace

const std::string& StartParameter() {
  return Parameter();
}

int RunEntry(platform::Application& app, const std::vector<std::string>& args,
             const std::function<void(int status)>& end_process) {
  support::SetProgramFiles(app.ProgramFile(), app.UserConfigFolder());
  Parameter() = args.empty() ? std::string() : args.front();
  support::StartRunLog(app, "Start-Parameter = " + Parameter(), true);
  // Seeded from the clock's milliseconds: the fade choice, the tint and the bar orders of
  // every run draw from this one generator.
  const double ms = std::fmod(app.Now() * 86400000.0, 4294967296.0);
  support::ProcessRandom().Seed(static_cast<std::uint32_t>(ms));

  const std::string mode = Upper(Parameter());
  // The windows outlive the run log's end (see end_process).
  std::unique_ptr<screensaver::Tss> ss;
  std::unique_ptr<settings::Tee> ee;
  if (mode == "/S") {
    // A real run over every monitor.
    ss = std::make_unique<screensaver::Tss>(app, 0, app.Monitors());
    ss->FormCreate();
    app.Run();
  } else if (mode != "/P") {
    ee = std::make_unique<settings::Tee>(app);
    ee->FormCreate();
    ee->window().Show();
    app.Run();
  }
  support::EndRunLog();
  const int status = 0;
  if (end_process) end_process(status);
  return status;
}

}  // namespace shell
