// The main() of the Qt test programs: a 1024 x 768 offscreen screen at 96 dpi unless the
// caller chose a platform (the Xvfb runs set QT_QPA_PLATFORM=xcb), then every test.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

#include "platform/qt/qt_backend.h"

int main(int argc, char** argv) {
  QTemporaryDir dir;
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
    const QString config = dir.filePath("screens.json");
    QFile f(config);
    if (f.open(QIODevice::WriteOnly)) {
      f.write(R"({"screens":[{"name":"S0","x":0,"y":0,"width":1024,"height":768,)"
              R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");
      f.close();
    }
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit().constData(), 1);
  }
  platform::qt::PrepareEnvironment();
  QApplication qt_app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
