// What every backend does alike: the sizes of new controls, the auto size of labels and the
// order of the monitors.
#include "platform/platform.h"

#include <algorithm>

namespace platform {

namespace {

// A new control's bounds as the toolkit makes it, at its parent's top-left corner.
Bounds DefaultBounds(ControlKind kind) {
  switch (kind) {
    case ControlKind::kLabel:
      return {0, 0, 0, 0};
    case ControlKind::kButton:
      return {0, 0, 75, 25};
    case ControlKind::kCheckBox:
      return {0, 0, 97, 17};
    case ControlKind::kPanel:
      return {0, 0, 185, 41};
    case ControlKind::kBevel:
      return {0, 0, 50, 50};
    case ControlKind::kShape:
      return {0, 0, 65, 65};
    case ControlKind::kImage:
      break;
  }
  return {0, 0, 105, 105};
}

template <class T>
T* WithDefaultBounds(T* control) {
  control->SetBounds(DefaultBounds(control->Kind()));
  return control;
}

}  // namespace

void Label::ContentChanged() {
  if (!auto_size_) return;
  const Bounds old = GetBounds();
  Bounds b = old;
  if (WordWrap()) {
    b.height = window_.MeasureWrappedHeight(GetFont(), Text(), old.width);
  } else {
    const TextSize s = window_.MeasureText(GetFont(), Text());
    if (alignment_ == Alignment::kRight) b.left += old.width - s.width;
    b.width = s.width;
    b.height = s.height;
  }
  if (b != old) SetBounds(b);
}

void OrderMonitors(std::vector<Bounds>& monitors) {
  if (monitors.size() < 2) return;
  std::stable_sort(monitors.begin() + 1, monitors.end(), [](const Bounds& a, const Bounds& b) {
    return a.left != b.left ? a.left < b.left : a.top < b.top;
  });
}

Label* Window::CreateLabel(const std::string& name, Panel* parent) {
  return WithDefaultBounds(NewLabel(name, parent));
}
Button* Window::CreateButton(const std::string& name, Panel* parent) {
  return WithDefaultBounds(NewButton(name, parent));
}
CheckBox* Window::CreateCheckBox(const std::string& name, Panel* parent) {
  return WithDefaultBounds(NewCheckBox(name, parent));
}
Panel* Window::CreatePanel(const std::string& name, Panel* parent) {
  return WithDefaultBounds(NewPanel(name, parent));
}
Bevel* Window::CreateBevel(const std::string& name, Panel* parent) {
  return WithDefaultBounds(NewBevel(name, parent));
}
Shape* Window::CreateShape(const std::string& name, Panel* parent) {
  return WithDefaultBounds(NewShape(name, parent));
}
Image* Window::CreateImage(const std::string& name, Panel* parent) {
  Image* image = WithDefaultBounds(NewImage(name, parent));
  const Bounds b = image->GetBounds();
  image->SetPictureSize(b.width, b.height);
  return image;
}

std::string WithHomeAsTilde(const std::string& path, const std::string& home) {
  std::string h = home;
  while (h.size() > 1 && h.back() == '/') h.pop_back();
  if (h.empty() || h == "/" || path.compare(0, h.size(), h) != 0) return path;
  if (path.size() == h.size()) return "~";
  if (path[h.size()] != '/') return path;  // /home/alicex is not in /home/alice
  // Appended, not "~" + substr: GCC 12 at -O3 warns falsely (-Wrestrict) on that form.
  std::string shown = "~";
  shown.append(path, h.size(), std::string::npos);
  return shown;
}

void Application::ResetScreenSaverTimer() {
  const double now = Now();
  const double since_ms = (now - last_screen_saver_reset_) * 86400000.0;
  // A clock set back counts as time passed.
  if (last_screen_saver_reset_ >= 0.0 && since_ms >= 0.0 && since_ms < kScreenSaverResetMs) return;
  last_screen_saver_reset_ = now;
  ResetSystemScreenSaverTimer();
}

}  // namespace platform
