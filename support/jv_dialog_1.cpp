/*
 * Passes caption and text unchanged to the application's own InfoBox.
 */
#include "support/jv_dialog_1.h"

namespace support {

void ShowInfoBox(platform::Application& app, const std::string& caption, const std::string& text) {
  app.InfoBox(caption, text);
}

}  // namespace support
