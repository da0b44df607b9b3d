// The application object on Qt: message loop, waits, timers, system services and files.
#include "platform/qt/qt_app.h"

#include <pwd.h>
#include <unistd.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
#include <QProxyStyle>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <thread>
#include <vector>

#include <fontconfig/fontconfig.h>

#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_convert.h"
#include "platform/qt/qt_hosted.h"
#include "platform/qt/qt_screen.h"
#include "platform/qt/qt_session.h"
#include "platform/qt/qt_window.h"

namespace platform::qt {

void PrepareEnvironment() {
  setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
  setenv("QT_FONT_DPI", "96", 1);
  // A scale factor of the user's would break the one-pixel-per-pixel rule as well.
  unsetenv("QT_SCALE_FACTOR");
  unsetenv("QT_SCREEN_SCALE_FACTORS");
}

namespace {

// Joined by QtApp; at the process's end at the latest.
std::jthread& FontConfiguration() {
  static std::jthread reading;
  return reading;
}

}  // namespace

void StartFontConfiguration() {
  // Qt's own FcInit later finds the configuration made and returns at once.
  if (!FontConfiguration().joinable()) FontConfiguration() = std::jthread([] { FcInit(); });
}

namespace {

// Key preview for every window of the application: a key press reaches the window's handler
// before any control sees it. Qt hands a key from the system to the window first (a QWindow),
// then to the focused widget and its parents; looking at the QWindow sees each key once.
class KeyPreview : public QObject {
 public:
  KeyPreview(const std::vector<QtWindow*>& windows, unsigned long long& activity)
      : windows_(windows), activity_(activity) {}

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
        ++activity_;
        break;
      default:
        break;
    }
    if (event->type() != QEvent::KeyPress || !target->isWindowType()) return false;
    auto* handle = static_cast<QWindow*>(target);
    for (QtWindow* w : windows_) {
      if (w->Top()->windowHandle() == handle) {
        auto* key = static_cast<QKeyEvent*>(event);
        return w->DeliverKey(key->key(), key->modifiers(),
                             (key->modifiers() & Qt::KeypadModifier) != 0);
      }
    }
    return false;
  }

 private:
  const std::vector<QtWindow*>& windows_;
  unsigned long long& activity_;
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

// A timer tick counts as activity: it ends a WaitMessage.
class QtTimer : public Timer {
 public:
  explicit QtTimer(unsigned long long& activity) {
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this, &activity] {
      ++activity;
      if (on_timer) on_timer();
    });
    timer_.start(interval_);  // the toolkit makes timers enabled, at 1000 ms
  }
  void SetInterval(int ms) override {
    interval_ = ms;
    if (enabled_) Restart();
  }
  void SetEnabled(bool on) override {
    if (on == enabled_) return;
    enabled_ = on;
    Restart();
  }
  bool Enabled() const override { return enabled_; }

 private:
  void Restart() {
    timer_.stop();
    if (enabled_ && interval_ > 0) timer_.start(interval_);
  }
  QTimer timer_;
  int interval_ = 1000;
  bool enabled_ = true;
};

// $HOME when it is an absolute path, else the password database's home folder; "" when
// neither names one (an unset, empty or relative HOME would put files under / or the
// working folder).
std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return home;
  const passwd* pw = getpwuid(getuid());
  if (pw != nullptr && pw->pw_dir != nullptr && pw->pw_dir[0] == '/') return pw->pw_dir;
  return "";
}

}  // namespace

struct QtApp::State final : WindowHost {
  QtApp* app = nullptr;
  bool terminated = false;
  std::vector<QtWindow*> windows;  // live windows in creation order
  QtWindow* main = nullptr;        // the first window created, while it lives
  bool main_taken = false;         // a main window was created (it stays the first one)
  QtWindow* last_shown = nullptr;
  FontTable fonts;
  std::unique_ptr<QObject> key_filter;
  // Grows with every input event and timer tick: what ends a WaitMessage.
  unsigned long long activity = 0;
  std::unique_ptr<EndOnSignals> end_on_signals;
  std::unique_ptr<MonitorPower> monitor_power;
  int screen_saver_resets = 0;
  // Now(): the UTC minute whose zone offset is kept, and that offset.
  qint64 offset_minute = std::numeric_limits<qint64>::min();
  qint64 offset_ms = 0;

  // Hands every image's dirty rectangle to Qt as an update of just that rectangle, and sends
  // what is queued for the X server (the puts, a raise) in one write.
  void FlushImages() {
    for (QtWindow* w : windows) w->PresentImages();
    FlushPuts(false);
  }

  const FontTable& Fonts() const override { return fonts; }
  std::unique_ptr<Timer> MakeTimer() override { return std::make_unique<QtTimer>(activity); }
  bool IsMain(const QtWindow& w) const override { return main == &w; }
  void Terminate() override { app->Terminate(); }
  void WindowShown(QtWindow& w) override { last_shown = &w; }
  void NoteActivity() override { ++activity; }
  void WindowGone(QtWindow& w) override {
    std::erase(windows, &w);
    if (main == &w) main = nullptr;
    if (last_shown == &w) {
      // The window shown before it is the active one again.
      last_shown = nullptr;
      for (QtWindow* other : windows) {
        if (other->IsVisible()) last_shown = other;
      }
    }
  }
};

QtApp::QtApp() : state_(std::make_unique<State>()) {
  state_->app = this;
  if (FontConfiguration().joinable()) FontConfiguration().join();
  state_->fonts.Load();
  if (!state_->fonts.BitmapFamily().isEmpty() && QApplication::style() != nullptr &&
      dynamic_cast<SyntheticBoldStyle*>(QApplication::style()) == nullptr) {
    QApplication::setStyle(
        new SyntheticBoldStyle(QApplication::style()->name(), state_->fonts.BitmapFamily()));
  }
  state_->key_filter = std::make_unique<KeyPreview>(state_->windows, state_->activity);
  qApp->installEventFilter(state_->key_filter.get());
  // A signal to end is a request as Escape or a key is: an open message box closes, and the
  // run or the settings window ends as it does on its own, with the run log's closing lines.
  state_->monitor_power = std::make_unique<MonitorPower>(X11DpmsCalls());
  state_->end_on_signals = std::make_unique<EndOnSignals>([this] {
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    Terminate();
  });
  // Whatever loop is about to sleep (ours, a message box's), what was drawn is shown first.
  if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance()) {
    State* s = state_.get();
    QObject::connect(d, &QAbstractEventDispatcher::aboutToBlock, state_->key_filter.get(),
                     [s] { s->FlushImages(); });
  }
}

QtApp::~QtApp() {
  // However the program ends (a key, a signal), the monitor's DPMS is as the user had it.
  state_->monitor_power->Restore();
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
  // The other visible screensaver windows (one per monitor) come up too, above whatever
  // appeared over them; the last one shown is raised last and keeps the activation.
  for (QtWindow* other : state_->windows) {
    if (other != w && other->Kind() == WindowKind::kScreensaver && other->Top()->isVisible())
      RaiseWindow(*other->Top());
  }
  if (w == nullptr) return;
  QWidget* top = w->Top();
  if (!top->isVisible()) return;
  RaiseWindow(*top);
  if (QApplication::activeWindow() != top) top->activateWindow();
}

double QtApp::Now() {
  // Local time from the UTC clock and the zone's offset, which is looked up again only in a
  // new minute: every offset in use is whole minutes, so the result is what a full local
  // time conversion gives, without its time-zone file check at every step.
  const qint64 utc_ms = QDateTime::currentMSecsSinceEpoch();
  const qint64 minute = utc_ms / 60000;
  if (minute != state_->offset_minute) {
    state_->offset_minute = minute;
    state_->offset_ms = qint64{QDateTime::fromMSecsSinceEpoch(utc_ms).offsetFromUtc()} * 1000;
  }
  // 25569 days from 30 December 1899 to 1 January 1970.
  return 25569.0 + static_cast<double>(utc_ms + state_->offset_ms) / 86400000.0;
}

void QtApp::Sleep(int ms) {
  if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
}

std::unique_ptr<Window> QtApp::CreateWindow(WindowKind kind, const std::string& name) {
  auto w = std::make_unique<QtWindow>(*state_, kind, name);
  state_->windows.push_back(w.get());
  if (!state_->main_taken) {
    state_->main_taken = true;
    state_->main = w.get();
  }
  return w;
}

std::unique_ptr<Window> QtApp::CreateHostedWindow(std::uint64_t host, const std::string& name) {
  std::unique_ptr<HostLink> link = HostLink::Open(host);
  if (!link) return nullptr;
  auto w = std::make_unique<QtWindow>(*state_, WindowKind::kHosted, name);
  w->AttachHost(std::move(link));
  state_->windows.push_back(w.get());
  if (!state_->main_taken) {
    state_->main_taken = true;
    state_->main = w.get();
  }
  return w;
}

bool QtApp::CopyHostPicture(std::uint64_t host, canvas::Bitmap& out) {
  return CopyHostScreenshot(host, out);
}

int QtApp::ScreenWidth() {
  return PrimaryScreenWidth();
}

int QtApp::ScreenHeight() {
  return PrimaryScreenHeight();
}

std::vector<Bounds> QtApp::Monitors() {
  return ScreenMonitors();
}

bool QtApp::CopyScreen(const Bounds& area, canvas::Bitmap& out) {
  return CopyScreenArea(area, out);
}

void QtApp::HideFromTaskBar() {
  // Nothing more to do: the screensaver window is made with X11BypassWindowManagerHint, and
  // task bars and switchers list only windows that the window manager manages.
}

void QtApp::MonitorLowPower() {
  state_->monitor_power->Standby();
}

void QtApp::ResetSystemScreenSaverTimer() {
  ++state_->screen_saver_resets;
  ResetXScreenSaver();
}

int QtApp::ScreenSaverResets() const {
  return state_->screen_saver_resets;
}

void QtApp::Beep(int /*frequency_hz*/, int /*duration_ms*/) {
  // X11 knows only the bell; its pitch and length belong to the user's settings.
  QApplication::beep();
}

namespace {

QWidget* DialogParent(const QtWindow* main) {
  return main != nullptr ? main->Top() : nullptr;
}

QString PlainLines(const std::string& text) {
  QString t = QString::fromStdString(text);
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  return t;
}

}  // namespace

void QtApp::InfoBox(const std::string& caption, const std::string& text) {
  DropEarlyCover();
  QMessageBox box(QMessageBox::Information, QString::fromStdString(caption), PlainLines(text),
                  QMessageBox::Ok, DialogParent(state_->main));
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

void QtApp::ErrorBox(const std::string& text) {
  DropEarlyCover();
  QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), PlainLines(text),
                  QMessageBox::Ok, DialogParent(state_->main));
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
  const std::string home = HomeFolder();
  return home.empty() ? "" : home + "/.config/tunkel";
}

std::string QtApp::SheetPath() {
  const std::string home = HomeFolder();
  return home.empty() ? "" : home + "/!_Tunkel.BMP";
}

std::string QtApp::DisplayPath(const std::string& path) {
  return WithHomeAsTilde(path, HomeFolder());
}

}  // namespace platform::qt
