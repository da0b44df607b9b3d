// The top-level window of the Win32 backend: a form whose window procedure turns messages
// into the window's events, which sees every key first (key preview) and makes the controls.
#pragma once

#include "platform/win32/win32_inc.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/win32/win32_controls.h"
#include "platform/win32/win32_convert.h"

namespace platform::win32 {

class Form;
class TimerW;

// What the application shares with its forms: its instance and hidden main window (the owner
// of the screensaver windows), the live forms in creation order, the main form (the first
// one, while it lives), the fonts, and the terminated state that closing the main form sets.
struct AppState {
  HINSTANCE instance = nullptr;
  HWND app_window = nullptr;
  bool terminated = false;
  std::vector<Form*> forms;
  Form* main = nullptr;
  Fonts fonts;
};

// Registers the window classes of forms and of the controls of our own.
void RegisterWindowClasses(HINSTANCE instance);

class Form : public Window {
 public:
  Form(AppState* app, WindowKind kind, const std::string& name);
  // A hosted window: a child window filling the client area of `host`, a window of another
  // program (or of another part of this one).
  Form(AppState* app, const std::string& name, HWND host);
  ~Form() override;
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  HWND hwnd() const { return side_.hwnd; }
  AppState* app() const { return app_; }
  canvas::Colour Colour() const { return side_.colour; }

  WindowKind Kind() const override { return kind_; }
  void SetCaption(const std::string& caption) override;
  std::string Caption() const override { return caption_; }
  void SetBounds(const Bounds& b) override;
  Bounds GetBounds() const override;
  void SetClientSize(int width, int height) override;
  TextSize ClientSize() const override;
  void SetFont(const Font& font) override;
  Font GetFont() const override { return side_.font; }
  void SetColour(canvas::Colour colour) override;
  void Show() override;
  bool IsVisible() const override;
  void SetDoubleBuffered(bool on) override;

  Timer* CreateTimer(const std::string& name) override;

  TextSize MeasureText(const Font& font, const std::string& text) const override;
  int MeasureWrappedHeight(const Font& font, const std::string& text, int width) const override;

  bool CanFocus() const override;
  void SetFocus(Control& control) override;

  // Called for every key-down message aimed at this form or one of its children.
  void PreviewKey(int key);
  // Runs the enabled timer `id`'s handler.
  void OnTimer(UINT_PTR id);
  // Presents what the canvases of the form's images touched since the last present.
  void PresentImages();
  // A hosted window: follows its host's size; ends when the host window is gone.
  void CheckHost();
  void HostGone();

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
  void MoveFocus(int direction);

  AppState* app_;
  WindowKind kind_;
  FormSide side_;
  std::string caption_;
  std::vector<std::unique_ptr<TimerW>> timers_;
  HWND host_ = nullptr;  // hosted windows only
  bool host_gone_ = false;
  bool over_host_ = false;  // a popup kept over the host window instead of a child of it
  bool shown_ = false;
};

}  // namespace platform::win32
