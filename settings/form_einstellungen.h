// The settings window: the 23 animated thumbnails with their check boxes, the options,
// the large preview, the hidden tools panel and the maker information.
#pragma once

#include <memory>

#include "platform/platform.h"

namespace settings {

class Tee {
 public:
  // Creates the window "ee"; FormCreate builds and lays it out.
  explicit Tee(platform::Application& app);
  ~Tee();
  Tee(const Tee&) = delete;
  Tee& operator=(const Tee&) = delete;

  void FormCreate();
  platform::Window& window();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace settings
