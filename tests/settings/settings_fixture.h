// A settings window on the headless backend, with its program files in a fresh folder.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>

#include "canvas/canvas.h"
#include "fades/fade.h"
#include "fades/sheet.h"
#include "platform/headless/headless.h"
#include "settings/form_einstellungen.h"
#include "support/program_files.h"

namespace settings_test {

namespace fs = std::filesystem;
using platform::MouseButton;
using platform::ShiftState;
using platform::headless::HeadlessApp;

inline std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The thumbnail of fade n as a fresh surface shows it after the clearing frame and frames
// 1 .. last, frame f drawn in colour(f).
template <class ColourOf>
canvas::Bitmap ReferenceThumbnail(int n, int last, ColourOf colour) {
  canvas::Bitmap b(fades::kThumbnailSurfaceSize, fades::kThumbnailSurfaceSize);
  canvas::BitmapCanvas c(b);
  fades::PrepareThumbnailSurface(c);
  fades::ThumbnailClear(c);
  for (int f = 1; f <= last; ++f) fades::ThumbnailFrame(n, f, colour(f), c);
  return b;
}
inline canvas::Bitmap ReferenceThumbnail(int n, int last) {
  return ReferenceThumbnail(n, last, [](int) { return canvas::Colour{0}; });
}

class SettingsWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> counter{0};
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    // A random part as well: the same test may run in other builds at the same time.
    std::random_device rd;
    dir_ = fs::temp_directory_path() / ("tunkel_settings_" + name + "_" + std::to_string(rd()) +
                                        "_" + std::to_string(counter++));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    program_ = (dir_ / "tunkel.scr").string();
    app_.SetProgramFile(program_);
    app_.SetUserConfigFolder((dir_ / "config").string());
    app_.SetSheetPath(SheetFile().string());
    support::SetProgramFiles(program_, (dir_ / "config").string());
  }
  void TearDown() override {
    ee_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Creates, builds and shows the window, as the program entry does.
  settings::Tee& Open() {
    ee_ = std::make_unique<settings::Tee>(app_);
    ee_->FormCreate();
    ee_->window().Show();
    return *ee_;
  }

  // Lets the next animation tick run.
  void Tick() {
    app_.WaitMessage(1000);
    app_.ProcessMessages();
  }
  void Ticks(int count) {
    for (int i = 0; i < count; ++i) Tick();
  }

  fs::path SettingsFile() const { return support::SettingsFile(); }
  fs::path SheetFile() const { return dir_ / "!_Tunkel.BMP"; }

  template <class T>
  T& Get(const std::string& name) {
    T* c = app_.Get<T>(name);
    if (c == nullptr) throw std::runtime_error("no control " + name);
    return *c;
  }
  platform::CheckBox& Box(const std::string& name) { return Get<platform::CheckBox>(name); }

  HeadlessApp app_;
  fs::path dir_;
  std::string program_;
  std::unique_ptr<settings::Tee> ee_;
};

}  // namespace settings_test
