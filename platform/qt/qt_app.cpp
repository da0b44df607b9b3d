// The application object on Qt: message loop, time, screen, system services, fonts, keys.
#include <unistd.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QEvent>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/qt/qt_internal.h"

namespace platform::qt {

// x11_power.cpp, x11_screen.cpp
void X11MonitorStandby();
bool X11CopyScreen(canvas::Bitmap& out);

void PrepareEnvironment() {
  setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
  setenv("QT_FONT_DPI", "96", 1);
  // A scale factor of the user's would break the one-pixel-per-pixel rule as well.
  unsetenv("QT_SCALE_FACTOR");
  unsetenv("QT_SCREEN_SCALE_FACTORS");
}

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

namespace {

// Key preview for every window of the application: a key press reaches the window's handler
// before any control sees it. Qt hands a key from the system to the window first (a QWindow),
// then to the focused widget and its parents; looking at the QWindow sees each key once.
class KeyPreview : public QObject {
 public:
  explicit KeyPreview(QtApp::State& state) : state_(state) {}

 protected:
  bool eventFilter(QObject* target, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::Wheel:
      case QEvent::Close:
        ++state_.activity;
        break;
      default:
        break;
    }
    if (event->type() != QEvent::KeyPress || !target->isWindowType()) return false;
    auto* handle = static_cast<QWindow*>(target);
    for (QtWindow* w : state_.windows) {
      QWidget* top = TopWidget(*w);
      if (top->windowHandle() == handle) {
        auto* key = static_cast<QKeyEvent*>(event);
        return DeliverKey(*w, key->key(), key->modifiers(),
                          (key->modifiers() & Qt::KeypadModifier) != 0);
      }
    }
    return false;
  }

 private:
  QtApp::State& state_;
};

// MS Sans Serif is a bitmap font without a bold face, and Qt does not embolden bitmaps. The
// GDI makes such a font bold by one more pixel of spacing per character and a second stroke
// one pixel to the right: the font carries the spacing, this style draws the second stroke.
class SyntheticBoldStyle : public QProxyStyle {
 public:
  SyntheticBoldStyle(const QString& base, QString family)
      : QProxyStyle(base), family_(std::move(family)) {}

  void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& pal,
                    bool enabled, const QString& text,
                    QPalette::ColorRole role = QPalette::NoRole) const override {
    QProxyStyle::drawItemText(painter, rect, flags, pal, enabled, text, role);
    const QFont f = painter->font();
    if (f.bold() && f.family() == family_)
      QProxyStyle::drawItemText(painter, rect.translated(1, 0), flags, pal, enabled, text, role);
  }

 private:
  QString family_;
};

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  return home != nullptr ? home : "";
}

}  // namespace

void FontTable::Load() {
  auto load = [](const char* path) {
    if (!QFile::exists(path)) return QString();
    int id = QFontDatabase::addApplicationFont(path);
    if (id < 0) return QString();
    QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QString() : families.first();
  };
  ms_sans_serif_ = load("/usr/share/wine/fonts/ms_sans_serif.ttf");
  tahoma_ = load("/usr/share/wine/fonts/tahoma.ttf");
  if (!tahoma_.isEmpty()) load("/usr/share/wine/fonts/tahomabd.ttf");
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

QtApp::QtApp() : state_(std::make_unique<State>()) {
  state_->app = this;
  state_->fonts.Load();
  if (!state_->fonts.BitmapFamily().isEmpty() && QApplication::style() != nullptr &&
      dynamic_cast<SyntheticBoldStyle*>(QApplication::style()) == nullptr) {
    QApplication::setStyle(
        new SyntheticBoldStyle(QApplication::style()->name(), state_->fonts.BitmapFamily()));
  }
  state_->key_filter = std::make_unique<KeyPreview>(*state_);
  qApp->installEventFilter(state_->key_filter.get());
  // Whatever loop is about to sleep (ours, a message box's), what was drawn is shown first.
  if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance()) {
    State* s = state_.get();
    QObject::connect(d, &QAbstractEventDispatcher::aboutToBlock, state_->key_filter.get(),
                     [s] { s->FlushImages(); });
  }
}

QtApp::~QtApp() {
  qApp->removeEventFilter(state_->key_filter.get());
}

void QtApp::ProcessMessages() {
  state_->FlushImages();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  // Handlers that ran may have drawn: show that now too.
  state_->FlushImages();
  QCoreApplication::sendPostedEvents();
}

void QtApp::WaitMessage(int timeout_ms) {
  if (state_->terminated) return;
  state_->FlushImages();
  if (timeout_ms == 0) return;
  // Qt waits only by running what arrives (the caller's next ProcessMessages runs the rest).
  // Its own housekeeping events do not end the wait: only input, a timer tick of ours, the
  // timeout or termination do.
  bool timed_out = false;
  QTimer timer;
  if (timeout_ms > 0) {
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &timer, [&timed_out] { timed_out = true; });
    timer.start(timeout_ms);
  }
  const unsigned long long activity = state_->activity;
  while (!timed_out && !state_->terminated && state_->activity == activity) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    state_->FlushImages();
  }
}

void QtApp::Run() {
  // Our own loop instead of exec(): Qt drops a quit() that came before exec(), and the entry
  // may terminate before the loop starts.
  while (!state_->terminated) {
    state_->FlushImages();
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
}

void QtApp::Terminate() {
  state_->terminated = true;
  if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance()) d->wakeUp();
}

bool QtApp::Terminated() const {
  return state_->terminated;
}

void QtApp::BringToFront() {
  QtWindow* w = state_->last_shown;
  if (w == nullptr) return;
  QWidget* top = TopWidget(*w);
  if (!top->isVisible()) return;
  top->raise();
  if (QApplication::activeWindow() != top) top->activateWindow();
}

double QtApp::Now() {
  QDateTime now = QDateTime::currentDateTime();
  return static_cast<double>(QDate(1899, 12, 30).daysTo(now.date())) +
         now.time().msecsSinceStartOfDay() / 86400000.0;
}

void QtApp::Sleep(int ms) {
  if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
}

std::unique_ptr<Window> QtApp::CreateWindow(WindowKind kind, const std::string& name) {
  return MakeWindow(*state_, kind, name);
}

int QtApp::ScreenWidth() {
  QScreen* s = QGuiApplication::primaryScreen();
  return s != nullptr ? s->geometry().width() : 0;
}

int QtApp::ScreenHeight() {
  QScreen* s = QGuiApplication::primaryScreen();
  return s != nullptr ? s->geometry().height() : 0;
}

bool QtApp::CopyScreen(canvas::Bitmap& out) {
  if (X11CopyScreen(out)) return true;
  QScreen* s = QGuiApplication::primaryScreen();
  if (s == nullptr) return false;
  QPixmap shot = s->grabWindow(0);
  if (shot.isNull()) return false;  // Wayland, no permission, ...
  QImage img = shot.toImage().convertToFormat(QImage::Format_RGB32);
  if (img.isNull()) return false;
  const int w = std::min(out.Width(), img.width());
  const int h = std::min(out.Height(), img.height());
  for (int y = 0; y < h; ++y) {
    const auto* src = reinterpret_cast<const std::uint32_t*>(img.constScanLine(y));
    std::uint32_t* dst = out.Row(y);
    for (int x = 0; x < w; ++x) dst[x] = src[x] & 0x00FFFFFFu;
  }
  return true;
}

void QtApp::HideFromTaskBar() {
  // Nothing more to do: the screensaver window is made with X11BypassWindowManagerHint, and
  // task bars and switchers list only windows that the window manager manages.
}

void QtApp::MonitorLowPower() {
  X11MonitorStandby();
}

void QtApp::Beep(int /*frequency_hz*/, int /*duration_ms*/) {
  // X11 knows only the bell; its pitch and length belong to the user's settings.
  QApplication::beep();
}

namespace {

QWidget* DialogParent(const QtApp::State& s) {
  return s.main != nullptr ? TopWidget(*s.main) : nullptr;
}

QString PlainLines(const std::string& text) {
  QString t = QString::fromStdString(text);
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  return t;
}

}  // namespace

void QtApp::InfoBox(const std::string& caption, const std::string& text) {
  QMessageBox box(QMessageBox::Information, QString::fromStdString(caption), PlainLines(text),
                  QMessageBox::Ok, DialogParent(*state_));
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

void QtApp::ErrorBox(const std::string& text) {
  QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), PlainLines(text),
                  QMessageBox::Ok, DialogParent(*state_));
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

std::string QtApp::ProgramFile() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return QCoreApplication::applicationFilePath().toStdString();
  return exe.string();
}

std::string QtApp::UserConfigFolder() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // The XDG rule: a relative value is invalid and is ignored.
  if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/tunkel";
  return HomeFolder() + "/.config/tunkel";
}

std::string QtApp::SheetPath() {
  return HomeFolder() + "/!_Tunkel.BMP";
}

}  // namespace platform::qt
