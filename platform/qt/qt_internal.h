// Shared inside the Qt backend: the application state, the window and the image registry.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/qt_backend.h"

class QObject;
class QWidget;

namespace platform::qt {

class QtWindow;
class QtImage;

// The faces the program asks for, mapped onto fonts this machine has.
class FontTable {
 public:
  // Loads the fonts of Debian's fonts-wine when they are installed.
  void Load();
  QFont Make(const Font& font) const;
  // The loaded bitmap font that is made bold by hand ("" when not loaded).
  const QString& BitmapFamily() const { return ms_sans_serif_; }

 private:
  QString ms_sans_serif_;  // family names of the loaded fonts ("" when not loaded)
  QString tahoma_;
};

struct QtApp::State {
  QtApp* app = nullptr;
  bool terminated = false;
  std::vector<QtWindow*> windows;  // live windows in creation order
  QtWindow* main = nullptr;        // the first window created, while it lives
  bool main_taken = false;         // a main window was created (it stays the first one)
  QtWindow* last_shown = nullptr;
  std::vector<QtImage*> images;  // live image controls
  FontTable fonts;
  std::unique_ptr<QObject> key_filter;
  // Grows with every input event and timer tick: what ends a WaitMessage.
  unsigned long long activity = 0;

  // Hands every image's dirty rectangle to Qt as an update of just that rectangle.
  void FlushImages();
  void Forget(QtWindow* window);
};

std::unique_ptr<Window> MakeWindow(QtApp::State& state, WindowKind kind, const std::string& name);
QWidget* TopWidget(const QtWindow& window);
// Key preview: hands a key press in `window` to its handler; true when the key was used up
// (Enter pressed the default button).
bool DeliverKey(QtWindow& window, int qt_key, Qt::KeyboardModifiers modifiers, bool keypad);

QColor ToQColor(canvas::Colour colour);
ShiftState ShiftOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);

}  // namespace platform::qt
