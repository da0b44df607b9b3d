// Runs the screensaver on the headless backend and prints what it did: the run log, the step
// count, the waits and the system calls. No screen needed; the run takes virtual time only.
//
//   tunkel-headless-run [--fade N] [--size WxH] [--key-after MS] [--tint] [--monitor-off]
//
// Without --fade it is a real run (/S) choosing among all fades; with it a preview of fade N
// (negative: turbo). The key that ends the run comes MS after the last step (default 15000).
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/headless/headless.h"
#include "screensaver/form_schwarz.h"
#include "shell/entry.h"
#include "store/subs.h"
#include "support/jv_debug_1.h"
#include "support/program_files.h"

int main(int argc, char** argv) {
  int fade = 0, w = 1024, h = 768;
  long long key_after = 15000;
  bool tint = false, monitor_off = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--fade" && i + 1 < argc) {
      fade = std::atoi(argv[++i]);
    } else if (a == "--size" && i + 1 < argc && std::sscanf(argv[++i], "%dx%d", &w, &h) == 2) {
    } else if (a == "--key-after" && i + 1 < argc) {
      key_after = std::atoll(argv[++i]);
    } else if (a == "--tint") {
      tint = true;
    } else if (a == "--monitor-off") {
      monitor_off = true;
    } else {
      std::fprintf(stderr,
                   "usage: %s [--fade N] [--size WxH] [--key-after MS] [--tint] [--monitor-off]\n",
                   argv[0]);
      return 2;
    }
  }

  platform::headless::HeadlessApp app(w, h);
  const auto folder = std::filesystem::temp_directory_path() / "tunkel-headless-run";
  std::filesystem::create_directories(folder);
  app.SetProgramFile((folder / "tunkel").string());
  support::SetProgramFiles(app.ProgramFile(), app.UserConfigFolder());
  std::array<bool, 23> all;
  all.fill(true);
  store::WriteSettings(all, monitor_off, true, tint, false);
  const std::string log = support::RunLogFile();
  std::ofstream(log, std::ios::binary | std::ios::trunc).flush();

  int N = 0, steps = 0;
  std::int64_t last_step = 0;
  if (fade == 0) {
    // A real run through the entry; the key comes long after any fade could end.
    app.KeyAt(2000000 + key_after, 'A');
    shell::RunEntry(app, {"/S"});
  } else {
    support::StartRunLog(app, "Start-Parameter = (headless preview)", true);
    screensaver::Tss ss(app, fade, app.Monitors());
    ss.on_step_drawn = [&](int k) {
      if (k == ss.report().N - 1) {
        last_step = app.NowMs();
        app.KeyAt(last_step + key_after, 'A');
      }
    };
    ss.FormCreate();
    N = ss.report().N;
    steps = ss.report().steps_drawn;
    support::EndRunLog();
  }

  std::ifstream in(log, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);  // Windows-1252, CR LF
  if (fade != 0) {
    std::printf("fade %d at %dx%d: N = %d, steps drawn %d, last step at %lld ms\n", fade, w, h, N,
                steps, static_cast<long long>(last_step));
  }
  std::printf("virtual time %lld ms, idle passes %lld, waits %lld\n",
              static_cast<long long>(app.NowMs()), static_cast<long long>(app.IdlePasses()),
              static_cast<long long>(app.Waits()));
  for (const char* what : {"monitor_low_power", "terminate", "copy_screen"}) {
    std::printf("%s: %zu\n", what, app.CallsOf(what).size());
  }
  std::filesystem::remove_all(folder);
  return 0;
}
