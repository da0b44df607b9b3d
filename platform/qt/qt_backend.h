// The Linux backend of the platform layer on Qt 6 Widgets, as the programs and the tests see
// it: the application object, and the Qt widgets behind windows and controls.
#pragma once

#include "platform/qt/qt_app.h"       // QtApp, PrepareEnvironment
#include "platform/qt/qt_controls.h"  // WidgetOf(Control&), OnFirstScreensaverFrame
#include "platform/qt/qt_screen.h"    // OnScreenCopy
#include "platform/qt/qt_window.h"    // WidgetOf(Window&)
