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

// After the Qt headers: Xlib's macros would break them.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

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

// The window system hands pointer input to the innermost native window under the pointer:
// the widget's own window when it has one, otherwise its nearest native parent's.
QWidget* NativeHolder(QWidget* widget) {
  return widget->windowHandle() != nullptr ? widget : widget->nativeParentWidget();
}

class QtBackend {
 public:
  // A real clock: a wait may end a little early (timer granularity) and late on a busy machine.
  static constexpr int kEarlyMs = 5, kLateMs = 1000;

  ~QtBackend() {
    if (signaller_.joinable()) signaller_.join();
    if (other_ != nullptr) XCloseDisplay(other_);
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
    QWidget* holder = NativeHolder(w);
    QTest::mouseClick(holder->windowHandle(), Qt::LeftButton, {},
                      w->mapTo(holder, w->rect().center()));
    app_->ProcessMessages();
  }
  void Key(platform::Window& w, int vk) {
    QTest::keyClick(WidgetOf(w)->windowHandle(), QtKey(vk));
    app_->ProcessMessages();
  }
  void MoveMouse(platform::Window& w, platform::Control* over, int x, int y) {
    QWidget* target = over != nullptr ? WidgetOf(*over) : WidgetOf(w);
    QWidget* holder = NativeHolder(target);
    QTest::mouseMove(holder->windowHandle(), target->mapTo(holder, QPoint(x, y)));
    app_->ProcessMessages();
  }
  void MouseDown(platform::Window&, platform::Control& c, platform::MouseButton b, int x, int y) {
    QWidget* holder = NativeHolder(WidgetOf(c));
    QTest::mousePress(holder->windowHandle(), QtButton(b), {},
                      WidgetOf(c)->mapTo(holder, QPoint(x, y)));
    app_->ProcessMessages();
  }
  void MouseUp(platform::Window&, platform::Control& c, platform::MouseButton b, int x, int y) {
    QWidget* holder = NativeHolder(WidgetOf(c));
    QTest::mouseRelease(holder->windowHandle(), QtButton(b), {},
                        WidgetOf(c)->mapTo(holder, QPoint(x, y)));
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

  // Host windows belong to a connection of their own, as another program's would.
  bool CanHost() const { return QGuiApplication::platformName() == QLatin1String("xcb"); }
  std::uint64_t NewHost(int w, int h) {
    if (other_ == nullptr) other_ = XOpenDisplay(nullptr);
    EXPECT_NE(other_, nullptr);
    const int s = DefaultScreen(other_);
    const ::Window win = XCreateSimpleWindow(other_, RootWindow(other_, s), 40, 30,
                                             static_cast<unsigned>(w), static_cast<unsigned>(h), 0,
                                             BlackPixel(other_, s), WhitePixel(other_, s));
    XMapWindow(other_, win);
    XSync(other_, False);
    return win;
  }
  void ResizeHost(std::uint64_t id, int w, int h) {
    XResizeWindow(other_, id, static_cast<unsigned>(w), static_cast<unsigned>(h));
    XSync(other_, False);
  }
  void DestroyHost(std::uint64_t id) {
    XDestroyWindow(other_, id);
    XSync(other_, False);
  }
  canvas::Colour HostPixel(std::uint64_t id, int x, int y) {
    XImage* img = XGetImage(other_, id, x, y, 1, 1, AllPlanes, ZPixmap);
    if (img == nullptr) return 0xFFFFFFFFu;
    const unsigned long p = XGetPixel(img, 0, 0);
    XDestroyImage(img);
    // 0x00RRGGBB as COLORREF 0x00BBGGRR.
    return static_cast<canvas::Colour>(((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF));
  }

 private:
  std::unique_ptr<platform::qt::QtApp> app_ = std::make_unique<platform::qt::QtApp>();
  std::vector<canvas::Rect> presented_;
  Display* other_ = nullptr;
  std::thread signaller_;
  std::vector<std::unique_ptr<QWidget>> desktop_;
};

}  // namespace

namespace contract {
INSTANTIATE_TYPED_TEST_SUITE_P(Qt, BackendContract, QtBackend);
}  // namespace contract

namespace {

// The desktop picture of a hosted run on X11 is the pixmap that XScreenSaver keeps in the
// _SCREENSAVER_SCREENSHOT property of its window; without one there is none, and the picture
// is left alone.
TEST(QtHostPicture, IsTheScreenshotThatTheDaemonKeepsOnItsWindow) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs X11";
  platform::qt::QtApp app;
  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  const int s = DefaultScreen(d);
  const ::Window host = XCreateSimpleWindow(d, RootWindow(d, s), 0, 0, 64, 48, 0, 0, 0);
  canvas::Bitmap out(64, 48, 0x123456);
  EXPECT_FALSE(app.CopyHostPicture(host, out));
  EXPECT_EQ(out.Pixel(5, 5), 0x123456u);

  // A 40 x 30 shot: red with a blue square at 10,10 (the rest of the picture black).
  const Pixmap shot = XCreatePixmap(d, host, 40, 30, static_cast<unsigned>(DefaultDepth(d, s)));
  GC gc = XCreateGC(d, shot, 0, nullptr);
  XSetForeground(d, gc, 0xFF0000);
  XFillRectangle(d, shot, gc, 0, 0, 40, 30);
  XSetForeground(d, gc, 0x0000FF);
  XFillRectangle(d, shot, gc, 10, 10, 5, 5);
  const Atom atom = XInternAtom(d, "_SCREENSAVER_SCREENSHOT", False);
  XChangeProperty(d, host, atom, XA_PIXMAP, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&shot), 1);
  XSync(d, False);
  ASSERT_TRUE(app.CopyHostPicture(host, out));
  EXPECT_EQ(out.Pixel(0, 0), 0x0000FFu);    // red as COLORREF
  EXPECT_EQ(out.Pixel(12, 12), 0xFF0000u);  // blue
  EXPECT_EQ(out.Pixel(39, 29), 0x0000FFu);
  EXPECT_EQ(out.Pixel(40, 29), 0u);
  EXPECT_EQ(out.Pixel(63, 47), 0u);

  // A property that names no pixmap gives none.
  const unsigned long bogus = shot + 1000;
  XChangeProperty(d, host, atom, XA_PIXMAP, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&bogus), 1);
  XSync(d, False);
  canvas::Bitmap kept(64, 48, 0x654321);
  EXPECT_FALSE(app.CopyHostPicture(host, kept));
  EXPECT_EQ(kept.Pixel(0, 0), 0x654321u);
  XFreeGC(d, gc);
  XFreePixmap(d, shot);
  XDestroyWindow(d, host);
  XCloseDisplay(d);
}

// The count-down label over a screensaver's picture is drawn again only when the picture below
// it changed: Qt lays its text out anew at each paint, and a fade's rectangles pass below the
// label at nearly every step.
TEST(QtLabelOverPicture, IsDrawnAgainOnlyWhenThePictureBelowItChanges) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs X11";
  platform::qt::QtApp app;
  std::unique_ptr<platform::Window> w = app.CreateWindow(platform::WindowKind::kScreensaver, "ss");
  w->SetBounds({0, 0, 200, 150});
  platform::Image* image = w->CreateImage("picture");
  image->SetBounds({0, 0, 200, 150});
  image->SetPictureSize(200, 150);
  image->Canvas().SetBrushColour(0x000080);
  image->Canvas().FillRect({0, 0, 200, 150});
  platform::Label* label = w->CreateLabel("count");
  label->SetTransparent(true);
  label->SetFont({"MS Sans Serif", 12, true, 0xFFFFFF});
  label->SetText("7");
  label->SetBounds({140, 110, 30, 20});
  w->Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(WidgetOf(*w)));
  struct PaintCount : QObject {
    int n = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) ++n;
      return false;
    }
  } paints;
  WidgetOf(*label)->installEventFilter(&paints);
  const auto settle = [&] {
    for (int i = 0; i < 5; ++i) {
      app.ProcessMessages();
      QTest::qWait(20);
    }
  };
  settle();
  const int before = paints.n;

  // A ring around the label: its rectangle holds the label, its pixels lie outside it.
  image->Canvas().SetPenColour(0x00FF00);
  image->Canvas().SetBrushClear();
  image->Canvas().Ellipse({100, 80, 200, 150});
  settle();
  EXPECT_EQ(paints.n, before) << "a label drawn again over pixels that did not change";

  // New pixels below the label: it is drawn again over them, and they show beside its text.
  image->Canvas().SetBrushColour(0x008000);
  image->Canvas().FillRect({135, 105, 175, 135});
  settle();
  EXPECT_GT(paints.n, before);
  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  XImage* shown = XGetImage(d, static_cast<::Window>(WidgetOf(*w)->winId()), 141, 111, 1, 1,
                            AllPlanes, ZPixmap);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(XGetPixel(shown, 0, 0) & 0xFFFFFFu, 0x008000u);  // green, as 0xRRGGBB
  XDestroyImage(shown);
  XCloseDisplay(d);
}

}  // namespace

#include "tests/qt/qt_test_main.h"
