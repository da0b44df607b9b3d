// The backend contract on the headless backend: input is scripted at the virtual clock's now
// and delivered by the next message pass; waits move the virtual clock.
#include "platform/headless/headless.h"

#include "platform/headless/headless_controls.h"
#include "tests/backend_contract/backend_contract.h"

namespace {

using platform::headless::HeadlessApp;
using platform::headless::HeadlessImage;

class HeadlessBackend {
 public:
  // Virtual time: a wait ends exactly when it should.
  static constexpr int kEarlyMs = 0, kLateMs = 0;

  // Three monitors, one of them above and left of the primary; a white desktop around them.
  HeadlessBackend() {
    app_.SetMonitors(ExpectedMonitors());
    app_.SetScreenPicture(desktop_, kDesktop.left, kDesktop.top);
  }
  std::vector<platform::Bounds> ExpectedMonitors() const {
    return {{0, 0, 640, 480}, {-320, -240, 320, 240}, {640, 100, 400, 300}};
  }
  bool CanCopyScreen() const { return true; }
  // The screen is the picture PaintDesktop paints; windows do not show on it.
  bool ScreenShowsWindows() const { return false; }
  void PaintDesktop(const platform::Bounds& b, canvas::Colour c) {
    canvas::BitmapCanvas canvas(desktop_);
    canvas.SetBrushColour(c);
    const int l = b.left - kDesktop.left, t = b.top - kDesktop.top;
    canvas.FillRect({l, t, l + b.width, t + b.height});
    app_.SetScreenPicture(desktop_, kDesktop.left, kDesktop.top);
  }
  // The flag is all there is of a pointer here.
  bool NativePointerHidden(platform::Window& w, platform::Control&) { return w.PointerHidden(); }

  platform::Application& App() { return app_; }
  std::int64_t NowMs() { return app_.NowMs(); }

  void Show(platform::Window& w) {
    w.Show();
    app_.ProcessMessages();
  }
  void Click(platform::Control& c) {
    app_.ClickAt(app_.NowMs(), c.Name());
    app_.ProcessMessages();
  }
  void Key(platform::Window& w, int vk) {
    ASSERT_EQ(app_.ActiveWindow(), &w);
    app_.KeyAt(app_.NowMs(), vk);
    app_.ProcessMessages();
  }
  void MoveMouse(platform::Window& w, platform::Control* over, int x, int y) {
    ASSERT_EQ(app_.ActiveWindow(), &w);
    app_.MouseMoveAt(app_.NowMs(), x, y, over != nullptr ? over->Name() : "");
    app_.ProcessMessages();
  }
  void MouseDown(platform::Window& w, platform::Control& c, platform::MouseButton b, int x, int y) {
    ASSERT_EQ(app_.ActiveWindow(), &w);
    app_.MouseDownAt(app_.NowMs(), c.Name(), b, x, y);
    app_.ProcessMessages();
  }
  void MouseUp(platform::Window& w, platform::Control& c, platform::MouseButton b, int x, int y) {
    ASSERT_EQ(app_.ActiveWindow(), &w);
    app_.MouseUpAt(app_.NowMs(), c.Name(), b, x, y);
    app_.ProcessMessages();
  }
  void Close(platform::Window& w) {
    ASSERT_EQ(app_.ActiveWindow(), &w);  // closing acts on the active window
    app_.CloseAt(app_.NowMs());
    app_.ProcessMessages();
  }
  int ScreenSaverResets() const {
    return static_cast<int>(app_.CallsOf("reset_screen_saver").size());
  }
  void RequestEndIn(int ms) { app_.EndRequestAt(app_.NowMs() + ms); }
  void WatchPresents(platform::Image& image) {
    watched_ = static_cast<HeadlessImage*>(&image);
    seen_before_ = watched_->PresentedRects().size();
  }
  bool CanHost() const { return true; }
  std::uint64_t NewHost(int w, int h) {
    app_.AddHostWindow(++last_host_, w, h, 40, 30);
    return last_host_;
  }
  void ResizeHost(std::uint64_t id, int w, int h) { app_.ResizeHostAt(app_.NowMs(), id, w, h); }
  void DestroyHost(std::uint64_t id) { app_.DestroyHostAt(app_.NowMs(), id); }
  canvas::Colour HostPixel(std::uint64_t id, int x, int y) const {
    return app_.HostShows(id).Pixel(x, y);
  }
  std::vector<canvas::Rect> Presented() const {
    const std::vector<canvas::Rect>& all = watched_->PresentedRects();
    return {all.begin() + static_cast<std::ptrdiff_t>(seen_before_), all.end()};
  }

 private:
  static constexpr platform::Bounds kDesktop{-320, -240, 1360, 720};
  HeadlessApp app_;
  canvas::Bitmap desktop_{kDesktop.width, kDesktop.height, 0xFFFFFF};
  HeadlessImage* watched_ = nullptr;
  std::uint64_t last_host_ = 0x400000;
  std::size_t seen_before_ = 0;
};

}  // namespace

namespace contract {
INSTANTIATE_TYPED_TEST_SUITE_P(Headless, BackendContract, HeadlessBackend);
}  // namespace contract
