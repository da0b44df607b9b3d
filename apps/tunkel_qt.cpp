// The Linux program: Qt's application object, then the program's entry.
#include <QApplication>
#include <string>
#include <vector>

#include "platform/qt/qt_backend.h"
#include "shell/entry.h"

int main(int argc, char** argv) {
  platform::qt::PrepareEnvironment();
  QApplication qt_app(argc, argv);  // takes Qt's own options (-display, ...) out of argv
  platform::qt::QtApp app;
  const std::vector<std::string> args(argv + 1, argv + argc);
  return shell::RunEntry(app, args);
}
