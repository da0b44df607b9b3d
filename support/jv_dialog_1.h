// Message boxes of the program.
#pragma once

#include <string>

#include "platform/platform.h"

namespace support {

// Shows a task-modal information box with an OK button, owned by the application's main
// window; returns when the user has closed it.
void ShowInfoBox(platform::Application& app, const std::string& caption, const std::string& text);

}  // namespace support
