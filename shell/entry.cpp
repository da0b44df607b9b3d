#include "shell/entry.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "screensaver/form_schwarz.h"
#include "settings/form_einstellungen.h"
#include "shell/command_line.h"
#include "support/jv_debug_1.h"
#include "support/process_random.h"
#include "support/program_files.h"

namespace shell {
namespace {

std::string& Parameter() {
  static std::string parameter;
  return parameter;
}

}  // namespace

const std::string& StartParameter() {
  return Parameter();
}

int RunEntry(platform::Application& app, const std::vector<std::string>& args,
             const std::function<void(int status)>& end_process) {
  const Command command = ParseCommandLine(args, std::getenv("XSCREENSAVER_WINDOW"));
  if (command.mode == Command::Mode::kError) {
    std::fprintf(stderr, "tunkel: %s\n", command.error.c_str());
    return 1;
  }
  support::SetProgramFiles(app.ProgramFile(), app.UserConfigFolder());
  Parameter() = args.empty() ? std::string() : args.front();
  support::StartRunLog(app, "Start-Parameter = " + Parameter(), true);
  // Seeded from the clock's milliseconds: the fade choice, the tint and the bar orders of
  // every run draw from this one generator.
  const double ms = std::fmod(app.Now() * 86400000.0, 4294967296.0);
  support::ProcessRandom().Seed(static_cast<std::uint32_t>(ms));

  // The windows outlive the run log's end (see end_process).
  std::unique_ptr<screensaver::Tss> ss;
  std::unique_ptr<settings::Tee> ee;
  if (command.mode == Command::Mode::kScreensaver) {
    // A real run over every monitor.
    ss = std::make_unique<screensaver::Tss>(app, 0, app.Monitors());
    ss->FormCreate();
    app.Run();
  } else if (command.mode == Command::Mode::kHosted) {
    screensaver::Tss::Hosted hosted;
    hosted.host = command.host;
    hosted.own_window = command.own_window;
    hosted.preview = command.preview;
    hosted.fade = command.fade;
    hosted.tint = command.tint;
    hosted.count_down = command.count_down;
    // Without the window it names (gone already, or never there) the run ends at once.
    ss = std::make_unique<screensaver::Tss>(app, hosted);
    if (ss->HasWindow()) {
      ss->FormCreate();
      app.Run();
    }
  } else if (command.mode == Command::Mode::kSettings) {
    ee = std::make_unique<settings::Tee>(app);
    ee->FormCreate();
    // /c:HWND: owned by the screen saver settings that asked, centred on them.
    ee->window().SetHostOwner(command.owner);
    ee->window().Show();
    app.Run();
  }
  support::EndRunLog();
  const int status = 0;
  if (end_process) end_process(status);
  return status;
}

}  // namespace shell
