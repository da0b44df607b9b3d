// The small layer that stands in for the desktop toolkit: just what the two windows need.
// Every backend (headless, Qt, Win32) maps each control 1:1 onto a native one. Texts are
// UTF-8; colours are COLORREF (0x00BBGGRR); sizes and positions are physical pixels.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "canvas/canvas.h"

namespace platform {

// Key codes are the Windows virtual-key codes on every backend.
namespace key {
constexpr int kBack = 8, kTab = 9, kReturn = 13, kShift = 16, kControl = 17, kMenu = 18,
              kEscape = 27, kSpace = 32, kLeft = 37, kUp = 38, kRight = 39, kDown = 40;
// Letters are their upper-case ASCII codes ('A' = 65 .. 'Z' = 90), digits '0' .. '9'.
}  // namespace key

enum class MouseButton { kLeft, kRight, kMiddle };

// Modifier keys and mouse buttons held during an event.
struct ShiftState {
  bool shift = false, ctrl = false, alt = false;
  bool left = false, right = false, middle = false;
  // Exactly Ctrl + Alt + Shift among the modifier keys (buttons not looked at).
  bool OnlyCtrlAltShift() const { return shift && ctrl && alt; }
  bool operator==(const ShiftState&) const = default;
};

struct Bounds {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const Bounds&) const = default;
};

struct TextSize {
  int width = 0, height = 0;
};

// A font as the windows ask for it: face, character height in pixels (the toolkit's
// negative font height; 11 = 8 point at 96 dpi), bold, colour.
struct Font {
  std::string face = "MS Sans Serif";
  int height = 11;
  bool bold = false;
  canvas::Colour colour = 0x000000;
  bool operator==(const Font&) const = default;
};

// A colour that means "the platform's default" (button face for windows and panels).
constexpr canvas::Colour kDefaultColour = 0xFF000000u;

class Control;
class Window;
using ClickHandler = std::function<void(Control& sender)>;
using MouseHandler =
    std::function<void(Control& sender, MouseButton button, ShiftState shift, int x, int y)>;
using MouseMoveHandler = std::function<void(Control& sender, ShiftState shift, int x, int y)>;
// A window's own mouse moves, in its client coordinates.
using WindowMouseMoveHandler = std::function<void(ShiftState shift, int x, int y)>;

enum class ControlKind { kLabel, kButton, kCheckBox, kPanel, kBevel, kShape, kImage };

// Common to every control. Bounds are relative to the parent (window client area or panel).
// A backend maps each call onto its native control; what all backends do alike is done here
// (a public call keeps the common state and hands the native part to a protected virtual).
class Control {
 public:
  virtual ~Control() = default;

  virtual ControlKind Kind() const = 0;
  const std::string& Name() const { return name_; }

  virtual void SetBounds(const Bounds& b) = 0;
  virtual Bounds GetBounds() const = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual bool IsVisible() const = 0;
  // Caption of labels, buttons, check boxes and panels.
  virtual void SetText(const std::string& text) = 0;
  virtual std::string Text() const = 0;
  virtual void SetFont(const Font& font) = 0;
  virtual Font GetFont() const = 0;
  // Background colour (kDefaultColour: the platform's).
  virtual void SetColour(canvas::Colour colour) = 0;
  virtual void SetTabStop(bool on) = 0;
  virtual bool TabStop() const = 0;
  // Paints the control now instead of at the next message pass.
  virtual void Repaint() = 0;

  int tag = 0;
  ClickHandler on_click;
  MouseHandler on_mouse_down;
  MouseHandler on_mouse_up;
  MouseMoveHandler on_mouse_move;

 protected:
  explicit Control(std::string name) : name_(std::move(name)) {}
  // The text or the font (its own or the one it follows) changed. Backends call it after
  // every such change; a control that sizes itself to its text does so here.
  virtual void ContentChanged() {}

 private:
  std::string name_;
};

enum class Alignment { kLeft, kRight, kCenter };

// A control that shows a caption of its own: label, button, check box.
class TextControl : public Control {
 public:
  // Word wrap: the caption breaks into lines between words to fit the control's width.
  void SetWordWrap(bool on) {
    word_wrap_ = on;
    ApplyWordWrap(on);
    ContentChanged();
  }
  bool WordWrap() const { return word_wrap_; }

 protected:
  using Control::Control;
  virtual void ApplyWordWrap(bool on) = 0;

 private:
  bool word_wrap_ = false;
};

// Auto size (on when made, as the toolkit makes labels): whenever the text, the font, the
// word wrap or auto size itself changes, a label without word wrap takes the width and height
// of its text, keeping its right edge when right-aligned and its left edge otherwise; a label
// with word wrap keeps its place and width and takes the height of its wrapped lines. Setting
// the bounds does not size it again.
class Label : public TextControl {
 public:
  ControlKind Kind() const override { return ControlKind::kLabel; }
  void SetAlignment(Alignment a) {
    alignment_ = a;
    ApplyAlignment(a);
  }
  Alignment GetAlignment() const { return alignment_; }
  void SetAutoSize(bool on) {
    auto_size_ = on;
    ContentChanged();
  }
  bool AutoSize() const { return auto_size_; }
  virtual void SetTransparent(bool on) = 0;

 protected:
  // `window`: the window the label lives in, which measures its text.
  Label(std::string name, const Window& window) : TextControl(std::move(name)), window_(window) {}
  virtual void ApplyAlignment(Alignment a) = 0;
  void ContentChanged() override;

 private:
  const Window& window_;
  Alignment alignment_ = Alignment::kLeft;
  bool auto_size_ = true;
};

class Button : public TextControl {
 public:
  ControlKind Kind() const override { return ControlKind::kButton; }
  // The default button is pressed by Enter.
  virtual void SetDefault(bool on) = 0;

 protected:
  using TextControl::TextControl;
};

class CheckBox : public TextControl {
 public:
  ControlKind Kind() const override { return ControlKind::kCheckBox; }
  virtual void SetChecked(bool on) = 0;
  virtual bool Checked() const = 0;

 protected:
  using TextControl::TextControl;
};

// A panel can hold child controls (created with it as parent) and take the focus.
class Panel : public Control {
 public:
  ControlKind Kind() const override { return ControlKind::kPanel; }

 protected:
  using Control::Control;
};

// A bevel drawn as a horizontal rule along its bottom edge.
class Bevel : public Control {
 public:
  ControlKind Kind() const override { return ControlKind::kBevel; }

 protected:
  using Control::Control;
};

// A filled rectangle shape (brush and pen colour both SetColour's).
class Shape : public Control {
 public:
  ControlKind Kind() const override { return ControlKind::kShape; }

 protected:
  using Control::Control;
};

class Application;

// Shows a Bitmap at its top-left corner. Drawing goes through Canvas(); the backend presents
// each rectangle of the canvas's dirty region, at the next message pass or on Repaint(), from
// the picture's own pixels (a backend may provide the memory they live in).
class Image : public Control {
 public:
  ControlKind Kind() const override { return ControlKind::kImage; }

  canvas::Bitmap& Picture() { return picture_; }
  const canvas::Bitmap& Picture() const { return picture_; }
  canvas::BitmapCanvas& Canvas() { return canvas_; }
  // A new picture of w x h, all white; the canvas keeps its pen and brush. Everything dirty.
  void SetPictureSize(int w, int h);
  // A new picture of the area's size holding the copy of that rectangle of the virtual screen
  // (Application::CopyScreen), which lands straight in it; nothing else is written first.
  // Where the copy fails the picture is white, as SetPictureSize makes it, and the result is
  // false. Everything dirty.
  bool SetPictureFromScreen(Application& app, const Bounds& area);
  // Replaces the picture by a copy of `b` (same rules as SetPictureSize).
  void AssignPicture(const canvas::Bitmap& b) {
    picture_ = b;
    canvas_.MarkAllDirty();
  }

 protected:
  using Control::Control;
  // Memory for a new picture of w x h that the backend presents from, or nullptr for the
  // bitmap's own.
  virtual std::unique_ptr<canvas::PixelMemory> PictureMemory(int /*w*/, int /*h*/) {
    return nullptr;
  }

 private:
  // A new picture of w x h, its pixels as the memory holds them; the old one goes first.
  void NewPicture(int w, int h);

  canvas::Bitmap picture_;
  canvas::BitmapCanvas canvas_{picture_};
};

class Timer {
 public:
  virtual ~Timer() = default;
  virtual void SetInterval(int ms) = 0;
  virtual void SetEnabled(bool on) = 0;
  virtual bool Enabled() const = 0;
  std::function<void()> on_timer;
};

enum class WindowKind {
  // Fixed single border, system menu and minimize only, centred on the screen when shown.
  kSettings,
  // No border, stays on top of all windows, left out of the task bar.
  kScreensaver,
  // Drawn inside a window of another program (the host: XScreenSaver's window, a preview
  // pane, the little monitor of the Windows screen saver settings), filling it: no border, no
  // raising, no pointer changes. It has the host window's size and follows it (on_resize);
  // when the host window is destroyed, on_close runs and the application terminates.
  kHosted,
};

// A top-level window (a form) that owns its controls and timers. Key preview: on_key_down
// sees every key before the focused control.
class Window {
 public:
  virtual ~Window() = default;

  virtual WindowKind Kind() const = 0;
  virtual void SetCaption(const std::string& caption) = 0;
  virtual std::string Caption() const = 0;
  // Outer bounds on the screen (for the borderless screensaver window: the client area).
  virtual void SetBounds(const Bounds& b) = 0;
  virtual Bounds GetBounds() const = 0;
  virtual void SetClientSize(int width, int height) = 0;
  virtual TextSize ClientSize() const = 0;
  virtual void SetFont(const Font& font) = 0;
  virtual Font GetFont() const = 0;
  virtual void SetColour(canvas::Colour colour) = 0;
  virtual void Show() = 0;
  virtual bool IsVisible() const = 0;
  virtual void SetDoubleBuffered(bool on) = 0;

  // Controls; parent nullptr = the window's client area, otherwise a panel of this window.
  // The window owns them; the pointers stay valid for the window's life. A new control has
  // the toolkit's size at its parent's top-left corner: label 0 x 0 (auto size gives it the
  // size of its text), button 75 x 25, check box 97 x 17, panel 185 x 41, bevel 50 x 50,
  // shape 65 x 65, image 105 x 105 with a 105 x 105 white picture.
  Label* CreateLabel(const std::string& name, Panel* parent = nullptr);
  Button* CreateButton(const std::string& name, Panel* parent = nullptr);
  CheckBox* CreateCheckBox(const std::string& name, Panel* parent = nullptr);
  Panel* CreatePanel(const std::string& name, Panel* parent = nullptr);
  Bevel* CreateBevel(const std::string& name, Panel* parent = nullptr);
  Shape* CreateShape(const std::string& name, Panel* parent = nullptr);
  Image* CreateImage(const std::string& name, Panel* parent = nullptr);
  virtual Timer* CreateTimer(const std::string& name) = 0;

  // Width and height of a text on one line in a font, as this window draws it.
  virtual TextSize MeasureText(const Font& font, const std::string& text) const = 0;
  // Height of a text broken into lines between words to fit `width`, as a label with word
  // wrap draws it (a word wider than that keeps a line of its own).
  virtual int MeasureWrappedHeight(const Font& font, const std::string& text, int width) const = 0;

  // Focus: whether the window can take it now (visible, enabled), and moving it.
  virtual bool CanFocus() const = 0;
  virtual void SetFocus(Control& control) = 0;

  // The mouse pointer over this window and its controls: hidden, or the platform's arrow
  // (the default).
  void SetPointerHidden(bool hidden) {
    pointer_hidden_ = hidden;
    ApplyPointerHidden(hidden);
  }
  bool PointerHidden() const { return pointer_hidden_; }

  std::function<void(int key, ShiftState shift)> on_key_down;
  WindowMouseMoveHandler on_mouse_move;
  // Closing from the title bar; the application then terminates (it is the main window).
  std::function<void()> on_close;
  // A settings window owned by a window of another program (an X window id, a HWND; 0: none):
  // shown centred on that window, and kept above it. Call before Show.
  void SetHostOwner(std::uint64_t host) {
    host_owner_ = host;
    ApplyHostOwner(host);
  }
  std::uint64_t HostOwner() const { return host_owner_; }

  // A hosted window's host window changed its size: ClientSize() gives the new size.
  std::function<void(int width, int height)> on_resize;

 protected:
  // The native controls, made at the parent's top-left corner; the Create calls then give
  // them their default size.
  virtual Label* NewLabel(const std::string& name, Panel* parent) = 0;
  virtual Button* NewButton(const std::string& name, Panel* parent) = 0;
  virtual CheckBox* NewCheckBox(const std::string& name, Panel* parent) = 0;
  virtual Panel* NewPanel(const std::string& name, Panel* parent) = 0;
  virtual Bevel* NewBevel(const std::string& name, Panel* parent) = 0;
  virtual Shape* NewShape(const std::string& name, Panel* parent) = 0;
  virtual Image* NewImage(const std::string& name, Panel* parent) = 0;
  virtual void ApplyPointerHidden(bool hidden) = 0;
  virtual void ApplyHostOwner(std::uint64_t host) = 0;

 private:
  bool pointer_hidden_ = false;
  std::uint64_t host_owner_ = 0;
};

// The primary monitor stays first; the others follow from left to right (top to bottom where
// they start at the same left), so every backend lists the same monitors in the same order.
void OrderMonitors(std::vector<Bounds>& monitors);

// The application object plus screen and system services.
class Application {
 public:
  virtual ~Application() = default;

  // --- message loop
  // Lets all pending messages run once (input, timers, paints), then returns.
  virtual void ProcessMessages() = 0;
  // Blocks until a message is pending or timeout_ms passed (negative: no limit), without
  // running it; the caller then calls ProcessMessages. Returns at once when terminated.
  virtual void WaitMessage(int timeout_ms) = 0;
  // Runs the message loop until Terminate; returns at once if already terminated.
  virtual void Run() = 0;
  virtual void Terminate() = 0;
  virtual bool Terminated() const = 0;
  virtual void BringToFront() = 0;

  // --- time
  // Local wall-clock time as days since 1899-12-30 00:00, with the time of day as fraction.
  virtual double Now() = 0;
  virtual void Sleep(int ms) = 0;

  // --- windows: the first window created is the main window.
  virtual std::unique_ptr<Window> CreateWindow(WindowKind kind, const std::string& name) = 0;

  // --- screen
  // The primary monitor's width and height.
  virtual int ScreenWidth() = 0;
  virtual int ScreenHeight() = 0;
  // Every monitor's rectangle in virtual-screen coordinates (the primary's top-left is 0, 0 on
  // Windows; a monitor left of or above it has negative coordinates), primary first, the
  // others in OrderMonitors' order. Never empty while there is a screen.
  virtual std::vector<Bounds> Monitors() = 0;
  // Copies the rectangle `area` of the virtual screen into `out`, which has the area's size.
  // Returns false and leaves `out` unchanged when the platform cannot copy it (no screen, a
  // size that does not match, an area off the screen, the system refuses).
  virtual bool CopyScreen(const Bounds& area, canvas::Bitmap& out) = 0;

  // --- system
  // Keeps the program out of the task bar and the task switcher.
  virtual void HideFromTaskBar() = 0;
  // Asks the system to put the monitor into low power.
  virtual void MonitorLowPower() = 0;
  virtual void Beep(int frequency_hz, int duration_ms) = 0;
  // Task-modal message box with the information icon and an OK button.
  virtual void InfoBox(const std::string& caption, const std::string& text) = 0;
  // The platform's standard error message for an error that reached the top.
  virtual void ErrorBox(const std::string& text) = 0;

  // --- a window of another program (a host): an X window id on X11, a HWND on Windows,
  // 0 for the root window of the desktop.
  // A window of kind kHosted that fills the host window `host` (its client area), at its
  // size; nullptr when there is no such window.
  virtual std::unique_ptr<Window> CreateHostedWindow(std::uint64_t host,
                                                     const std::string& name) = 0;
  // The picture of the desktop that goes with the host window, at `out`'s size: on X11 the
  // screenshot the screensaver daemon keeps on its window (_SCREENSAVER_SCREENSHOT), on
  // Windows a copy of the desktop scaled to that size. False, and `out` unchanged, when there
  // is none.
  virtual bool CopyHostPicture(std::uint64_t host, canvas::Bitmap& out) = 0;

  // --- files
  // Full path of the running program file (as the system reports it).
  virtual std::string ProgramFile() = 0;
  // The user's own config folder for this program (Linux $XDG_CONFIG_HOME/tunkel,
  // Windows %APPDATA%\Tunkel); it may not exist yet. "" when the user has no home folder.
  virtual std::string UserConfigFolder() = 0;
  // Where the thumbnail sheet is exported to ("" when the user has no home folder).
  virtual std::string SheetPath() = 0;
  // A path as it is shown to the user: the path itself, or the short form the platform's
  // users know for it (on Linux the home folder as "~"). "" stays "".
  virtual std::string DisplayPath(const std::string& path) = 0;

  // --- the user's session
  // The system's requests to end the program (Linux: SIGTERM, SIGHUP, SIGINT; Windows: the
  // session's end) terminate the application as Terminate does and end a wait at once.
  //
  // Keeps the system's own screen blanking from starting while a fade runs (the X server's
  // screen-saver timer, the display's idle timer on Windows); the step loop calls it at every
  // step. It reaches the system at most once every kScreenSaverResetMs, well within the
  // shortest timeout the X server takes (1 s), and never switches off a blanking that is
  // already on.
  void ResetScreenSaverTimer();
  static constexpr int kScreenSaverResetMs = 500;

 protected:
  // The system's part of ResetScreenSaverTimer.
  virtual void ResetSystemScreenSaverTimer() = 0;

 private:
  double last_screen_saver_reset_ = -1.0;  // Now() of the last reset that reached the system
};

// `path` with a leading `home` folder written as "~" ("~/x" for home + "/x", "~" for home
// itself); unchanged when it does not lie in `home`, or `home` is empty or "/".
std::string WithHomeAsTilde(const std::string& path, const std::string& home);

}  // namespace platform
