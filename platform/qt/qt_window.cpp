// The top-level windows on Qt Widgets and the factories of their controls.
#include "platform/qt/qt_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>

#include "platform/qt/qt_convert.h"
#include "platform/qt/qt_hosted.h"

namespace platform::qt {

namespace {

// The top-level widget of a window.
class TopLevel : public QWidget {
 public:
  TopLevel(QtWindow* owner, Qt::WindowFlags flags) : QWidget(nullptr, flags), owner_(owner) {
    // Without tracking, Qt reports moves only while a button is held down.
    setMouseTracking(true);
  }
  // Called by ~QtWindow before it deletes the widget: with owner_ null both handlers below stop
  // calling out, so an event during the teardown cannot reach a window that is half gone.
  void Detach() { owner_ = nullptr; }

 protected:
  void mouseMoveEvent(QMouseEvent* e) override {
    if (owner_ == nullptr || !owner_->on_mouse_move) return;
    const QPoint p = e->position().toPoint();
    owner_->on_mouse_move(ShiftOf(e->modifiers(), e->buttons()), p.x(), p.y());
  }
  void closeEvent(QCloseEvent* e) override {
    e->accept();
    // Accepting only hides the widget; the QtWindow and its controls stay until the window itself
    // is destroyed.
    if (owner_ != nullptr) owner_->OnClose();
  }

 private:
  QtWindow* owner_;
};

}  // namespace

QtWindow::QtWindow(WindowHost& host, WindowKind kind, const std::string& name)
    : host_(host), kind_(kind) {
  Qt::WindowFlags flags = Qt::Window;
  if (kind == WindowKind::kHosted) {
    // Drawn off screen and put into the host window: no X window of its own.
    flags |= Qt::FramelessWindowHint;
  } else if (kind == WindowKind::kScreensaver) {
    // Exactly over the screen without a window manager's help, above everything, and never
    // in a task bar (the window manager does not see it).
    flags |= Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint;
  } else {
    // CustomizeWindowHint turns off the default title bar set, so just the parts named here appear
    // and there is no maximize button.
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
             Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
  }
  top_ = new TopLevel(this, flags);
  // show() then makes the widget visible as far as Qt is concerned, without putting a window on
  // screen; PresentIntoHost relies on isVisible() being true.
  if (kind == WindowKind::kHosted) top_->setAttribute(Qt::WA_DontShowOnScreen);
  top_->setObjectName(ToQ(name));
  SetFont(Font{});
}

QtWindow::~QtWindow() {
  // The link's callbacks capture this and use top_, so the link goes before either is taken apart.
  host_link_.reset();
  // The widget still exists here, so the host can still use Top() while it forgets the window.
  host_.WindowGone(*this);
  static_cast<TopLevel*>(top_)->Detach();
  default_button_ = nullptr;
  timers_.clear();
  // No message pass may present an image whose widget is going.
  images_.clear();
  delete top_;  // and with it every control's widget
  top_ = nullptr;
  controls_.clear();  // after their widgets, which call into them
}

void QtWindow::SetCaption(const std::string& caption) {
  caption_ = caption;
  top_->setWindowTitle(ToQ(caption));
}

TextSize QtWindow::ClientSize() const {
  return {top_->width(), top_->height()};
}

bool QtWindow::IsVisible() const {
  return top_->isVisible();
}

bool QtWindow::CanFocus() const {
  return top_->isVisible() && top_->isEnabled();
}

void QtWindow::ResizeClient(int width, int height) {
  width = std::max(0, width);
  height = std::max(0, height);
  if (kind_ == WindowKind::kSettings) {
    top_->setFixedSize(width, height);  // a fixed single border: not resizable
  } else {
    top_->resize(width, height);
  }
}

// For a screensaver the bounds are the window itself; for other kinds they include the frame,
// which is subtracted to get the client size. With a 410 x 338 frame around a 400 x 300 client,
// bounds of 500 x 400 give a client of 490 x 362. ResizeClient turns a negative result into 0.
void QtWindow::SetBounds(const Bounds& b) {
  if (kind_ == WindowKind::kScreensaver) {
    top_->setGeometry(b.left, b.top, std::max(0, b.width), std::max(0, b.height));
    return;
  }
  const QRect frame = top_->frameGeometry();
  const int extra_w = frame.width() - top_->width();
  const int extra_h = frame.height() - top_->height();
  top_->move(b.left, b.top);
  ResizeClient(b.width - extra_w, b.height - extra_h);
}

Bounds QtWindow::GetBounds() const {
  const QRect r = kind_ == WindowKind::kScreensaver ? top_->geometry() : top_->frameGeometry();
  return {r.x(), r.y(), r.width(), r.height()};
}

void QtWindow::SetClientSize(int width, int height) {
  ResizeClient(width, height);
}

void QtWindow::SetFont(const Font& font) {
  // Stored before the controls are told: those placed directly on the window read font_ through
  // the function that Place gives them.
  font_ = font;
  ApplyFontTo(top_, MakeFont(font), font.colour);
  for (auto& c : controls_) ParentFontChanged(*c);
}

void QtWindow::SetColour(canvas::Colour colour) {
  colour_ = colour;
  QPalette p = top_->palette();
  p.setColor(QPalette::Window, colour == kDefaultColour
                                   ? QApplication::palette().color(QPalette::Window)
                                   : ToQColor(colour));
  top_->setPalette(p);
}

void QtWindow::Show() {
  if (kind_ == WindowKind::kHosted) {
    // Not raised, not activated, no pointer: the host's program owns all that.
    top_->show();
    // The first present must put the whole window, whatever the images report as changed.
    host_pending_ = top_->rect();
    return;
  }
  QRect owner;
  const bool owned =
      kind_ == WindowKind::kSettings && HostOwner() != 0 && HostGeometry(HostOwner(), owner);
  // Centred on the first show only, so a later Show() leaves the window where it was moved. Over a
  // 1000 x 800 owner at (100, 50), a 400 x 300 window goes to (400, 300).
  if (kind_ == WindowKind::kSettings && !shown_before_) {
    if (owned) {
      top_->move(owner.x() + (owner.width() - top_->width()) / 2,
                 owner.y() + (owner.height() - top_->height()) / 2);
    } else if (QScreen* s = QGuiApplication::primaryScreen()) {
      const QRect g = s->geometry();
      top_->move(g.x() + (g.width() - top_->width()) / 2,
                 g.y() + (g.height() - top_->height()) / 2);
    }
  }
  shown_before_ = true;
  // Before show(), so that the relation is known when the window appears.
  if (owned) SetTransientFor(*top_, HostOwner());
  top_->show();
  top_->raise();
  top_->activateWindow();
  host_.WindowShown(*this);
  QPointer<QWidget> top(top_);
  // A zero timer runs once control is back in the event loop, after Show() has returned. With top_
  // as its context it is dropped if the widget is deleted first, and since ~QtWindow deletes top_,
  // a live top_ also means that this is valid.
  QTimer::singleShot(0, top_, [this, top] {
    if (top) PointerMoveAfterShow();
  });
}

void QtWindow::PointerMoveAfterShow() {
  if (!top_->isVisible()) return;
  const QPoint local = top_->mapFromGlobal(QCursor::pos(top_->screen()));
  if (!top_->rect().contains(local)) return;
  const ShiftState shift =
      ShiftOf(QGuiApplication::queryKeyboardModifiers(), QGuiApplication::mouseButtons());
  // From the innermost widget under the pointer outwards to the first that belongs to a control.
  // That control takes the move even when it has no handler, so the window's own handler runs only
  // when no control is hit. Positions are the receiver's own: (120, 80) in the window is (20, 30)
  // in a control at (100, 50).
  for (QWidget* w = top_->childAt(local); w != nullptr && w != top_; w = w->parentWidget()) {
    Control* hooked = ControlOf(w);
    if (hooked == nullptr) continue;
    Control& c = *hooked;
    const QPoint p = w->mapFrom(top_, local);
    if (c.on_mouse_move) c.on_mouse_move(c, shift, p.x(), p.y());
    return;
  }
  if (on_mouse_move) on_mouse_move(shift, local.x(), local.y());
}

void QtWindow::ApplyPointerHidden(bool hidden) {
  // The controls' widgets set no cursor of their own and so show the window's.
  if (hidden) {
    top_->setCursor(Qt::BlankCursor);
  } else {
    top_->unsetCursor();
  }
}

void QtWindow::OnClose() {
  // Asked before the handler runs, so nothing on_close does can change the answer.
  const bool is_main = host_.IsMain(*this);
  if (on_close) on_close();
  if (is_main) host_.Terminate();  // closing the main window ends the program
}

QFont QtWindow::MakeFont(const Font& f) const {
  return host_.Fonts().Make(f);
}

void QtWindow::SetDefaultButton(Button& b, bool on) {
  if (on) {
    default_button_ = &b;
  } else if (default_button_ == &b) {
    default_button_ = nullptr;
  }
}

// The font is handed over as a function, not a value, so a control that asks later gets the font
// its parent has then. The panel is captured as a plain pointer and must outlive such calls;
// controls_ keeps it until the window's destructor.
ControlPlace QtWindow::Place(Panel* parent) {
  if (parent != nullptr)
    return {*this, *this, [parent] { return parent->GetFont(); }, WidgetOf(*parent)};
  return {*this, *this, [this] { return font_; }, top_};
}

template <class T>
T* QtWindow::Add(std::unique_ptr<T> c) {
  // controls_ owns the control until the window is destroyed; callers get a plain pointer that
  // they must not delete.
  T* raw = c.get();
  controls_.push_back(std::move(c));
  return raw;
}

Label* QtWindow::NewLabel(const std::string& name, Panel* parent) {
  return Add(MakeLabel(name, Place(parent)));
}

Button* QtWindow::NewButton(const std::string& name, Panel* parent) {
  return Add(MakeButton(name, Place(parent)));
}

CheckBox* QtWindow::NewCheckBox(const std::string& name, Panel* parent) {
  return Add(MakeCheckBox(name, Place(parent)));
}

Panel* QtWindow::NewPanel(const std::string& name, Panel* parent) {
  return Add(MakePanel(name, Place(parent)));
}

Bevel* QtWindow::NewBevel(const std::string& name, Panel* parent) {
  return Add(MakeBevel(name, Place(parent)));
}

Shape* QtWindow::NewShape(const std::string& name, Panel* parent) {
  return Add(MakeShape(name, Place(parent)));
}

Image* QtWindow::NewImage(const std::string& name, Panel* parent) {
  auto* i = Add(MakeImage(name, Place(parent), kind_ == WindowKind::kScreensaver));
  images_.push_back(i);
  return i;
}

Timer* QtWindow::CreateTimer(const std::string& /*name*/) {
  // Owned by the window. The pointer returned stays valid when the vector grows, since only the
  // unique_ptr moves.
  timers_.push_back(host_.MakeTimer());
  return timers_.back().get();
}

TextSize QtWindow::MeasureText(const Font& font, const std::string& text) const {
  const QFontMetrics fm(MakeFont(font));
  // The height is the font's and does not depend on the text: an empty string gives width 0 and a
  // full line's height.
  return {fm.horizontalAdvance(ToQ(text)), fm.height()};
}

int QtWindow::MeasureWrappedHeight(const Font& font, const std::string& text, int width) const {
  const QFontMetrics fm(MakeFont(font));
  // The height of 1 << 20 (1048576) is only room to wrap into; the result is what the text takes
  // at this width.
  return fm.boundingRect(QRect(0, 0, std::max(1, width), 1 << 20), Qt::TextWordWrap, ToQ(text))
      .height();
}

void QtWindow::SetFocus(Control& control) {
  if (QWidget* w = WidgetOf(control)) w->setFocus(Qt::OtherFocusReason);
}

bool QtWindow::DeliverKey(int qt_key, Qt::KeyboardModifiers modifiers, bool keypad) {
  int vk = VirtualKey(qt_key, keypad);
  // Keys without a code of their own still arrive (a screensaver ends on any key), with the
  // code Windows gives such keys.
  if (vk == 0) vk = 0xFF;
  // The handler may destroy this window. The guard is a local, so it can still be asked
  // afterwards, and on a dead widget the function returns without touching a member.
  QPointer<QWidget> alive(top_);
  if (on_key_down) {
    on_key_down(vk, ShiftOf(modifiers, QGuiApplication::mouseButtons()));
    if (!alive) return true;
  }
  if (vk != key::kReturn) return false;
  // Enter presses the focused button, otherwise the default button.
  auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
  // The focus widget is the application's, so it may be a button of another window.
  if (focused != nullptr && focused->window() == top_) {
    focused->click();
    return true;
  }
  return default_button_ != nullptr && PressButton(*default_button_);
}

void QtWindow::PresentImages() {
  if (kind_ == WindowKind::kHosted) {
    PresentIntoHost();
    return;
  }
  for (Image* i : images_) PresentDirty(*i);
}

void QtWindow::AttachHost(std::unique_ptr<HostLink> link) {
  host_link_ = std::move(link);
  HostLink& l = *host_link_;
  top_->resize(l.Width(), l.Height());
  l.on_resize = [this](int width, int height) {
    top_->resize(width, height);
    host_pending_ = top_->rect();
    if (on_resize) on_resize(width, height);
    host_.NoteActivity();
  };
  l.on_gone = [this] {
    host_.NoteActivity();
    OnClose();
  };
  // Only collected here; the lost part goes back at the next present.
  l.on_expose = [this](QRect r) { host_pending_ |= r; };
}

void QtWindow::PresentIntoHost() {
  if (!host_link_ || host_link_->Gone() || !top_->isVisible()) {
    // Nothing can be put now, so the images' changes are dropped; Show() marks the whole window as
    // pending, which covers them.
    for (Image* i : images_) i->Canvas().TakeDirty();
    return;
  }
  QRect r = host_pending_;
  for (Image* i : images_) {
    // The host gets one put per present: the region's bounding box.
    const canvas::Rect d = i->Canvas().TakeDirty().Bounds();
    QWidget* w = WidgetOf(*i);
    if (d.IsEmpty() || !w->isVisibleTo(top_)) continue;
    // The right and bottom edges are exclusive. A change from (10, 10) to (60, 40) in an image
    // directly on the window at (200, 100) becomes 50 x 30 at (210, 110), clipped to the image and
    // then joined into the bounding box r.
    r |= QRect(d.left, d.top, d.right - d.left, d.bottom - d.top).translated(w->pos()) &
         w->geometry();
  }
  // Labels change rarely (the count-down once a second): where one was and where it is now.
  for (const auto& c : controls_) {
    if (c->Kind() != ControlKind::kLabel) continue;
    QWidget* w = WidgetOf(*c);
    const LabelSeen now{w->isVisibleTo(top_), w->geometry(), ToQ(c->Text())};
    auto it = std::find_if(labels_seen_.begin(), labels_seen_.end(),
                           [&](const auto& p) { return p.first == c.get(); });
    if (it == labels_seen_.end()) {
      // A new entry starts as not visible, so a label that is visible when first met counts as
      // changed. push_back may move the entries, hence the new iterator.
      labels_seen_.push_back({c.get(), LabelSeen{}});
      it = labels_seen_.end() - 1;
    }
    const LabelSeen& was = it->second;
    if (was.visible == now.visible && was.where == now.where && was.text == now.text) continue;
    if (was.visible) r |= was.where;
    if (now.visible) r |= now.where;
    it->second = now;
  }
  r &= top_->rect();
  // Cleared even if nothing is left to draw, as r has taken it over.
  host_pending_ = QRect();
  if (r.isEmpty()) return;
  QImage pixels(r.size(), QImage::Format_RGB32);
  pixels.fill(Qt::black);
  // The region's top left corner lands at (0, 0) of the image, so the image needs only the size of
  // r, and Put places it back at r.topLeft().
  top_->render(&pixels, QPoint(), QRegion(r),
               QWidget::DrawWindowBackground | QWidget::DrawChildren);
  host_link_->Put(pixels, r.topLeft());
}

QWidget* WidgetOf(Window& window) {
  // Every Window passed here must be a QtWindow, as the cast is not checked.
  return static_cast<QtWindow&>(window).Top();
}

}  // namespace platform::qt
