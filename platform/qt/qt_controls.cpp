// The controls on Qt Widgets. Each control owns one native widget, and the widget knows its
// control: mouse input goes from the widget to the control's handlers.
#include "platform/qt/qt_controls.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <utility>

#include "platform/qt/qt_convert.h"
#include "platform/qt/qt_screen.h"

namespace platform::qt {

namespace {

// What every native widget of a control carries: the way back to its control.
struct Hooks {
  virtual ~Hooks() = default;
  Control* control = nullptr;
  // Buttons and check boxes report clicks through their own clicked signal.
  bool native_click = false;
  bool left_pressed = false;
};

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

// A check box that a click anywhere on it toggles, as a Windows check box does (Qt's own
// takes clicks on its box and caption only).
class CheckBoxWidget : public Hooked<QCheckBox> {
 public:
  using Hooked<QCheckBox>::Hooked;

 protected:
  bool hitButton(const QPoint& p) const override { return rect().contains(p); }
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

// Calls `hook` if it is set, once: it is taken out before it runs.
void RunOnce(std::function<void()>& hook) {
  if (!hook) return;
  std::function<void()> taken = std::move(hook);
  hook = nullptr;
  taken();
}

// The early cover's drop (see OnScreensaverShown), and how many screensaver images have not
// put their first picture yet.
struct ShownWatch {
  std::function<void()> drop;
  int waiting = 0;
};
ShownWatch& Shown() {
  static ShownWatch watch;
  return watch;
}

// An image's widget. On a screensaver window with X11 the picture is put straight from the
// picture's memory into an X window of the image's own, rectangle by rectangle, and Qt paints
// none of it: the X server shows the window's children, not the top-level window's pixels,
// where they cover it, so neither the window's first show nor a later expose has Qt fill or
// send a buffer of the window's size (Qt flushes what the system exposes from its backing
// store). Labels above such an image get windows of their own too, stacked above it, and
// draw the picture below themselves (see LabelWidget). Elsewhere (thumbnails, other
// platforms) Qt paints the picture.
class ImageWidget : public Hooked<QWidget> {
 public:
  ImageWidget(QWidget* parent, Image& image, bool on_screensaver)
      : Hooked<QWidget>(parent),
        image_(image),
        on_screensaver_(on_screensaver),
        on_screen_(on_screensaver && CanPutPictures()),
        waiting_(on_screensaver) {
    if (waiting_) ++Shown().waiting;
    if (on_screen_) {
      setAttribute(Qt::WA_NativeWindow);
      setAttribute(Qt::WA_PaintOnScreen);
      setAttribute(Qt::WA_OpaquePaintEvent);
      setAttribute(Qt::WA_NoSystemBackground);
    }
  }

  ~ImageWidget() override { NoLongerWaiting(); }

  bool OnScreen() const { return on_screen_; }
  const canvas::Bitmap& Picture() const { return image_.Picture(); }

  // Qt paints nothing of an image on screen: its paint events put the picture.
  QPaintEngine* paintEngine() const override {
    return on_screen_ ? nullptr : Hooked<QWidget>::paintEngine();
  }

  // Presents these rectangles (widget coordinates) of the picture now.
  void Present(const canvas::DirtyRegion& d) {
    if (!on_screen_) {
      for (const canvas::Rect& r : d.Rects()) repaint(ToQRect(r));
      return;
    }
    // Before its window's first expose a put shows nothing (X keeps no contents of a window
    // not yet on screen), and that expose puts the whole picture: a full frame once, not twice.
    const QWindow* handle = windowHandle();
    const bool exposed = handle != nullptr && handle->isExposed();
    for (const canvas::Rect& dr : d.Rects()) {
      const QRect r = ToQRect(dr);
      // The labels' windows cover their part of the put; they draw it themselves.
      if (exposed) Put(r);
      UpdateLabelsOver(r);
    }
    if (exposed) AfterPuts();
  }

  std::function<void(const canvas::Rect&)> on_present;

  static QRect ToQRect(const canvas::Rect& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
  }

  // The image on screen below `label` (a sibling made before it), if any.
  static const ImageWidget* OnScreenImageBelow(const QWidget& label) {
    const QWidget* parent = label.parentWidget();
    if (parent == nullptr) return nullptr;
    const QObjectList& siblings = parent->children();
    for (qsizetype i = siblings.indexOf(&label) - 1; i >= 0; --i) {
      const auto* image = dynamic_cast<const ImageWidget*>(siblings[i]);
      if (image != nullptr && image->on_screen_ && !image->isHidden() &&
          image->geometry().intersects(label.geometry()))
        return image;
    }
    return nullptr;
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    const canvas::Bitmap& b = image_.Picture();
    if (b.Empty()) return;
    if (on_screen_) {
      for (const QRect& r : e->region()) Put(r);
      AfterPuts();
      return;
    }
    // Format_RGB32 is the bitmap's own pixel order (0x00RRGGBB): Qt reads it in place.
    const QImage img(reinterpret_cast<const uchar*>(b.Data()), b.Width(), b.Height(),
                     static_cast<qsizetype>(b.Width()) * 4, QImage::Format_RGB32);
    const QRegion painted = e->region().intersected(img.rect());
    if (painted.isEmpty()) return;
    QPainter p(this);
    for (const QRect& r : painted) {
      p.drawImage(r.topLeft(), img, r);
      Presented(r);
    }
    if (on_screensaver_ && FirstFrameHook()) {
      p.end();
      RunOnce(FirstFrameHook());
    }
    NoLongerWaiting();
  }

 private:
  // This image's first picture is on screen (or it has gone): once no screensaver image waits
  // for its own, the early cover below them goes.
  void NoLongerWaiting() {
    if (!waiting_) return;
    waiting_ = false;
    if (--Shown().waiting == 0) RunOnce(Shown().drop);
  }

  void Presented(const QRect& r) {
    if (on_present) on_present({r.left(), r.top(), r.right() + 1, r.bottom() + 1});
  }

  // Transparent labels above the image whose part of it `r` (widget coordinates) touches
  // draw that part again, when the picture there is not what they drew.
  void UpdateLabelsOver(const QRect& r);

  // One put of the picture's rectangle r into the image's window.
  void Put(const QRect& asked) {
    const canvas::Bitmap& b = image_.Picture();
    const QRect r = asked & QRect(0, 0, b.Width(), b.Height());
    if (r.isEmpty()) return;
    PutPicture(b, winId(), {r.left(), r.top(), r.right() + 1, r.bottom() + 1}, 0, 0);
    Presented(r);
  }

  // Sends the puts; the first picture of a screensaver window on screen is waited for, for the
  // start-up mark.
  void AfterPuts() {
    const QWindow* handle = windowHandle();
    const bool exposed = handle != nullptr && handle->isExposed();
    const bool first = on_screensaver_ && FirstFrameHook() && exposed;
    // The early cover goes only once this picture is drawn above it.
    FlushPuts(first || (waiting_ && exposed));
    if (first) RunOnce(FirstFrameHook());
    if (exposed) NoLongerWaiting();
  }

  Image& image_;
  bool on_screensaver_;
  bool on_screen_;
  bool waiting_;  // a screensaver image whose first picture is not on screen yet
};

// A label. Over an image on screen (which Qt does not paint) it has a window of its own, so
// that it shows above the image's window, and a transparent one draws the part of the picture
// below it before its text: as a transparent label over a picture Qt paints.
class LabelWidget : public Hooked<QLabel> {
 public:
  using Hooked<QLabel>::Hooked;

 protected:
  void showEvent(QShowEvent* e) override {
    TakeWindowOverImage();
    Hooked<QLabel>::showEvent(e);
  }
  void moveEvent(QMoveEvent* e) override {
    TakeWindowOverImage();
    Hooked<QLabel>::moveEvent(e);
  }
  void resizeEvent(QResizeEvent* e) override {
    TakeWindowOverImage();
    Hooked<QLabel>::resizeEvent(e);
  }
  void paintEvent(QPaintEvent* e) override {
    if (!autoFillBackground()) {
      if (const ImageWidget* image = ImageWidget::OnScreenImageBelow(*this)) {
        const canvas::Bitmap& b = image->Picture();
        if (!b.Empty()) {
          const QImage img(reinterpret_cast<const uchar*>(b.Data()), b.Width(), b.Height(),
                           static_cast<qsizetype>(b.Width()) * 4, QImage::Format_RGB32);
          const QPoint at = pos() - image->pos();  // this label's origin in the picture
          QPainter p(this);
          for (const QRect& r : e->region()) {
            const QRect src = r.translated(at) & img.rect();
            if (src.isEmpty()) continue;
            p.drawImage(src.topLeft() - at, img, src);
            NoteDrawn(b, src.translated(-at), at);
          }
        }
      }
    }
    Hooked<QLabel>::paintEvent(e);
  }

 public:
  // Whether the picture's pixels below `r` (this label's coordinates, inside it) differ from
  // what it last drew there, or it has not drawn them. Qt lays a label's text out anew at
  // every paint, and a fade's rectangles pass below the count-down at nearly every step.
  bool PictureBelowChanged(const canvas::Bitmap& b, const QRect& r, QPoint at) const {
    if (at != drawn_at_ || drawn_known_.intersected(r) != QRegion(r)) return true;
    for (int y = r.top(); y <= r.bottom(); ++y) {
      const std::uint32_t* now = b.Row(y + at.y()) + r.left() + at.x();
      if (!std::equal(now, now + r.width(), drawn_.begin() + DrawnIndex(r.left(), y))) return true;
    }
    return false;
  }

 private:
  // r (this label's coordinates) shows the picture's pixels at r + at now.
  void NoteDrawn(const canvas::Bitmap& b, const QRect& r, QPoint at) {
    if (drawn_size_ != size() || drawn_at_ != at) {
      drawn_size_ = size();
      drawn_at_ = at;
      drawn_known_ = QRegion();
      drawn_.assign(static_cast<std::size_t>(width()) * static_cast<std::size_t>(height()), 0);
    }
    const QRect kept = r & rect();
    for (int y = kept.top(); y <= kept.bottom(); ++y)
      std::copy_n(b.Row(y + at.y()) + kept.left() + at.x(), kept.width(),
                  drawn_.begin() + DrawnIndex(kept.left(), y));
    drawn_known_ += kept;
  }
  std::ptrdiff_t DrawnIndex(int x, int y) const {
    return static_cast<std::ptrdiff_t>(y) * drawn_size_.width() + x;
  }

  void TakeWindowOverImage() {
    if (!testAttribute(Qt::WA_NativeWindow) && !isHidden() &&
        ImageWidget::OnScreenImageBelow(*this) != nullptr)
      setAttribute(Qt::WA_NativeWindow);
  }

  // The picture's pixels this label last drew below its text, where it drew them.
  QSize drawn_size_;
  QPoint drawn_at_;
  QRegion drawn_known_;
  std::vector<std::uint32_t> drawn_;
};

void ImageWidget::UpdateLabelsOver(const QRect& r) {
  if (parentWidget() == nullptr) return;
  const QObjectList& siblings = parentWidget()->children();
  for (qsizetype i = siblings.indexOf(this) + 1; i >= 1 && i < siblings.size(); ++i) {
    auto* label = qobject_cast<QLabel*>(siblings[i]);
    if (label == nullptr || label->isHidden() || label->autoFillBackground()) continue;
    const QRect over = (label->geometry().translated(-pos()) & r).translated(pos() - label->pos());
    if (over.isEmpty()) continue;
    auto* own = dynamic_cast<LabelWidget*>(label);
    if (own == nullptr || own->PictureBelowChanged(image_.Picture(), over, label->pos() - pos()))
      label->update(over);
  }
}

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

// What every control of this backend has besides its platform interface.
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
  // `base`: what the platform's control class is made from (its name, and a label's window).
  template <class... BaseArgs>
  explicit QtControl(const ControlPlace& place, BaseArgs&&... base)
      : Iface(std::forward<BaseArgs>(base)...),
        owner_(place.owner),
        parent_font_(place.parent_font) {}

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
    this->ContentChanged();
  }
  std::string Text() const override { return text_; }
  void SetFont(const Font& font) override {
    own_font_ = font;
    has_own_font_ = true;
    ApplyFontTo(w_, owner_.MakeFont(font), font.colour);
    AfterFont();
    this->ContentChanged();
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
    if (has_own_font_) return;
    AfterFont();
    this->ContentChanged();
  }

 protected:
  virtual void ApplyText() {}
  virtual void ApplyColour() { ApplyBackground(w_, colour_, false); }
  virtual void AfterBounds() {}
  virtual void AfterFont() {}
  virtual Qt::FocusPolicy NoTabFocus() const { return Qt::NoFocus; }
  QFont CurrentQFont() const { return owner_.MakeFont(GetFont()); }

  ControlOwner& owner_;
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

// Auto size is the platform's (Label); the QLabel shows the text, aligned and wrapped.
class QtLabel : public QtControl<Label, LabelWidget> {
 public:
  QtLabel(const std::string& name, const ControlPlace& place)
      : QtControl(place, name, place.window) {
    auto* l = new LabelWidget(place.parent);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Attach(l);
  }
  void SetTransparent(bool on) override {
    transparent_ = on;
    ApplyColour();
  }

 protected:
  void ApplyAlignment(Alignment a) override {
    const Qt::Alignment h = a == Alignment::kRight    ? Qt::AlignRight
                            : a == Alignment::kCenter ? Qt::AlignHCenter
                                                      : Qt::AlignLeft;
    w_->setAlignment(h | Qt::AlignTop);
  }
  void ApplyWordWrap(bool on) override { w_->setWordWrap(on); }
  void ApplyText() override { w_->setText(ToQ(text_)); }
  void ApplyColour() override {
    if (transparent_) {
      w_->setAutoFillBackground(false);
    } else {
      ApplyBackground(w_, colour_, false);
    }
  }

 private:
  bool transparent_ = false;
};

class QtButton : public QtControl<Button, Hooked<QPushButton>> {
 public:
  QtButton(const std::string& name, const ControlPlace& place) : QtControl(place, name) {
    auto* b = new Hooked<QPushButton>(place.parent);
    b->native_click = true;
    b->setAutoDefault(false);
    QObject::connect(b, &QPushButton::clicked, b, [this] {
      if (on_click) on_click(*this);
    });
    Attach(b);
    SetTabStop(true);
  }
  ~QtButton() override { owner_.SetDefaultButton(*this, false); }
  void SetDefault(bool on) override {
    w_->setDefault(on);
    owner_.SetDefaultButton(*this, on);
  }
  // Enter pressed the default button.
  void Press() { w_->click(); }
  bool CanPress() const { return w_->isVisible() && w_->isEnabled(); }

 protected:
  void ApplyWordWrap(bool) override { ApplyText(); }
  void ApplyText() override {
    // A little less than the width: the button's frame and margins.
    w_->setText(WordWrap() ? WrapText(ToQ(text_), CurrentQFont(), bounds_.width - 8) : ToQ(text_));
  }
  void AfterBounds() override {
    if (WordWrap()) ApplyText();
  }
  void AfterFont() override {
    if (WordWrap()) ApplyText();
  }
  Qt::FocusPolicy NoTabFocus() const override { return Qt::ClickFocus; }
};

class QtCheckBox : public QtControl<CheckBox, CheckBoxWidget> {
 public:
  QtCheckBox(const std::string& name, const ControlPlace& place) : QtControl(place, name) {
    auto* c = new CheckBoxWidget(place.parent);
    // A button fills its background with the Button role (the grey face); a check box's
    // colour is the window colour behind its box and caption, as on Windows.
    c->setBackgroundRole(QPalette::Window);
    c->native_click = true;
    QObject::connect(c, &QCheckBox::clicked, c, [this] {
      if (on_click) on_click(*this);
    });
    Attach(c);
    SetTabStop(true);
  }
  void SetChecked(bool on) override { w_->setChecked(on); }
  bool Checked() const override { return w_->isChecked(); }

 protected:
  void ApplyWordWrap(bool) override { ApplyText(); }
  void ApplyText() override {
    // The text starts after the box and its gap (the style's indicator plus spacing).
    const int indicator = w_->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w_) +
                          w_->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w_);
    w_->setText(WordWrap() ? WrapText(ToQ(text_), CurrentQFont(), bounds_.width - indicator - 2)
                           : ToQ(text_));
  }
  void AfterBounds() override {
    if (WordWrap()) ApplyText();
  }
  void AfterFont() override {
    if (WordWrap()) ApplyText();
  }
  Qt::FocusPolicy NoTabFocus() const override { return Qt::ClickFocus; }
};

class QtPanel : public QtControl<Panel, PanelWidget> {
 public:
  QtPanel(const std::string& name, const ControlPlace& place) : QtControl(place, name) {
    Attach(new PanelWidget(place.parent));
  }
  // A panel takes the focus from SetFocus; with a tab stop also from Tab.
  Qt::FocusPolicy NoTabFocus() const override { return Qt::NoFocus; }

 protected:
  void ApplyText() override { w_->SetCaption(ToQ(text_)); }
  void ApplyColour() override { ApplyBackground(w_, colour_, true); }
};

class QtBevel : public QtControl<Bevel, Hooked<QFrame>> {
 public:
  QtBevel(const std::string& name, const ControlPlace& place) : QtControl(place, name) {
    auto* f = new Hooked<QFrame>(place.parent);
    // A sunken horizontal line: dark above light, as the bottom rule of a lowered bevel.
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    Attach(f);
  }
};

class QtShape : public QtControl<Shape, ShapeWidget> {
 public:
  QtShape(const std::string& name, const ControlPlace& place) : QtControl(place, name) {
    Attach(new ShapeWidget(place.parent));
  }

 protected:
  void ApplyColour() override { w_->SetColour(colour_); }
};

class QtImage : public QtControl<Image, ImageWidget> {
 public:
  QtImage(const std::string& name, const ControlPlace& place, bool on_screensaver)
      : QtControl(place, name) {
    Attach(new ImageWidget(place.parent, *this, on_screensaver));
  }

  // Each rectangle of the canvas's dirty region: put into the image's window now, or handed
  // to Qt as an update of just that rectangle.
  void Flush() {
    const canvas::DirtyRegion d = Canvas().TakeDirty();
    if (d.IsEmpty()) return;
    if (w_->OnScreen()) {
      w_->Present(d);
      return;
    }
    // A picture that covers the whole widget needs no background below it.
    w_->setAttribute(Qt::WA_OpaquePaintEvent,
                     Picture().Width() >= w_->width() && Picture().Height() >= w_->height());
    for (const canvas::Rect& r : d.Rects()) w_->update(ImageWidget::ToQRect(r));
  }
  void Repaint() override {
    const canvas::DirtyRegion d = Canvas().TakeDirty();
    if (d.IsEmpty()) {
      w_->repaint();
    } else {
      w_->Present(d);
    }
  }

 protected:
  std::unique_ptr<canvas::PixelMemory> PictureMemory(int w, int h) override {
    return w_->OnScreen() ? MakeSharedPicture(w, h) : nullptr;
  }
};

}  // namespace

std::unique_ptr<Label> MakeLabel(const std::string& name, const ControlPlace& place) {
  return std::make_unique<QtLabel>(name, place);
}

std::unique_ptr<Button> MakeButton(const std::string& name, const ControlPlace& place) {
  return std::make_unique<QtButton>(name, place);
}

std::unique_ptr<CheckBox> MakeCheckBox(const std::string& name, const ControlPlace& place) {
  return std::make_unique<QtCheckBox>(name, place);
}

std::unique_ptr<Panel> MakePanel(const std::string& name, const ControlPlace& place) {
  return std::make_unique<QtPanel>(name, place);
}

std::unique_ptr<Bevel> MakeBevel(const std::string& name, const ControlPlace& place) {
  return std::make_unique<QtBevel>(name, place);
}

std::unique_ptr<Shape> MakeShape(const std::string& name, const ControlPlace& place) {
  return std::make_unique<QtShape>(name, place);
}

std::unique_ptr<Image> MakeImage(const std::string& name, const ControlPlace& place,
                                 bool on_screensaver) {
  return std::make_unique<QtImage>(name, place, on_screensaver);
}

QWidget* WidgetOf(Control& control) {
  auto* n = dynamic_cast<NativeControl*>(&control);
  return n != nullptr ? n->NativeWidget() : nullptr;
}

Control* ControlOf(QWidget* widget) {
  auto* hooks = dynamic_cast<Hooks*>(widget);
  return hooks != nullptr ? hooks->control : nullptr;
}

void ParentFontChanged(Control& control) {
  if (auto* n = dynamic_cast<NativeControl*>(&control)) n->ParentFontChanged();
}

bool PressButton(Button& button) {
  auto& b = static_cast<QtButton&>(button);
  if (!b.CanPress()) return false;
  b.Press();
  return true;
}

void PresentDirty(Image& image) {
  static_cast<QtImage&>(image).Flush();
}

void WatchPresents(Image& image, std::function<void(const canvas::Rect&)> seen) {
  static_cast<ImageWidget*>(WidgetOf(image))->on_present = std::move(seen);
}

void ApplyFontTo(QWidget* w, const QFont& font, canvas::Colour colour) {
  w->setFont(font);
  QPalette p = w->palette();
  const QColor c = ToQColor(colour);
  p.setColor(QPalette::WindowText, c);
  p.setColor(QPalette::ButtonText, c);
  p.setColor(QPalette::Text, c);
  w->setPalette(p);
}

void OnFirstScreensaverFrame(std::function<void()> hook) {
  FirstFrameHook() = std::move(hook);
}

void OnScreensaverShown(std::function<void()> drop) {
  Shown().drop = std::move(drop);
}

void DropEarlyCover() {
  RunOnce(Shown().drop);
}

}  // namespace platform::qt
