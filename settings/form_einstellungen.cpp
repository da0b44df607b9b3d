// Placeholder until the settings window is built: an empty window.
#include "settings/form_einstellungen.h"

namespace settings {

struct Tee::Impl {
  std::unique_ptr<platform::Window> window;
};

Tee::Tee(platform::Application& app) : impl_(std::make_unique<Impl>()) {
  impl_->window = app.CreateWindow(platform::WindowKind::kSettings, "ee");
}
Tee::~Tee() = default;
void Tee::FormCreate() {}
platform::Window& Tee::window() { return *impl_->window; }

}  // namespace settings
