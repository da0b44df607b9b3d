// The settings window: the 23 animated thumbnails with their check boxes, the options,
// the large preview, the hidden tools panel and the maker information.
#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

namespace settings {

// The two letter keys that, pressed in this order with exactly Ctrl + Alt + Shift held,
// show the hidden tools panel.
constexpr int kUnlockKey1 = 'T';
constexpr int kUnlockKey2 = 'K';

// The maker information shown by the "Hersteller-Information ..." button.
extern const char* const kMakerLine;
extern const char* const kWebLine;

class Tee {
 public:
  // Creates the window "ee" with its design-time controls; FormCreate adds the per-fade
  // controls and lays everything out.
  explicit Tee(platform::Application& app);
  ~Tee();
  Tee(const Tee&) = delete;
  Tee& operator=(const Tee&) = delete;

  void FormCreate();
  platform::Window& window();

  // Event handlers, wired to the controls by the constructor and FormCreate.
  void FormKeyDown(int key, platform::ShiftState shift);
  void FormClose();
  void BuOKClick();
  void TimerAnimationTimer();
  void PaDummiMouseDown(platform::Control& sender, platform::MouseButton button);
  void PaDummiMouseUp(platform::Control& sender, platform::MouseButton button);
  void PaDummiClick();
  void BuGeheimClick();
  void BuSpeichernClick();
  void BuCopyClick();
  void BuCopyMouseUp(platform::MouseButton button);

  // The thumbnail frame the next tick draws (0 = clearing frame, 1 .. 24).
  int FrameCounter() const;
  // Per-fade controls by fade number 1 .. 23 (nullptr after FormClose).
  platform::Shape* FadeFrame(int n) const;
  platform::Image* Thumbnail(int n) const;
  platform::CheckBox* FadeCheckBox(int n) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace settings
