// The controls on Qt Widgets: each one is a native widget (QLabel, QPushButton, QCheckBox,
// QFrame, ...), placed by pixel coordinates without layouts.
#pragma once

#include <QFont>
#include <functional>
#include <memory>
#include <string>

#include "platform/platform.h"

class QWidget;

namespace platform::qt {

// What a control needs of the window it lives in.
class ControlOwner {
 public:
  virtual QFont MakeFont(const Font& font) const = 0;
  // `button` became the default button (on) or stopped being it (off).
  virtual void SetDefaultButton(Button& button, bool on) = 0;

 protected:
  ~ControlOwner() = default;
};

// Where a new control goes: its window (as the controls' owner and as the window that
// measures a label's text), the font it follows until it is given its own, and the widget it
// sits on.
struct ControlPlace {
  ControlOwner& owner;
  const Window& window;
  std::function<Font()> parent_font;
  QWidget* parent;
};

std::unique_ptr<Label> MakeLabel(const std::string& name, const ControlPlace& place);
std::unique_ptr<Button> MakeButton(const std::string& name, const ControlPlace& place);
std::unique_ptr<CheckBox> MakeCheckBox(const std::string& name, const ControlPlace& place);
std::unique_ptr<Panel> MakePanel(const std::string& name, const ControlPlace& place);
std::unique_ptr<Bevel> MakeBevel(const std::string& name, const ControlPlace& place);
std::unique_ptr<Shape> MakeShape(const std::string& name, const ControlPlace& place);
// `on_screensaver`: the image belongs to a screensaver window (see OnFirstScreensaverFrame).
std::unique_ptr<Image> MakeImage(const std::string& name, const ControlPlace& place,
                                 bool on_screensaver);

// The Qt widget behind a control of this backend (for tests and diagnostics); nullptr for a
// control that has none of its own.
QWidget* WidgetOf(Control& control);
// The control a widget of this backend stands for; nullptr for other widgets.
Control* ControlOf(QWidget* widget);
// The parent's font changed: a control that follows it lays itself out again.
void ParentFontChanged(Control& control);
// Enter pressed the default button `button` (made by MakeButton): clicks it when it is
// visible and enabled; false when it cannot be pressed.
bool PressButton(Button& button);
// Presents the dirty region of `image` (made by MakeImage), rectangle by rectangle.
void PresentDirty(Image& image);

// Calls `seen` with every rectangle of `image` (made by MakeImage) presented from now on.
void WatchPresents(Image& image, std::function<void(const canvas::Rect&)> seen);

// Sets a widget's font and its text colours.
void ApplyFontTo(QWidget* widget, const QFont& font, canvas::Colour colour);

// Runs `hook` once, right after the first picture of a screensaver window was painted (for
// start-up measurements; tunkel-probe prints the moment).
void OnFirstScreensaverFrame(std::function<void()> hook);

// Runs `drop` once, when every screensaver image made by then has put its first picture on
// screen (or has gone), or when DropEarlyCover is called: the early cover (see
// platform/qt/qt_start.h) under the screensaver windows goes then.
void OnScreensaverShown(std::function<void()> drop);
// Runs the drop now, if it has not run: before a window that must not be hidden under the
// early cover shows (an info box).
void DropEarlyCover();

}  // namespace platform::qt
