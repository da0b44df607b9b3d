// Windows, controls and timers on Qt Widgets: each control is one native widget (QLabel,
// QPushButton, QCheckBox, QFrame, ...), placed by pixel coordinates without layouts.
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QFontMetrics>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <algorithm>

#include "platform/qt/qt_internal.h"

namespace platform::qt {

namespace {

QString ToQ(const std::string& s) {
  return QString::fromStdString(s);
}

// What every native widget of a control carries: the way back to its control.
struct Hooks {
  virtual ~Hooks() = default;
  Control* control = nullptr;
  // Buttons and check boxes report clicks through their own clicked signal.
  bool native_click = false;
  bool left_pressed = false;
};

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

// A native widget whose mouse input goes to its control's handlers. Every control takes its
// own mouse events (none reach the parent), as controls under the pointer do on Windows.
template <class Base>
class Hooked : public Base, public Hooks {
 public:
  template <class... A>
  explicit Hooked(A&&... a) : Base(std::forward<A>(a)...) {
    this->setMouseTracking(true);
  }

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    QPointer<QWidget> alive(this);
    Base::mousePressEvent(e);
    e->accept();
    MouseButton b;
    if (!alive || control == nullptr || !ToButton(e->button(), b)) return;
    if (b == MouseButton::kLeft) left_pressed = true;
    const QPoint p = e->position().toPoint();
    if (control->on_mouse_down)
      control->on_mouse_down(*control, b, ShiftOf(e->modifiers(), e->buttons()), p.x(), p.y());
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    QPointer<QWidget> alive(this);
    Base::mouseReleaseEvent(e);  // a button or check box clicks in here
    e->accept();
    MouseButton b;
    if (!alive || control == nullptr || !ToButton(e->button(), b)) return;
    const QPoint p = e->position().toPoint();
    if (b == MouseButton::kLeft) {
      const bool clicked = left_pressed && this->rect().contains(p);
      left_pressed = false;
      if (clicked && !native_click && control->on_click) {
        control->on_click(*control);
        if (!alive) return;
      }
    }
    if (control->on_mouse_up)
      control->on_mouse_up(*control, b, ShiftOf(e->modifiers(), e->buttons()), p.x(), p.y());
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    QPointer<QWidget> alive(this);
    Base::mouseMoveEvent(e);
    e->accept();
    if (!alive || control == nullptr || !control->on_mouse_move) return;
    const QPoint p = e->position().toPoint();
    control->on_mouse_move(*control, ShiftOf(e->modifiers(), e->buttons()), p.x(), p.y());
  }
};

// A panel: a raised frame with its caption in the middle.
class PanelWidget : public Hooked<QFrame> {
 public:
  explicit PanelWidget(QWidget* parent) : Hooked<QFrame>(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
  }
  void SetCaption(const QString& text) {
    caption_ = text;
    update();
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    QFrame::paintEvent(e);
    if (caption_.isEmpty()) return;
    QPainter p(this);
    p.setFont(font());
    style()->drawItemText(&p, contentsRect(), Qt::AlignCenter, palette(), isEnabled(), caption_,
                          QPalette::WindowText);
  }

 private:
  QString caption_;
};

// A filled rectangle; kDefaultColour draws the toolkit's default shape (white, black pen).
class ShapeWidget : public Hooked<QWidget> {
 public:
  explicit ShapeWidget(QWidget* parent) : Hooked<QWidget>(parent) {}
  void SetColour(canvas::Colour c) {
    colour_ = c;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    if (colour_ == kDefaultColour) {
      p.fillRect(rect(), Qt::white);
      p.setPen(Qt::black);
      p.drawRect(rect().adjusted(0, 0, -1, -1));
    } else {
      p.fillRect(rect(), ToQColor(colour_));
    }
  }

 private:
  canvas::Colour colour_ = kDefaultColour;
};

std::function<void()>& FirstFrameHook() {
  static std::function<void()> hook;
  return hook;
}

class ImageWidget : public Hooked<QWidget> {
 public:
  ImageWidget(QWidget* parent, Image& image, bool on_screensaver)
      : Hooked<QWidget>(parent), image_(image), on_screensaver_(on_screensaver) {}

 protected:
  void paintEvent(QPaintEvent* e) override {
    const canvas::Bitmap& b = image_.Picture();
    if (b.Empty()) return;
    // Format_RGB32 is the bitmap's own pixel order (0x00RRGGBB): Qt reads it in place.
    const QImage img(reinterpret_cast<const uchar*>(b.Data()), b.Width(), b.Height(),
                     static_cast<qsizetype>(b.Width()) * 4, QImage::Format_RGB32);
    const QRect r = e->rect() & img.rect();
    if (r.isEmpty()) return;
    QPainter p(this);
    p.drawImage(r.topLeft(), img, r);
    if (on_screensaver_ && FirstFrameHook()) {
      p.end();
      std::function<void()> hook = std::move(FirstFrameHook());
      FirstFrameHook() = nullptr;
      hook();
    }
  }

 private:
  Image& image_;
  bool on_screensaver_;
};

// Line breaks for captions of buttons and check boxes that wrap (Qt's own do not): words go
// on a line while they fit in `width`; a single word wider than that keeps a line of its own.
QString WrapText(const QString& text, const QFont& font, int width) {
  const QFontMetrics fm(font);
  if (width <= 0 || fm.horizontalAdvance(text) <= width) return text;
  const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  QString out, line;
  for (const QString& w : words) {
    const QString candidate = line.isEmpty() ? w : line + QLatin1Char(' ') + w;
    if (!line.isEmpty() && fm.horizontalAdvance(candidate) > width) {
      out += line + QLatin1Char('\n');
      line = w;
    } else {
      line = candidate;
    }
  }
  return out + line;
}

}  // namespace

class QtImage;
class QtButton;

class QtWindow : public Window {
 public:
  QtWindow(QtApp::State& state, WindowKind kind, const std::string& name);
  ~QtWindow() override;

  WindowKind Kind() const override { return kind_; }
  void SetCaption(const std::string& caption) override {
    caption_ = caption;
    top_->setWindowTitle(ToQ(caption));
  }
  std::string Caption() const override { return caption_; }
  void SetBounds(const Bounds& b) override;
  Bounds GetBounds() const override;
  void SetClientSize(int width, int height) override;
  TextSize ClientSize() const override { return {top_->width(), top_->height()}; }
  void SetFont(const Font& font) override;
  Font GetFont() const override { return font_; }
  void SetColour(canvas::Colour colour) override;
  void Show() override;
  bool IsVisible() const override { return top_->isVisible(); }
  // Qt paints every widget through a back buffer already.
  void SetDoubleBuffered(bool) override {}

  Label* CreateLabel(const std::string& name, Panel* parent = nullptr) override;
  Button* CreateButton(const std::string& name, Panel* parent = nullptr) override;
  CheckBox* CreateCheckBox(const std::string& name, Panel* parent = nullptr) override;
  Panel* CreatePanel(const std::string& name, Panel* parent = nullptr) override;
  Bevel* CreateBevel(const std::string& name, Panel* parent = nullptr) override;
  Shape* CreateShape(const std::string& name, Panel* parent = nullptr) override;
  Image* CreateImage(const std::string& name, Panel* parent = nullptr) override;
  Timer* CreateTimer(const std::string& name) override;

  TextSize MeasureText(const Font& font, const std::string& text) const override;
  bool CanFocus() const override { return top_->isVisible() && top_->isEnabled(); }
  void SetFocus(Control& control) override;

  QWidget* Top() const { return top_; }
  QtApp::State& State() const { return state_; }
  QFont MakeFont(const Font& f) const { return state_.fonts.Make(f); }
  // Stands in for the window as the sender of the window's own mouse moves.
  Control& Self() { return *self_; }
  void SetDefaultButton(QtButton* b, bool on);
  QtButton* DefaultButton() const { return default_button_; }
  void OnClose();
  // The mouse move Windows sends when a window appears under the pointer; Qt sends only an
  // enter event, and the program tells a real move from it by the position.
  void PointerMoveAfterShow();

 private:
  template <class T>
  T* Add(std::unique_ptr<T> c);
  QWidget* ParentWidget(Panel* parent) const;
  std::function<Font()> ParentFont(Panel* parent);
  void ResizeClient(int width, int height);

  QtApp::State& state_;
  WindowKind kind_;
  QWidget* top_;
  std::string caption_;
  Font font_{};
  canvas::Colour colour_ = kDefaultColour;
  bool shown_before_ = false;
  std::vector<std::unique_ptr<Control>> controls_;
  std::vector<std::unique_ptr<Timer>> timers_;
  std::unique_ptr<Control> self_;
  QtButton* default_button_ = nullptr;
};

namespace {

// The top-level widget of a window.
class TopLevel : public QWidget {
 public:
  TopLevel(QtWindow* owner, Qt::WindowFlags flags) : QWidget(nullptr, flags), owner_(owner) {
    setMouseTracking(true);
  }
  void Detach() { owner_ = nullptr; }

 protected:
  void mouseMoveEvent(QMouseEvent* e) override {
    if (owner_ == nullptr || !owner_->on_mouse_move) return;
    const QPoint p = e->position().toPoint();
    owner_->on_mouse_move(owner_->Self(), ShiftOf(e->modifiers(), e->buttons()), p.x(), p.y());
  }
  void closeEvent(QCloseEvent* e) override {
    e->accept();
    if (owner_ != nullptr) owner_->OnClose();
  }

 private:
  QtWindow* owner_;
};

void ApplyFontTo(QWidget* w, const QFont& font, canvas::Colour colour) {
  w->setFont(font);
  QPalette p = w->palette();
  const QColor c = ToQColor(colour);
  p.setColor(QPalette::WindowText, c);
  p.setColor(QPalette::ButtonText, c);
  p.setColor(QPalette::Text, c);
  w->setPalette(p);
}

// A background colour of a child widget; kDefaultColour shows the parent's.
void ApplyBackground(QWidget* w, canvas::Colour colour, bool fill_default) {
  QPalette p = w->palette();
  if (colour == kDefaultColour) {
    p.setColor(QPalette::Window, QApplication::palette(w).color(QPalette::Window));
    w->setPalette(p);
    w->setAutoFillBackground(fill_default);
    return;
  }
  // Only the background: buttons on a coloured panel keep the button face colour.
  p.setColor(QPalette::Window, ToQColor(colour));
  w->setPalette(p);
  w->setAutoFillBackground(true);
}

// The stand-in control for events aimed at a window itself.
class WindowSelf : public Panel {
 public:
  WindowSelf(const std::string& name, QtWindow& w) : Panel(name), window_(w) {}
  void SetBounds(const Bounds& b) override { window_.SetBounds(b); }
  Bounds GetBounds() const override { return window_.GetBounds(); }
  void SetVisible(bool) override {}
  bool IsVisible() const override { return window_.IsVisible(); }
  void SetText(const std::string& t) override { window_.SetCaption(t); }
  std::string Text() const override { return window_.Caption(); }
  void SetFont(const Font& f) override { window_.SetFont(f); }
  Font GetFont() const override { return window_.GetFont(); }
  void SetColour(canvas::Colour c) override { window_.SetColour(c); }
  void SetTabStop(bool) override {}
  bool TabStop() const override { return false; }
  void Repaint() override { window_.Top()->repaint(); }

 private:
  QtWindow& window_;
};

}  // namespace

// What the window needs of any of its controls, whatever the kind.
struct NativeControl {
  virtual ~NativeControl() = default;
  virtual QWidget* NativeWidget() const = 0;
  // The parent's font changed: a control that follows it lays itself out again.
  virtual void ParentFontChanged() = 0;
};

// What all controls share: bounds, visibility, text, font (inherited from the parent until
// set), colour and tab stop, on one native widget W.
template <class Iface, class W>
class QtControl : public Iface, public NativeControl {
 public:
  QtControl(const std::string& name, QtWindow& window, std::function<Font()> parent_font)
      : Iface(name), window_(window), parent_font_(std::move(parent_font)) {}

  void Attach(W* w) {
    w_ = w;
    w_->control = this;
    w_->show();  // shown with its parent; a child made after the parent shows needs this
  }
  W* Widget() const { return w_; }
  QWidget* NativeWidget() const override { return w_; }

  void SetBounds(const Bounds& b) override {
    bounds_ = b;
    w_->setGeometry(b.left, b.top, std::max(0, b.width), std::max(0, b.height));
    AfterBounds();
  }
  Bounds GetBounds() const override { return bounds_; }
  void SetVisible(bool visible) override { w_->setVisible(visible); }
  bool IsVisible() const override { return !w_->isHidden(); }
  void SetText(const std::string& text) override {
    text_ = text;
    ApplyText();
  }
  std::string Text() const override { return text_; }
  void SetFont(const Font& font) override {
    own_font_ = font;
    has_own_font_ = true;
    ApplyFontTo(w_, window_.MakeFont(font), font.colour);
    AfterFont();
  }
  Font GetFont() const override { return has_own_font_ ? own_font_ : parent_font_(); }
  void SetColour(canvas::Colour colour) override {
    colour_ = colour;
    ApplyColour();
  }
  void SetTabStop(bool on) override {
    tab_stop_ = on;
    w_->setFocusPolicy(on ? Qt::StrongFocus : NoTabFocus());
  }
  bool TabStop() const override { return tab_stop_; }
  void Repaint() override { w_->repaint(); }
  void ParentFontChanged() override {
    if (!has_own_font_) AfterFont();
  }

 protected:
  virtual void ApplyText() {}
  virtual void ApplyColour() { ApplyBackground(w_, colour_, false); }
  virtual void AfterBounds() {}
  virtual void AfterFont() {}
  virtual Qt::FocusPolicy NoTabFocus() const { return Qt::NoFocus; }
  QFont CurrentQFont() const { return window_.MakeFont(GetFont()); }
  void PlaceWidget() {
    w_->setGeometry(bounds_.left, bounds_.top, std::max(0, bounds_.width),
                    std::max(0, bounds_.height));
  }

  QtWindow& window_;
  W* w_ = nullptr;
  Bounds bounds_{};
  std::string text_;
  canvas::Colour colour_ = kDefaultColour;
  bool tab_stop_ = false;

 private:
  std::function<Font()> parent_font_;
  Font own_font_{};
  bool has_own_font_ = false;
};

class QtLabel : public QtControl<Label, Hooked<QLabel>> {
 public:
  QtLabel(const std::string& name, QtWindow& w, std::function<Font()> pf, QWidget* parent)
      : QtControl(name, w, std::move(pf)) {
    auto* l = new Hooked<QLabel>(parent);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Attach(l);
    AdjustSize();
  }
  void SetAlignment(Alignment a) override {
    alignment_ = a;
    const Qt::Alignment h = a == Alignment::kRight    ? Qt::AlignRight
                            : a == Alignment::kCenter ? Qt::AlignHCenter
                                                      : Qt::AlignLeft;
    w_->setAlignment(h | Qt::AlignTop);
  }
  // The toolkit makes labels with auto size on.
  void SetAutoSize(bool on) override {
    auto_size_ = on;
    AdjustSize();
  }
  void SetWordWrap(bool on) override { w_->setWordWrap(on); }
  void SetTransparent(bool on) override {
    transparent_ = on;
    ApplyColour();
  }

 protected:
  void ApplyText() override {
    w_->setText(ToQ(text_));
    AdjustSize();
  }
  void ApplyColour() override {
    if (transparent_) {
      w_->setAutoFillBackground(false);
    } else {
      ApplyBackground(w_, colour_, false);
    }
  }
  void AfterFont() override { AdjustSize(); }

 private:
  // Auto size: the size of the text, keeping the right edge when right-aligned. A label
  // that wraps keeps its width and takes the height of its lines.
  void AdjustSize() {
    if (!auto_size_) return;
    const QFontMetrics fm(CurrentQFont());
    const QString t = ToQ(text_);
    Bounds& b = bounds_;
    if (w_->wordWrap()) {
      b.height =
          fm.boundingRect(QRect(0, 0, std::max(1, b.width), 1 << 20), Qt::TextWordWrap, t).height();
    } else {
      const int width = fm.horizontalAdvance(t);
      if (alignment_ == Alignment::kRight) b.left += b.width - width;
      b.width = width;
      b.height = fm.height();
    }
    PlaceWidget();
  }

  Alignment alignment_ = Alignment::kLeft;
  bool auto_size_ = true;
  bool transparent_ = false;
};

class QtButton : public QtControl<Button, Hooked<QPushButton>> {
 public:
  QtButton(const std::string& name, QtWindow& w, std::function<Font()> pf, QWidget* parent)
      : QtControl(name, w, std::move(pf)) {
    auto* b = new Hooked<QPushButton>(parent);
    b->native_click = true;
    b->setAutoDefault(false);
    QObject::connect(b, &QPushButton::clicked, b, [this] {
      if (on_click) on_click(*this);
    });
    Attach(b);
    SetTabStop(true);
  }
  ~QtButton() override { window_.SetDefaultButton(this, false); }
  void SetDefault(bool on) override {
    w_->setDefault(on);
    window_.SetDefaultButton(this, on);
  }
  void SetWordWrap(bool on) override {
    wrap_ = on;
    ApplyText();
  }
  // Enter pressed the default button.
  void Press() { w_->click(); }
  bool CanPress() const { return w_->isVisible() && w_->isEnabled(); }

 protected:
  void ApplyText() override {
    // A little less than the width: the button's frame and margins.
    w_->setText(wrap_ ? WrapText(ToQ(text_), CurrentQFont(), bounds_.width - 8) : ToQ(text_));
  }
  void AfterBounds() override {
    if (wrap_) ApplyText();
  }
  void AfterFont() override {
    if (wrap_) ApplyText();
  }
  Qt::FocusPolicy NoTabFocus() const override { return Qt::ClickFocus; }

 private:
  bool wrap_ = false;
};

class QtCheckBox : public QtControl<CheckBox, Hooked<QCheckBox>> {
 public:
  QtCheckBox(const std::string& name, QtWindow& w, std::function<Font()> pf, QWidget* parent)
      : QtControl(name, w, std::move(pf)) {
    auto* c = new Hooked<QCheckBox>(parent);
    c->native_click = true;
    QObject::connect(c, &QCheckBox::clicked, c, [this] {
      if (on_click) on_click(*this);
    });
    Attach(c);
    SetTabStop(true);
  }
  void SetChecked(bool on) override { w_->setChecked(on); }
  bool Checked() const override { return w_->isChecked(); }
  void SetWordWrap(bool on) override {
    wrap_ = on;
    ApplyText();
  }

 protected:
  void ApplyText() override {
    // The text starts after the box and its gap (the style's indicator plus spacing).
    const int indicator = w_->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w_) +
                          w_->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w_);
    w_->setText(wrap_ ? WrapText(ToQ(text_), CurrentQFont(), bounds_.width - indicator - 2)
                      : ToQ(text_));
  }
  void AfterBounds() override {
    if (wrap_) ApplyText();
  }
  void AfterFont() override {
    if (wrap_) ApplyText();
  }
  Qt::FocusPolicy NoTabFocus() const override { return Qt::ClickFocus; }

 private:
  bool wrap_ = false;
};

class QtPanel : public QtControl<Panel, PanelWidget> {
 public:
  QtPanel(const std::string& name, QtWindow& w, std::function<Font()> pf, QWidget* parent)
      : QtControl(name, w, std::move(pf)) {
    Attach(new PanelWidget(parent));
  }
  // A panel takes the focus from SetFocus; with a tab stop also from Tab.
  Qt::FocusPolicy NoTabFocus() const override { return Qt::NoFocus; }

 protected:
  void ApplyText() override { w_->SetCaption(ToQ(text_)); }
  void ApplyColour() override { ApplyBackground(w_, colour_, true); }
};

class QtBevel : public QtControl<Bevel, Hooked<QFrame>> {
 public:
  QtBevel(const std::string& name, QtWindow& w, std::function<Font()> pf, QWidget* parent)
      : QtControl(name, w, std::move(pf)) {
    auto* f = new Hooked<QFrame>(parent);
    // A sunken horizontal line: dark above light, as the bottom rule of a lowered bevel.
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    Attach(f);
  }
};

class QtShape : public QtControl<Shape, ShapeWidget> {
 public:
  QtShape(const std::string& name, QtWindow& w, std::function<Font()> pf, QWidget* parent)
      : QtControl(name, w, std::move(pf)) {
    Attach(new ShapeWidget(parent));
  }

 protected:
  void ApplyColour() override { w_->SetColour(colour_); }
};

class QtImage : public QtControl<Image, ImageWidget> {
 public:
  QtImage(const std::string& name, QtWindow& w, std::function<Font()> pf, QWidget* parent)
      : QtControl(name, w, std::move(pf)) {
    Attach(new ImageWidget(parent, *this, w.Kind() == WindowKind::kScreensaver));
    window_.State().images.push_back(this);
  }
  ~QtImage() override { std::erase(window_.State().images, this); }
  const QtWindow& Owner() const { return window_; }

  // The canvas's dirty rectangle goes to Qt as an update of just that rectangle.
  void Flush() {
    const canvas::Rect d = Canvas().TakeDirty();
    if (d.IsEmpty()) return;
    // A picture that covers the whole widget needs no background below it.
    w_->setAttribute(Qt::WA_OpaquePaintEvent,
                     Picture().Width() >= w_->width() && Picture().Height() >= w_->height());
    w_->update(QRect(d.left, d.top, d.right - d.left, d.bottom - d.top));
  }
  void Repaint() override {
    const canvas::Rect d = Canvas().TakeDirty();
    if (d.IsEmpty()) {
      w_->repaint();
    } else {
      w_->repaint(QRect(d.left, d.top, d.right - d.left, d.bottom - d.top));
    }
  }
};

namespace {

class QtTimer : public Timer {
 public:
  explicit QtTimer(QtApp::State& state) {
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this, &state] {
      ++state.activity;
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

}  // namespace

// --- the window

QtWindow::QtWindow(QtApp::State& state, WindowKind kind, const std::string& name)
    : state_(state), kind_(kind) {
  Qt::WindowFlags flags = Qt::Window;
  if (kind == WindowKind::kScreensaver) {
    // Exactly over the screen without a window manager's help, above everything, and never
    // in a task bar (the window manager does not see it).
    flags |= Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint;
  } else {
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
             Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
  }
  top_ = new TopLevel(this, flags);
  top_->setObjectName(ToQ(name));
  self_ = std::make_unique<WindowSelf>(name, *this);
  SetFont(Font{});
  state_.windows.push_back(this);
  if (!state_.main_taken) {
    state_.main_taken = true;
    state_.main = this;
  }
}

QtWindow::~QtWindow() {
  state_.Forget(this);
  static_cast<TopLevel*>(top_)->Detach();
  default_button_ = nullptr;
  timers_.clear();
  // No message pass may present an image whose widget is going.
  std::erase_if(state_.images, [this](QtImage* i) { return &i->Owner() == this; });
  delete top_;  // and with it every control's widget
  top_ = nullptr;
  controls_.clear();  // after their widgets, which call into them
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
  font_ = font;
  ApplyFontTo(top_, MakeFont(font), font.colour);
  for (auto& c : controls_) {
    if (auto* n = dynamic_cast<NativeControl*>(c.get())) n->ParentFontChanged();
  }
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
  if (kind_ == WindowKind::kSettings && !shown_before_) {
    if (QScreen* s = QGuiApplication::primaryScreen()) {
      const QRect g = s->geometry();
      top_->move(g.x() + (g.width() - top_->width()) / 2,
                 g.y() + (g.height() - top_->height()) / 2);
    }
  }
  shown_before_ = true;
  top_->show();
  top_->raise();
  top_->activateWindow();
  state_.last_shown = this;
  QPointer<QWidget> top(top_);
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
  for (QWidget* w = top_->childAt(local); w != nullptr && w != top_; w = w->parentWidget()) {
    auto* hooks = dynamic_cast<Hooks*>(w);
    if (hooks == nullptr || hooks->control == nullptr) continue;
    Control& c = *hooks->control;
    const QPoint p = w->mapFrom(top_, local);
    if (c.on_mouse_move) c.on_mouse_move(c, shift, p.x(), p.y());
    return;
  }
  if (on_mouse_move) on_mouse_move(Self(), shift, local.x(), local.y());
}

void QtWindow::OnClose() {
  const bool is_main = state_.main == this;
  if (on_close) on_close();
  if (is_main) state_.app->Terminate();  // closing the main window ends the program
}

void QtWindow::SetDefaultButton(QtButton* b, bool on) {
  if (on) {
    default_button_ = b;
  } else if (default_button_ == b) {
    default_button_ = nullptr;
  }
}

QWidget* QtWindow::ParentWidget(Panel* parent) const {
  return parent != nullptr ? WidgetOf(*parent) : top_;
}

std::function<Font()> QtWindow::ParentFont(Panel* parent) {
  if (parent != nullptr) return [parent] { return parent->GetFont(); };
  return [this] { return font_; };
}

template <class T>
T* QtWindow::Add(std::unique_ptr<T> c) {
  T* raw = c.get();
  controls_.push_back(std::move(c));
  return raw;
}

Label* QtWindow::CreateLabel(const std::string& name, Panel* parent) {
  return Add(std::make_unique<QtLabel>(name, *this, ParentFont(parent), ParentWidget(parent)));
}

Button* QtWindow::CreateButton(const std::string& name, Panel* parent) {
  auto* b = Add(std::make_unique<QtButton>(name, *this, ParentFont(parent), ParentWidget(parent)));
  b->SetBounds({0, 0, 75, 25});
  return b;
}

CheckBox* QtWindow::CreateCheckBox(const std::string& name, Panel* parent) {
  auto* c =
      Add(std::make_unique<QtCheckBox>(name, *this, ParentFont(parent), ParentWidget(parent)));
  c->SetBounds({0, 0, 97, 17});
  return c;
}

Panel* QtWindow::CreatePanel(const std::string& name, Panel* parent) {
  auto* p = Add(std::make_unique<QtPanel>(name, *this, ParentFont(parent), ParentWidget(parent)));
  p->SetBounds({0, 0, 185, 41});
  return p;
}

Bevel* QtWindow::CreateBevel(const std::string& name, Panel* parent) {
  auto* b = Add(std::make_unique<QtBevel>(name, *this, ParentFont(parent), ParentWidget(parent)));
  b->SetBounds({0, 0, 50, 50});
  return b;
}

Shape* QtWindow::CreateShape(const std::string& name, Panel* parent) {
  auto* s = Add(std::make_unique<QtShape>(name, *this, ParentFont(parent), ParentWidget(parent)));
  s->SetBounds({0, 0, 65, 65});
  return s;
}

Image* QtWindow::CreateImage(const std::string& name, Panel* parent) {
  auto* i = Add(std::make_unique<QtImage>(name, *this, ParentFont(parent), ParentWidget(parent)));
  i->SetBounds({0, 0, 105, 105});
  i->SetPictureSize(105, 105);
  return i;
}

Timer* QtWindow::CreateTimer(const std::string& /*name*/) {
  timers_.push_back(std::make_unique<QtTimer>(state_));
  return timers_.back().get();
}

TextSize QtWindow::MeasureText(const Font& font, const std::string& text) const {
  const QFontMetrics fm(MakeFont(font));
  return {fm.horizontalAdvance(ToQ(text)), fm.height()};
}

void QtWindow::SetFocus(Control& control) {
  if (QWidget* w = WidgetOf(control)) w->setFocus(Qt::OtherFocusReason);
}

// --- shared with the application

std::unique_ptr<Window> MakeWindow(QtApp::State& state, WindowKind kind, const std::string& name) {
  return std::make_unique<QtWindow>(state, kind, name);
}

QWidget* TopWidget(const QtWindow& window) {
  return window.Top();
}

bool DeliverKey(QtWindow& window, int qt_key, Qt::KeyboardModifiers modifiers, bool keypad) {
  int vk = VirtualKey(qt_key, keypad);
  // Keys without a code of their own still arrive (a screensaver ends on any key), with the
  // code Windows gives such keys.
  if (vk == 0) vk = 0xFF;
  QPointer<QWidget> alive(window.Top());
  if (window.on_key_down) {
    window.on_key_down(vk, ShiftOf(modifiers, QGuiApplication::mouseButtons()));
    if (!alive) return true;
  }
  if (vk != key::kReturn) return false;
  // Enter presses the focused button, otherwise the default button.
  auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
  if (focused != nullptr && focused->window() == window.Top()) {
    focused->click();
    return true;
  }
  QtButton* b = window.DefaultButton();
  if (b == nullptr || !b->CanPress()) return false;
  b->Press();
  return true;
}

void QtApp::State::FlushImages() {
  for (QtImage* i : images) i->Flush();
}

void QtApp::State::Forget(QtWindow* w) {
  std::erase(windows, w);
  if (main == w) main = nullptr;
  if (last_shown == w) {
    // The window shown before it is the active one again.
    last_shown = nullptr;
    for (QtWindow* other : windows) {
      if (other->IsVisible()) last_shown = other;
    }
  }
}

void OnFirstScreensaverFrame(std::function<void()> hook) {
  FirstFrameHook() = std::move(hook);
}

QWidget* WidgetOf(Window& window) {
  return static_cast<QtWindow&>(window).Top();
}

QWidget* WidgetOf(Control& control) {
  auto* n = dynamic_cast<NativeControl*>(&control);
  return n != nullptr ? n->NativeWidget() : nullptr;
}

}  // namespace platform::qt
