// Conversions between the platform layer's values and Qt's: texts, colours, mouse buttons,
// shift state, key codes and fonts.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <string>

#include "platform/platform.h"

namespace platform::qt {

inline QString ToQ(const std::string& s) {
  return QString::fromStdString(s);
}

QColor ToQColor(canvas::Colour colour);

// False for buttons the platform layer does not know.
bool ToButton(Qt::MouseButton button, MouseButton& out);

ShiftState ShiftOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);

// The Windows virtual-key code of a Qt key (Qt::Key), 0 when there is none. `keypad`: the key
// came from the numeric keypad.
int VirtualKey(int qt_key, bool keypad);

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

}  // namespace platform::qt
