// tunkel.scr: the Windows program. The screen saver control starts it with /S, /P <window> or
// /C:<window> (settings); Explorer's "Test" and "Configure" do the same.
#include "platform/win32/win32_inc.h"

#include <shellapi.h>

#include <string>
#include <vector>

#include "platform/win32/win32_app.h"
#include "platform/win32/win32_text.h"
#include "shell/entry.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // The arguments after the program name, split by the system's command-line rules.
  std::vector<std::string> args;
  int argc = 0;
  if (LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc)) {
    for (int i = 1; i < argc; ++i) args.push_back(platform::win32::Narrow(argv[i]));
    LocalFree(argv);
  }
  platform::win32::Win32App app;
  // The log is closed: the process ends with its windows still up, and the system takes them
  // all down at once (Wine hides each one on its own and, without a window manager, waits up
  // to 2 s for each).
  return shell::RunEntry(app, args, [](int status) { ExitProcess(static_cast<UINT>(status)); });
}
