// The top-level windows on Qt Widgets: one QWidget per window, which owns the widgets of its
// controls; key preview, window events and the control factories.
#pragma once

#include <QtCore/qnamespace.h>
#include <QFont>
#include <QRect>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/qt/qt_controls.h"

class QWidget;

namespace platform::qt {

class FontTable;
class HostLink;
class QtWindow;

// What a window needs of the application it belongs to.
class WindowHost {
 public:
  virtual const FontTable& Fonts() const = 0;
  virtual std::unique_ptr<Timer> MakeTimer() = 0;
  virtual bool IsMain(const QtWindow& window) const = 0;
  virtual void Terminate() = 0;
  virtual void WindowShown(QtWindow& window) = 0;
  // Something happened that a wait for messages must end for (a host window's change).
  virtual void NoteActivity() = 0;
  // From the window's destructor.
  virtual void WindowGone(QtWindow& window) = 0;

 protected:
  ~WindowHost() = default;
};

class QtWindow : public Window, public ControlOwner {
 public:
  QtWindow(WindowHost& host, WindowKind kind, const std::string& name);
  ~QtWindow() override;

  WindowKind Kind() const override { return kind_; }
  void SetCaption(const std::string& caption) override;
  std::string Caption() const override { return caption_; }
  void SetBounds(const Bounds& b) override;
  Bounds GetBounds() const override;
  void SetClientSize(int width, int height) override;
  TextSize ClientSize() const override;
  void SetFont(const Font& font) override;
  Font GetFont() const override { return font_; }
  void SetColour(canvas::Colour colour) override;
  void Show() override;
  bool IsVisible() const override;
  // Qt paints every widget through a back buffer already.
  void SetDoubleBuffered(bool) override {}

  Timer* CreateTimer(const std::string& name) override;

  TextSize MeasureText(const Font& font, const std::string& text) const override;
  int MeasureWrappedHeight(const Font& font, const std::string& text, int width) const override;
  bool CanFocus() const override;
  void SetFocus(Control& control) override;

  // ControlOwner
  QFont MakeFont(const Font& f) const override;
  void SetDefaultButton(Button& b, bool on) override;

  QWidget* Top() const { return top_; }
  // Key preview: hands a key press in this window to its handler; true when the key was used
  // up (Enter pressed a button).
  bool DeliverKey(int qt_key, Qt::KeyboardModifiers modifiers, bool keypad);
  // Hands every image's dirty rectangle to Qt as an update of just that rectangle.
  void PresentImages();

  // From the top-level widget: closing from the title bar.
  void OnClose();

  // A hosted window's link to its host window; the window takes its size and follows it.
  void AttachHost(std::unique_ptr<HostLink> link);

 protected:
  Label* NewLabel(const std::string& name, Panel* parent) override;
  Button* NewButton(const std::string& name, Panel* parent) override;
  CheckBox* NewCheckBox(const std::string& name, Panel* parent) override;
  Panel* NewPanel(const std::string& name, Panel* parent) override;
  Bevel* NewBevel(const std::string& name, Panel* parent) override;
  Shape* NewShape(const std::string& name, Panel* parent) override;
  Image* NewImage(const std::string& name, Panel* parent) override;
  void ApplyPointerHidden(bool hidden) override;
  void ApplyHostOwner(std::uint64_t) override {}

 private:
  template <class T>
  T* Add(std::unique_ptr<T> c);
  ControlPlace Place(Panel* parent);
  void ResizeClient(int width, int height);
  // The mouse move Windows sends when a window appears under the pointer; Qt sends only an
  // enter event, and the program tells a real move from it by the position.
  void PointerMoveAfterShow();
  // A hosted window's present: what changed (images, labels, parts the host lost) drawn off
  // screen and put into the host window.
  void PresentIntoHost();

  WindowHost& host_;
  WindowKind kind_;
  QWidget* top_;
  std::string caption_;
  Font font_{};
  canvas::Colour colour_ = kDefaultColour;
  bool shown_before_ = false;
  std::vector<std::unique_ptr<Control>> controls_;
  std::vector<Image*> images_;  // the image controls among them
  std::vector<std::unique_ptr<Timer>> timers_;
  Button* default_button_ = nullptr;
  // Hosted windows only.
  std::unique_ptr<HostLink> host_link_;
  QRect host_pending_;  // what must be put into the host window at the next present
  struct LabelSeen {
    bool visible = false;
    QRect where;
    QString text;
  };
  std::vector<std::pair<const Control*, LabelSeen>> labels_seen_;
};

// The Qt widget behind a window of this backend (for tests and diagnostics).
QWidget* WidgetOf(Window& window);

}  // namespace platform::qt
