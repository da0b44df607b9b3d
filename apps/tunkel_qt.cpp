// The Linux program: its start, which loads the program on Qt (apps/qt_launcher.h).
#include "apps/qt_launcher.h"

int main(int argc, char** argv) {
  return LaunchQtProgram(argc, argv, nullptr);
}
