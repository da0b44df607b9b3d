// The headless windows, controls and timers: plain records of what the program set, so a test
// can read back every property. Reach them through HeadlessApp::Find / Get / FindWindow.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless/headless.h"

namespace platform::headless {

class HeadlessWindow;

// Where a control sits: its window, its parent panel (nullptr: the client area) and its
// creation order within the window (later controls lie above earlier ones).
struct ControlPlace {
  virtual ~ControlPlace() = default;
  // The window's font changed: a control that follows it sizes itself again.
  virtual void ParentFontChanged() = 0;
  HeadlessWindow* window = nullptr;
  Panel* parent = nullptr;
  int order = 0;
};

// The font of a control's parent: its panel's, or its window's.
Font ParentFont(const ControlPlace& place);

// The properties every headless control keeps. Visible is on when created, and the control
// follows its parent's font until given its own; tab stop is on for buttons and check boxes
// only.
template <class Base>
class ControlRecord : public Base, public ControlPlace {
 public:
  // `base` is what the platform's control class is made from (its name, and a label's window).
  template <class... BaseArgs>
  ControlRecord(HeadlessWindow* w, Panel* p, int o, BaseArgs&&... base)
      : Base(std::forward<BaseArgs>(base)...) {
    window = w;
    parent = p;
    order = o;
  }

  void SetBounds(const Bounds& b) override { bounds_ = b; }
  Bounds GetBounds() const override { return bounds_; }
  void SetVisible(bool visible) override { visible_ = visible; }
  bool IsVisible() const override { return visible_; }
  void SetText(const std::string& text) override {
    text_ = text;
    this->ContentChanged();
  }
  std::string Text() const override { return text_; }
  void SetFont(const Font& font) override {
    font_ = font;
    own_font_ = true;
    this->ContentChanged();
  }
  Font GetFont() const override { return own_font_ ? font_ : ParentFont(*this); }
  void SetColour(canvas::Colour colour) override { colour_ = colour; }
  void SetTabStop(bool on) override { tab_stop_ = on; }
  bool TabStop() const override { return tab_stop_; }
  void Repaint() override { ++repaints_; }

  canvas::Colour Colour() const { return colour_; }
  int Repaints() const { return repaints_; }

 protected:
  Bounds bounds_{};
  bool visible_ = true;
  std::string text_;
  Font font_{};
  bool own_font_ = false;
  canvas::Colour colour_ = kDefaultColour;
  bool tab_stop_ = false;
  int repaints_ = 0;

 private:
  void ParentFontChanged() override {
    if (!own_font_) this->ContentChanged();
  }
};

// The place of any headless control.
inline const ControlPlace& PlaceOf(const Control& c) {
  return dynamic_cast<const ControlPlace&>(c);
}

// Alignment, auto size and word wrap are the platform's Label state (GetAlignment, AutoSize,
// WordWrap); this backend only records them.
class HeadlessLabel : public ControlRecord<Label> {
 public:
  HeadlessLabel(std::string name, HeadlessWindow* window, Panel* parent, int order);
  void SetTransparent(bool on) override { transparent_ = on; }
  bool Transparent() const { return transparent_; }

 protected:
  void ApplyAlignment(Alignment) override {}
  void ApplyWordWrap(bool) override {}

 private:
  bool transparent_ = false;
};

class HeadlessButton : public ControlRecord<Button> {
 public:
  HeadlessButton(std::string name, HeadlessWindow* window, Panel* parent, int order)
      : ControlRecord(window, parent, order, std::move(name)) {
    tab_stop_ = true;
  }
  void SetDefault(bool on) override { default_ = on; }
  bool IsDefault() const { return default_; }

 protected:
  void ApplyWordWrap(bool) override {}

 private:
  bool default_ = false;
};

class HeadlessCheckBox : public ControlRecord<CheckBox> {
 public:
  HeadlessCheckBox(std::string name, HeadlessWindow* window, Panel* parent, int order)
      : ControlRecord(window, parent, order, std::move(name)) {
    tab_stop_ = true;
  }
  void SetChecked(bool on) override { checked_ = on; }
  bool Checked() const override { return checked_; }

 protected:
  void ApplyWordWrap(bool) override {}

 private:
  bool checked_ = false;
};

// The controls that add nothing to the record.
template <class Base>
class PlainRecord : public ControlRecord<Base> {
 public:
  PlainRecord(std::string name, HeadlessWindow* window, Panel* parent, int order)
      : ControlRecord<Base>(window, parent, order, std::move(name)) {}
};
using HeadlessPanel = PlainRecord<Panel>;
using HeadlessBevel = PlainRecord<Bevel>;
using HeadlessShape = PlainRecord<Shape>;

// Presents its canvas's dirty region at every message pass and on Repaint(), one rectangle
// after the other, and records them.
class HeadlessImage : public ControlRecord<Image> {
 public:
  HeadlessImage(std::string name, HeadlessWindow* window, Panel* parent, int order)
      : ControlRecord(window, parent, order, std::move(name)) {}
  void Repaint() override {
    ControlRecord::Repaint();
    Present();
  }
  // Takes the dirty region; counts presents that had something to show. Returns what it
  // presented (empty when nothing).
  canvas::DirtyRegion Present();
  int Presents() const { return static_cast<int>(presents_.size()); }
  // The region of the last present that had something to show.
  canvas::DirtyRegion LastPresented() const {
    return presents_.empty() ? canvas::DirtyRegion{} : presents_.back();
  }
  // Every rectangle presented, in order.
  const std::vector<canvas::Rect>& PresentedRects() const { return rects_; }

 private:
  std::vector<canvas::DirtyRegion> presents_;
  std::vector<canvas::Rect> rects_;
};

class HeadlessTimer : public Timer {
 public:
  HeadlessTimer(std::string name, HeadlessApp::State* state)
      : name_(std::move(name)), state_(state) {}
  // Interval 1000 ms and enabled when created, as the toolkit makes timers.
  void SetInterval(int ms) override;
  void SetEnabled(bool on) override;
  bool Enabled() const override { return enabled_; }

  const std::string& Name() const { return name_; }
  int Interval() const { return interval_; }
  // Virtual time of the next tick (meaningful while enabled).
  std::int64_t NextDue() const { return next_due_; }
  void Ticked();
  void Restart();

 private:
  std::string name_;
  HeadlessApp::State* state_;
  int interval_ = 1000;
  bool enabled_ = true;
  std::int64_t next_due_ = 0;
};

class HeadlessWindow : public platform::Window {
 public:
  HeadlessWindow(WindowKind kind, std::string name, HeadlessApp::State* state);
  ~HeadlessWindow() override;

  WindowKind Kind() const override { return kind_; }
  void SetCaption(const std::string& caption) override { caption_ = caption; }
  std::string Caption() const override { return caption_; }
  // The headless window has no frame: outer bounds and client area are the same size.
  void SetBounds(const Bounds& b) override { bounds_ = b; }
  Bounds GetBounds() const override { return bounds_; }
  void SetClientSize(int width, int height) override {
    bounds_.width = width;
    bounds_.height = height;
  }
  TextSize ClientSize() const override { return {bounds_.width, bounds_.height}; }
  // Controls that follow the window's font size themselves to the new one.
  void SetFont(const Font& font) override;
  Font GetFont() const override { return font_; }
  void SetColour(canvas::Colour colour) override { colour_ = colour; }
  // A settings window is centred on the primary monitor; showing makes a window the active
  // one.
  void Show() override;
  bool IsVisible() const override { return visible_; }
  void SetDoubleBuffered(bool on) override { double_buffered_ = on; }

  Timer* CreateTimer(const std::string& name) override;

  TextSize MeasureText(const Font& font, const std::string& text) const override {
    return HeadlessApp::Measure(font, text);
  }
  int MeasureWrappedHeight(const Font& font, const std::string& text, int width) const override {
    return HeadlessApp::MeasureWrappedHeight(font, text, width);
  }
  bool CanFocus() const override { return visible_; }
  void SetFocus(Control& control) override;

  // --- inspection
  const std::string& Name() const { return name_; }
  canvas::Colour Colour() const { return colour_; }
  bool DoubleBuffered() const { return double_buffered_; }
  // Controls in creation order.
  const std::vector<std::unique_ptr<Control>>& Controls() const { return controls_; }
  const std::vector<std::unique_ptr<HeadlessTimer>>& Timers() const { return timers_; }
  Control* FindControl(const std::string& name) const;
  Control* FocusedControl() const { return focused_; }
  // Visible itself and inside visible panels.
  static bool Showing(const Control& c);
  // Presents the dirty rectangles of all images (a paint pass); a hosted window puts them
  // into its host's `shows`, at each image's place.
  void Paint();
  // The host window a hosted window draws into (its picture of what the host shows).
  void HostIn(canvas::Bitmap* shows) { host_shows_ = shows; }

 protected:
  Label* NewLabel(const std::string& name, Panel* parent) override;
  Button* NewButton(const std::string& name, Panel* parent) override;
  CheckBox* NewCheckBox(const std::string& name, Panel* parent) override;
  Panel* NewPanel(const std::string& name, Panel* parent) override;
  Bevel* NewBevel(const std::string& name, Panel* parent) override;
  Shape* NewShape(const std::string& name, Panel* parent) override;
  Image* NewImage(const std::string& name, Panel* parent) override;
  // The flag PointerHidden reports is all there is of a pointer here.
  void ApplyPointerHidden(bool) override {}
  void ApplyHostOwner(std::uint64_t) override {}

 private:
  template <class T>
  T* Add(const std::string& name, Panel* parent);

  WindowKind kind_;
  std::string name_;
  HeadlessApp::State* state_;
  std::string caption_;
  Bounds bounds_{};
  Font font_{};
  canvas::Colour colour_ = kDefaultColour;
  bool visible_ = false;
  bool double_buffered_ = false;
  std::vector<std::unique_ptr<Control>> controls_;
  std::vector<std::unique_ptr<HeadlessTimer>> timers_;
  Control* focused_ = nullptr;
  canvas::Bitmap* host_shows_ = nullptr;
};

}  // namespace platform::headless
