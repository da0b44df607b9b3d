// The backend contract on the Qt backend: input as QTest's synthetic events, presents seen as
// the rectangles the image's widget paints or puts into its window. Runs on Qt's offscreen
// platform unless the caller chose one (qt_on_xvfb.sh runs it on a private X server).
#include <signal.h>
#include <unistd.h>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFile>
#include <QPaintEvent>
#include <QPalette>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "platform/qt/qt_backend.h"
#include "tests/backend_contract/backend_contract.h"

namespace {

using platform::qt::WidgetOf;

Qt::Key QtKey(int vk) {
  if (vk >= 'A' && vk <= 'Z') return static_cast<Qt::Key>(Qt::Key_A + (vk - 'A'));
  switch (vk) {
    case platform::key::kSpace:
      return Qt::Key_Space;
    case platform::key::kReturn:
      return Qt::Key_Return;
    case platform::key::kEscape:
      return Qt::Key_Escape;
    default:
      ADD_FAILURE() << "no Qt key for " << vk;
      return Qt::Key_unknown;
  }
}

Qt::MouseButton QtButton(platform::MouseButton b) {
  return b == platform::MouseButton::kLeft    ? Qt::LeftButton
         : b == platform::MouseButton::kRight ? Qt::RightButton
                                              : Qt::MiddleButton;
}

// Where a point of `widget` lies in its top-level window.
QPoint InWindow(QWidget* widget, QPoint p) {
  return widget->mapTo(widget->window(), p);
}

class QtBackend {
 public:
  // A real clock: a wait may end a little early (timer granularity) and late on a busy machine.
  static constexpr int kEarlyMs = 5, kLateMs = 1000;

  ~QtBackend() {
    if (signaller_.joinable()) signaller_.join();
  }

  platform::Application& App() { return *app_; }
  std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }

  void Show(platform::Window& w) {
    w.Show();
    QWidget* top = WidgetOf(w);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(top));
    top->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(top));
    app_->ProcessMessages();
  }
  // Mouse input goes to the top-level window, which hands it to the widget under the pointer.
  void Click(platform::Control& c) {
    QWidget* w = WidgetOf(c);
    QTest::mouseClick(w->window()->windowHandle(), Qt::LeftButton, {},
                      InWindow(w, w->rect().center()));
    app_->ProcessMessages();
  }
  void Key(platform::Window& w, int vk) {
    QTest::keyClick(WidgetOf(w)->windowHandle(), QtKey(vk));
    app_->ProcessMessages();
  }
  void MoveMouse(platform::Window& w, platform::Control* over, int x, int y) {
    QWidget* target = over != nullptr ? WidgetOf(*over) : WidgetOf(w);
    QTest::mouseMove(WidgetOf(w)->windowHandle(), InWindow(target, QPoint(x, y)));
    app_->ProcessMessages();
  }
  void MouseDown(platform::Window& w, platform::Control& c, platform::MouseButton b, int x, int y) {
    QTest::mousePress(WidgetOf(w)->windowHandle(), QtButton(b), {},
                      InWindow(WidgetOf(c), QPoint(x, y)));
    app_->ProcessMessages();
  }
  void MouseUp(platform::Window& w, platform::Control& c, platform::MouseButton b, int x, int y) {
    QTest::mouseRelease(WidgetOf(w)->windowHandle(), QtButton(b), {},
                        InWindow(WidgetOf(c), QPoint(x, y)));
    app_->ProcessMessages();
  }
  void Close(platform::Window& w) {
    WidgetOf(w)->close();
    app_->ProcessMessages();
  }
  // SIGTERM to the whole process, from another thread, as a daemon sends it.
  int ScreenSaverResets() const { return app_->ScreenSaverResets(); }
  void RequestEndIn(int ms) {
    signaller_ = std::thread([ms] {
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
      kill(getpid(), SIGTERM);
    });
  }
  std::vector<platform::Bounds> ExpectedMonitors() const {
    std::vector<platform::Bounds> given = contract::MonitorsFromEnvironment();
    // The offscreen screen of the Qt tests' main.
    if (given.empty() && QGuiApplication::platformName() == "offscreen")
      given = {{0, 0, 1024, 768}};
    return given;
  }
  // Qt's offscreen platform has no screen contents of its own.
  bool CanCopyScreen() const { return QGuiApplication::platformName() == "xcb"; }
  bool ScreenShowsWindows() const { return true; }
  // A plain window of that colour, above everything, painted before this returns.
  void PaintDesktop(const platform::Bounds& b, canvas::Colour c) {
    auto w = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint |
                                                    Qt::WindowStaysOnTopHint |
                                                    Qt::X11BypassWindowManagerHint);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
    w->setPalette(p);
    w->setAutoFillBackground(true);
    w->setGeometry(b.left, b.top, b.width, b.height);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    w->repaint();
    QTest::qWait(50);
    desktop_.push_back(std::move(w));
  }
  // A control without a cursor of its own shows its window's.
  bool NativePointerHidden(platform::Window& w, platform::Control& c) {
    return WidgetOf(w)->cursor().shape() == Qt::BlankCursor &&
           WidgetOf(c)->cursor().shape() == Qt::BlankCursor;
  }
  void WatchPresents(platform::Image& image) {
    presented_.clear();
    platform::qt::WatchPresents(image, [this](const canvas::Rect& r) { presented_.push_back(r); });
  }
  std::vector<canvas::Rect> Presented() const { return presented_; }

 private:
  std::unique_ptr<platform::qt::QtApp> app_ = std::make_unique<platform::qt::QtApp>();
  std::vector<canvas::Rect> presented_;
  std::thread signaller_;
  std::vector<std::unique_ptr<QWidget>> desktop_;
};

}  // namespace

namespace contract {
INSTANTIATE_TYPED_TEST_SUITE_P(Qt, BackendContract, QtBackend);
}  // namespace contract

#include "tests/qt/qt_test_main.h"
