// The Linux program on Qt, loaded by its start (qt_launcher.cpp): Qt's application object,
// then the program's entry.
#include <QApplication>
#include <string>
#include <vector>

#include "apps/qt_program.h"
#include "platform/qt/qt_backend.h"
#include "shell/entry.h"

extern "C" __attribute__((visibility("default"))) int tunkel_qt_main(int argc, char** argv,
                                                                     const TunkelQtStart* start) {
  platform::qt::PrepareEnvironment();
  platform::qt::StartFontConfiguration();
  auto mark = [start](const char* what) {
    if (start->mark != nullptr) start->mark(what);
  };
  QApplication qt_app(argc, argv);  // takes Qt's own options (-display, ...) out of argv
  mark("qapplication");
  platform::qt::QtApp app;
  mark("backend");
  if (start->mark != nullptr) {
    // With an early cover the first frame was on screen before Qt was loaded; Qt's window
    // comes over it later.
    const bool early = start->drop_early_cover != nullptr;
    platform::qt::OnFirstScreensaverFrame([mark, early] {
      if (!early) mark("first-frame");
      mark("window-frame");
    });
    platform::qt::OnScreenCopy([mark] { mark("copy-begin"); }, [mark] { mark("copy-end"); });
  }
  if (start->drop_early_cover != nullptr)
    platform::qt::OnScreensaverShown([drop = start->drop_early_cover] { drop(); });
  const std::vector<std::string> args(argv + 1, argv + argc);
  return shell::RunEntry(app, args);
}
