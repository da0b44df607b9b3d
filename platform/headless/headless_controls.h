// The headless windows, controls and timers: plain records of what the program set, so a test
// can read back every property. Reach them through HeadlessApp::Find / Get / FindWindow.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless.h"

namespace platform::headless {

class HeadlessWindow;

// Where a control sits: its window, its parent panel (nullptr: the client area) and its
// creation order within the window (later controls lie above earlier ones).
struct ControlPlace {
  virtual ~ControlPlace() = default;
  HeadlessWindow* window = nullptr;
  Panel* parent = nullptr;
  int order = 0;
};

// The properties every headless control keeps. Visible is on and the font is the platform
// default when created; tab stop is on for buttons and check boxes only.
template <class Base>
class ControlRecord : public Base, public ControlPlace {
 public:
  ControlRecord(std::string name, HeadlessWindow* w, Panel* p, int o) : Base(std::move(name)) {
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
    OnContentChanged();
  }
  std::string Text() const override { return text_; }
  void SetFont(const Font& font) override {
    font_ = font;
    OnContentChanged();
  }
  Font GetFont() const override { return font_; }
  void SetColour(canvas::Colour colour) override { colour_ = colour; }
  void SetTabStop(bool on) override { tab_stop_ = on; }
  bool TabStop() const override { return tab_stop_; }
  void Repaint() override { ++repaints_; }

  canvas::Colour Colour() const { return colour_; }
  int Repaints() const { return repaints_; }

 protected:
  virtual void OnContentChanged() {}

  Bounds bounds_{};
  bool visible_ = true;
  std::string text_;
  Font font_{};
  canvas::Colour colour_ = kDefaultColour;
  bool tab_stop_ = false;
  int repaints_ = 0;
};

// The place of any headless control.
inline const ControlPlace& PlaceOf(const Control& c) {
  return dynamic_cast<const ControlPlace&>(c);
}

class HeadlessLabel : public ControlRecord<Label> {
 public:
  HeadlessLabel(std::string name, HeadlessWindow* window, Panel* parent, int order)
      : ControlRecord(std::move(name), window, parent, order) {}
  void SetAlignment(Alignment a) override { alignment_ = a; }
  // Auto size is on by default, as the toolkit makes labels.
  void SetAutoSize(bool on) override {
    auto_size_ = on;
    OnContentChanged();
  }
  void SetWordWrap(bool on) override { word_wrap_ = on; }
  void SetTransparent(bool on) override { transparent_ = on; }

  Alignment GetAlignment() const { return alignment_; }
  bool AutoSize() const { return auto_size_; }
  bool WordWrap() const { return word_wrap_; }
  bool Transparent() const { return transparent_; }

 protected:
  void OnContentChanged() override;

 private:
  Alignment alignment_ = Alignment::kLeft;
  bool auto_size_ = true;
  bool word_wrap_ = false;
  bool transparent_ = false;
};

class HeadlessButton : public ControlRecord<Button> {
 public:
  HeadlessButton(std::string name, HeadlessWindow* window, Panel* parent, int order)
      : ControlRecord(std::move(name), window, parent, order) {
    tab_stop_ = true;
  }
  void SetDefault(bool on) override { default_ = on; }
  void SetWordWrap(bool on) override { word_wrap_ = on; }
  bool IsDefault() const { return default_; }
  bool WordWrap() const { return word_wrap_; }

 private:
  bool default_ = false;
  bool word_wrap_ = false;
};

class HeadlessCheckBox : public ControlRecord<CheckBox> {
 public:
  HeadlessCheckBox(std::string name, HeadlessWindow* window, Panel* parent, int order)
      : ControlRecord(std::move(name), window, parent, order) {
    tab_stop_ = true;
  }
  void SetChecked(bool on) override { checked_ = on; }
  bool Checked() const override { return checked_; }
  void SetWordWrap(bool on) override { word_wrap_ = on; }
  bool WordWrap() const { return word_wrap_; }

 private:
  bool checked_ = false;
  bool word_wrap_ = false;
};

class HeadlessPanel : public ControlRecord<Panel> {
 public:
  using ControlRecord::ControlRecord;
};

class HeadlessBevel : public ControlRecord<Bevel> {
 public:
  using ControlRecord::ControlRecord;
};

class HeadlessShape : public ControlRecord<Shape> {
 public:
  using ControlRecord::ControlRecord;
};

// Presents its canvas's dirty rectangle at every message pass and on Repaint().
class HeadlessImage : public ControlRecord<Image> {
 public:
  HeadlessImage(std::string name, HeadlessWindow* window, Panel* parent, int order)
      : ControlRecord(std::move(name), window, parent, order) {}
  void Repaint() override {
    ControlRecord::Repaint();
    Present();
  }
  // Takes the dirty rectangle; counts presents that had something to show.
  void Present();
  int Presents() const { return static_cast<int>(presented_.size()); }
  canvas::Rect LastPresented() const {
    return presented_.empty() ? canvas::Rect{} : presented_.back();
  }
  // Every rectangle presented, in order.
  const std::vector<canvas::Rect>& PresentedRects() const { return presented_; }

 private:
  std::vector<canvas::Rect> presented_;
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
  void SetFont(const Font& font) override { font_ = font; }
  Font GetFont() const override { return font_; }
  void SetColour(canvas::Colour colour) override { colour_ = colour; }
  // A settings window is centred on the screen; showing makes a window the active one.
  void Show() override;
  bool IsVisible() const override { return visible_; }
  void SetDoubleBuffered(bool on) override { double_buffered_ = on; }

  Label* CreateLabel(const std::string& name, Panel* parent = nullptr) override;
  Button* CreateButton(const std::string& name, Panel* parent = nullptr) override;
  CheckBox* CreateCheckBox(const std::string& name, Panel* parent = nullptr) override;
  Panel* CreatePanel(const std::string& name, Panel* parent = nullptr) override;
  Bevel* CreateBevel(const std::string& name, Panel* parent = nullptr) override;
  Shape* CreateShape(const std::string& name, Panel* parent = nullptr) override;
  Image* CreateImage(const std::string& name, Panel* parent = nullptr) override;
  Timer* CreateTimer(const std::string& name) override;

  TextSize MeasureText(const Font& font, const std::string& text) const override {
    return HeadlessApp::Measure(font, text);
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
  // Stands in for the window as the sender of events aimed at the window itself.
  Control& Self() { return *self_; }
  // Presents the dirty rectangles of all images (a paint pass).
  void Paint();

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
  std::unique_ptr<Control> self_;
  Control* focused_ = nullptr;
};

}  // namespace platform::headless
