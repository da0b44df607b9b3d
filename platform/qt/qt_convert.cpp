// Conversions between the platform layer's values and Qt's.
#include "platform/qt/qt_convert.h"

#include <QFile>
#include <QFontDatabase>
#include <QStringList>
#include <algorithm>

namespace platform::qt {

QColor ToQColor(canvas::Colour c) {
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

ShiftState ShiftOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
  ShiftState s;
  s.shift = (modifiers & Qt::ShiftModifier) != 0;
  s.ctrl = (modifiers & Qt::ControlModifier) != 0;
  s.alt = (modifiers & Qt::AltModifier) != 0;
  s.left = (buttons & Qt::LeftButton) != 0;
  s.right = (buttons & Qt::RightButton) != 0;
  s.middle = (buttons & Qt::MiddleButton) != 0;
  return s;
}

int VirtualKey(int k, bool keypad) {
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return 'A' + (k - Qt::Key_A);
  if (k >= Qt::Key_0 && k <= Qt::Key_9)
    return keypad ? 0x60 + (k - Qt::Key_0) : '0' + (k - Qt::Key_0);
  if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return 0x70 + (k - Qt::Key_F1);
  switch (k) {
    case Qt::Key_Backspace:
      return key::kBack;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return key::kTab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return key::kReturn;
    case Qt::Key_Shift:
      return key::kShift;
    case Qt::Key_Control:
      return key::kControl;
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
      return key::kMenu;
    case Qt::Key_Pause:
      return 0x13;
    case Qt::Key_CapsLock:
      return 0x14;
    case Qt::Key_Escape:
      return key::kEscape;
    case Qt::Key_Space:
      return key::kSpace;
    case Qt::Key_PageUp:
      return 0x21;
    case Qt::Key_PageDown:
      return 0x22;
    case Qt::Key_End:
      return 0x23;
    case Qt::Key_Home:
      return 0x24;
    case Qt::Key_Left:
      return key::kLeft;
    case Qt::Key_Up:
      return key::kUp;
    case Qt::Key_Right:
      return key::kRight;
    case Qt::Key_Down:
      return key::kDown;
    case Qt::Key_Print:
      return 0x2C;
    case Qt::Key_Insert:
      return 0x2D;
    case Qt::Key_Delete:
      return 0x2E;
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
      return 0x5B;
    case Qt::Key_Super_R:
      return 0x5C;
    case Qt::Key_Menu:
      return 0x5D;
    case Qt::Key_Asterisk:
      return keypad ? 0x6A : 0xBB;
    case Qt::Key_Plus:
      return keypad ? 0x6B : 0xBB;
    case Qt::Key_Minus:
      return keypad ? 0x6D : 0xBD;
    case Qt::Key_Period:
      return keypad ? 0x6E : 0xBE;
    case Qt::Key_Slash:
      return keypad ? 0x6F : 0xBF;
    case Qt::Key_NumLock:
      return 0x90;
    case Qt::Key_ScrollLock:
      return 0x91;
    case Qt::Key_Comma:
      return 0xBC;
    case Qt::Key_Semicolon:
      return 0xBA;
    case Qt::Key_Equal:
      return 0xBB;
    case Qt::Key_QuoteLeft:
      return 0xC0;
    case Qt::Key_BracketLeft:
      return 0xDB;
    case Qt::Key_Backslash:
      return 0xDC;
    case Qt::Key_BracketRight:
      return 0xDD;
    case Qt::Key_Apostrophe:
      return 0xDE;
    default:
      return 0;
  }
}

bool ToButton(Qt::MouseButton b, MouseButton& out) {
  switch (b) {
    case Qt::LeftButton:
      out = MouseButton::kLeft;
      return true;
    case Qt::RightButton:
      out = MouseButton::kRight;
      return true;
    case Qt::MiddleButton:
      out = MouseButton::kMiddle;
      return true;
    default:
      return false;
  }
}

void FontTable::Load() {
  auto load = [](const char* path) {
    if (!QFile::exists(path)) return QString();
    int id = QFontDatabase::addApplicationFont(path);
    if (id < 0) return QString();
    QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QString() : families.first();
  };
  ms_sans_serif_ = load("/usr/share/wine/fonts/ms_sans_serif.ttf");
  // Only the regular Tahoma: fonts-wine's tahomabd.ttf is bold in its bitmap strikes (9 to
  // 16 pixels) alone; its outlines carry the regular weight (at 27 pixels "27" has the same
  // ink as in tahoma.ttf, measured). With it loaded, Qt takes it as the real bold face and
  // draws large bold text (the count-down) regular; without it, Qt emboldens Tahoma itself.
  tahoma_ = load("/usr/share/wine/fonts/tahoma.ttf");
}

QFont FontTable::Make(const Font& f) const {
  QString face = QString::fromStdString(f.face);
  // The MS Sans Serif of fonts-wine is a bitmap font of one size (13-pixel lines: the
  // 8-point size, character height 11). Other heights take Tahoma, its scalable successor.
  if (face == QLatin1String("MS Sans Serif") && !ms_sans_serif_.isEmpty() &&
      (f.height < 10 || f.height > 12)) {
    face = QStringLiteral("Tahoma");
  }
  QFont q;
  if (face == QLatin1String("MS Sans Serif") && !ms_sans_serif_.isEmpty()) {
    q.setFamily(ms_sans_serif_);
  } else if (face == QLatin1String("Tahoma") && !tahoma_.isEmpty()) {
    q.setFamily(tahoma_);
  } else if (face == QLatin1String("MS Sans Serif") || face == QLatin1String("Tahoma")) {
    q = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  } else {
    q.setFamily(face);
  }
  q.setStyleHint(QFont::SansSerif);
  // The character height in pixels, as the GDI's negative font height means it.
  q.setPixelSize(std::max(1, f.height));
  q.setBold(f.bold);
  if (f.bold && !ms_sans_serif_.isEmpty() && q.family() == ms_sans_serif_)
    q.setLetterSpacing(QFont::AbsoluteSpacing, 1);  // drawn bold by SyntheticBoldStyle
  return q;
}

}  // namespace platform::qt
