#include "settings/form_einstellungen.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "canvas/bitmap.h"
#include "fades/fade.h"
#include "fades/sheet.h"
#include "screensaver/form_schwarz.h"
#include "store/subs.h"
#include "support/jv_datei_text_2.h"
#include "support/jv_debug_1.h"
#include "support/jv_dialog_1.h"
#include "support/program_files.h"

namespace settings {

const char* const kMakerLine = "Tunkel, freie Software für Windows und Linux";
const char* const kWebLine = "Alles Weitere steht in der Datei README.md des Tunkel-Projekts.";

namespace {

constexpr int kFades = fades::kFadeCount;
constexpr canvas::Colour kWhite = 0xFFFFFF;
constexpr int kTimerInterval = 150;

// Longest the sheet export waits for a message before it looks at the animation again.
constexpr int kExportWaitMs = kTimerInterval;

platform::Font WithBold(platform::Font f) {
  f.bold = true;
  return f;
}

void Place(platform::Control& c, int left, int top, int width, int height) {
  c.SetBounds({left, top, width, height});
}

// Keeps a control's width, moves it and gives it a new height.
void MoveKeepWidth(platform::Control& c, int left, int top, int height) {
  Place(c, left, top, c.GetBounds().width, height);
}

// Colour of a swatch of the colour chart: 0 is black, 1 .. 6 the tint picker's colours.
canvas::Colour SwatchColour(int v) {
  return v == 0 ? 0x000000 : store::PickTintColour(static_cast<std::uint8_t>(v));
}

// The monitor a window is on: the one that holds the window's centre, the primary when none
// does (an empty list: none at all).
std::vector<platform::Bounds> MonitorOf(const platform::Bounds& window,
                                        const std::vector<platform::Bounds>& monitors) {
  if (monitors.empty()) return {};
  const int x = window.left + window.width / 2, y = window.top + window.height / 2;
  for (const platform::Bounds& m : monitors) {
    if (x >= m.left && x < m.left + m.width && y >= m.top && y < m.top + m.height) return {m};
  }
  return {monitors.front()};
}

}  // namespace

struct Tee::Impl {
  platform::Application& app;
  std::unique_ptr<platform::Window> window;

  // Design-time controls.
  platform::Panel* PaDummi = nullptr;
  platform::Label* LaFrage = nullptr;
  platform::CheckBox* CheBildschirmAus = nullptr;
  platform::Label* LaBildschirmAus = nullptr;
  platform::CheckBox* CheCountdown = nullptr;
  platform::CheckBox* CheBunt = nullptr;
  platform::Label* LaInfo = nullptr;
  platform::Button* BuCopy = nullptr;
  platform::Bevel* BeSchalter = nullptr;
  platform::Button* BuOK = nullptr;
  platform::Timer* TimerAnimation = nullptr;
  // The tools panel and its children (created by FormCreate, see there).
  platform::Panel* PaGeheim = nullptr;
  platform::Button* BuSpeichern = nullptr;
  platform::CheckBox* CheTurboModus = nullptr;
  platform::Label* LaWarten = nullptr;
  platform::Image* ImFarben = nullptr;
  platform::Button* BuGeheim = nullptr;

  // Per-fade controls by fade number (index 0 unused). The controls are named
  // ShRahmen<n>, ImBild<n> and CheTunkel<n> after their fade number n.
  std::array<platform::Shape*, kFades + 1> frames{};
  std::array<platform::Image*, kFades + 1> thumbnails{};
  std::array<platform::CheckBox*, kFades + 1> boxes{};

  int frame_counter = 0;
  bool unlock = false;  // the first unlock key was the last key pressed with Ctrl+Alt+Shift
  // The last mouse position a preview saw (-1 before the first): the next preview starts from
  // it, so that preview's first mouse move already ends it when it lands elsewhere.
  int preview_mouse_x = -1;
  int preview_mouse_y = -1;

  explicit Impl(platform::Application& a) : app(a) {}

  bool WriteCurrentSettings(std::string* reason = nullptr) {
    std::array<bool, kFades> flags{};
    for (int n = 1; n <= kFades; ++n) flags[n - 1] = boxes[n] != nullptr && boxes[n]->Checked();
    return store::WriteSettings(flags, CheBildschirmAus->Checked(), CheCountdown->Checked(),
                                CheBunt->Checked(), CheTurboModus->Checked(), reason);
  }

  void PaintColourChart() {
    canvas::Canvas& c = ImFarben->Canvas();
    auto swatch = [&c](int x, int y, int v) {
      c.SetBrushAndPenColour(SwatchColour(v));
      c.FillRect({x, y, x + 15, y + 20});
    };
    for (int g = 0; g <= 6; ++g) {
      for (int j = 1; j <= 3; ++j) {
        const int x = 45 * g + 15 * (j - 1);
        swatch(x, 0, (g + j) % 7);       // top row
        swatch(x, 40, (g + j + 3) % 7);  // bottom row
        swatch(x, 20, g);                // middle row: the group's own colour
      }
    }
  }
};

Tee::Tee(platform::Application& app) : impl_(std::make_unique<Impl>(app)) {
  Impl& m = *impl_;
  m.window = app.CreateWindow(platform::WindowKind::kSettings, "ee");
  platform::Window& w = *m.window;
  w.SetCaption("Tunkel-Bildschirmschoner   (Version 15)");
  w.SetColour(platform::kDefaultColour);
  const platform::Font regular{"MS Sans Serif", 11, false, 0x000000};
  w.SetFont(regular);
  w.SetClientSize(697, 362);

  m.LaFrage = w.CreateLabel("LaFrage");
  m.LaFrage->SetFont(WithBold(regular));
  m.LaFrage->SetAutoSize(true);
  m.LaFrage->SetText("Welche Tunkeln sollen verwendet werden?");

  m.CheBildschirmAus = w.CreateCheckBox("CheBildschirmAus");
  m.CheBildschirmAus->SetFont(WithBold(regular));
  m.CheBildschirmAus->SetText("nach der Tunkel den Bildschirm ausschalten");
  Place(*m.CheBildschirmAus, 0, 0, 280, 15);

  m.LaBildschirmAus = w.CreateLabel("LaBildschirmAus");
  m.LaBildschirmAus->SetFont(regular);
  m.LaBildschirmAus->SetAutoSize(true);
  m.LaBildschirmAus->SetText("(funktioniert nicht sicher)");

  m.CheCountdown = w.CreateCheckBox("CheCountdown");
  m.CheCountdown->SetFont(WithBold(regular));
  m.CheCountdown->SetText("Sekunden-Count-Down anzeigen");
  Place(*m.CheCountdown, 0, 0, 210, 15);

  m.CheBunt = w.CreateCheckBox("CheBunt");
  m.CheBunt->SetFont(WithBold(regular));
  m.CheBunt->SetText("die Tunkel statt schwarz etwas andersfarbig anzeigen");
  Place(*m.CheBunt, 0, 0, 335, 15);

  m.LaInfo = w.CreateLabel("LaInfo");
  m.LaInfo->SetFont(regular);
  m.LaInfo->SetAutoSize(false);
  m.LaInfo->SetWordWrap(true);
  m.LaInfo->SetText(
      "Für eine große Vorschau kann man den Mauszeiger auf ein Bild drücken, ihn loslassen "
      "und ihn stillhalten.");

  m.BuCopy = w.CreateButton("BuCopy");
  m.BuCopy->SetFont(regular);
  m.BuCopy->SetText("Hersteller-Information ...");
  m.BuCopy->SetWordWrap(true);
  m.BuCopy->on_click = [this](platform::Control&) { BuCopyClick(); };
  m.BuCopy->on_mouse_up = [this](platform::Control&, platform::MouseButton b, platform::ShiftState,
                                 int, int) { BuCopyMouseUp(b); };

  m.BeSchalter = w.CreateBevel("BeSchalter");

  m.BuOK = w.CreateButton("BuOK");
  m.BuOK->SetFont(WithBold(regular));
  m.BuOK->SetText("OK");
  m.BuOK->SetDefault(true);
  m.BuOK->SetTabStop(true);
  m.BuOK->on_click = [this](platform::Control&) { BuOKClick(); };

  m.PaDummi = w.CreatePanel("PaDummi");
  m.PaDummi->SetText("Dummi für SetFocus und MouseDown, muss Visible sein.");
  m.PaDummi->SetColour(0x80FF80);
  m.PaDummi->SetTabStop(true);
  m.PaDummi->SetVisible(true);
  m.PaDummi->on_click = [this](platform::Control&) { PaDummiClick(); };
  m.PaDummi->on_mouse_down = [this](platform::Control& s, platform::MouseButton b,
                                    platform::ShiftState, int, int) { PaDummiMouseDown(s, b); };
  m.PaDummi->on_mouse_up = [this](platform::Control& s, platform::MouseButton b,
                                  platform::ShiftState, int, int) { PaDummiMouseUp(s, b); };

  for (platform::CheckBox* box : {m.CheBildschirmAus, m.CheCountdown, m.CheBunt})
    box->SetTabStop(false);
  m.BuCopy->SetTabStop(false);

  m.TimerAnimation = w.CreateTimer("TimerAnimation");
  m.TimerAnimation->SetEnabled(false);
  m.TimerAnimation->SetInterval(kTimerInterval);
  m.TimerAnimation->on_timer = [this] { TimerAnimationTimer(); };

  w.on_key_down = [this](int key, platform::ShiftState shift) { FormKeyDown(key, shift); };
  w.on_close = [this] { FormClose(); };
}

Tee::~Tee() = default;

platform::Window& Tee::window() {
  return *impl_->window;
}

void Tee::FormCreate() {
  Impl& m = *impl_;
  platform::Window& w = *m.window;

  // 1. Run log: the creation's own level.
  support::LogOpen("ee.Create");

  // 2. The dummy panel above the client area (never seen, but visible and able to take the
  // focus), and the question label.
  Place(*m.PaDummi, 0, -100, 100, 15);
  MoveKeepWidth(*m.LaFrage, 20, 10, 15);

  // 3. The per-fade controls, by fade number.
  for (int n = 1; n <= kFades; ++n) {
    const std::string num = std::to_string(n);
    platform::Shape* frame = w.CreateShape("ShRahmen" + num);
    frame->SetColour(kWhite);

    platform::Image* image = w.CreateImage("ImBild" + num);
    const platform::Bounds ib = image->GetBounds();
    image->SetPictureSize(ib.width, ib.height);
    fades::PrepareThumbnailSurface(image->Canvas());
    image->tag = n;
    image->on_mouse_down = m.PaDummi->on_mouse_down;
    image->on_mouse_up = m.PaDummi->on_mouse_up;

    platform::CheckBox* box = w.CreateCheckBox("CheTunkel" + num);

    m.frames[n] = frame;
    m.thumbnails[n] = image;
    m.boxes[n] = box;
  }

  // 4. Placement by grid cell.
  for (int i = 1; i <= fades::kGridCells; ++i) {
    const int n = fades::GridFade(i);
    if (n < 1 || n > kFades) continue;
    const int r = (i - 1) / fades::kGridColumns;
    const int col = (i - 1) % fades::kGridColumns;
    const int x = 20 + 122 * col;
    const int y = 35 + 123 * r;
    Place(*m.frames[n], x, y, 112, 88);
    Place(*m.thumbnails[n], x + 8, y + 8, fades::kThumbnailWidth, fades::kThumbnailHeight);
    platform::CheckBox& box = *m.boxes[n];
    const std::string caption = fades::Label(n);
    box.SetText(caption);
    box.SetFont(w.GetFont());
    const platform::Bounds fb = m.frames[n]->GetBounds();
    Place(box, fb.left, fb.top + fb.height + 5, w.MeasureText(w.GetFont(), caption).width + 25, 15);
    box.SetTabStop(false);
    box.on_click = m.PaDummi->on_click;
  }

  // 5. Column measures.
  const platform::Bounds f1 = m.frames[1]->GetBounds();
  const platform::Bounds f2 = m.frames[2]->GetBounds();
  const int G = 6 * f1.width + 50;
  const int M = f2.left;
  const int Y = f2.top + 4 * f1.height + 145;

  // 6. Option boxes.
  MoveKeepWidth(*m.CheBildschirmAus, M, Y, 15);
  const platform::Bounds cb = m.CheBildschirmAus->GetBounds();
  MoveKeepWidth(*m.LaBildschirmAus, cb.left + cb.width, Y, 15);
  MoveKeepWidth(*m.CheBunt, M, Y + 25, 15);
  MoveKeepWidth(*m.CheCountdown, M, Y + 50, 15);

  // 7. The info label at the right end of the options, the maker button to its left.
  Place(*m.LaInfo, M + G - 140, m.CheBildschirmAus->GetBounds().top, 140, 60);
  const platform::Bounds li = m.LaInfo->GetBounds();
  Place(*m.BuCopy, li.left - 155, li.top + 15, 130, 25);

  // 8. The rule under the options, the client width, OK centred below it, the client height.
  const platform::Bounds cd = m.CheCountdown->GetBounds();
  const int Y2 = cd.top + cd.height + 10;
  Place(*m.BeSchalter, M, Y2, G, 2);
  w.SetClientSize(G + 2 * M, w.ClientSize().height);
  const int client_width = w.ClientSize().width;
  Place(*m.BuOK, (client_width - 100) / 2, Y2 + 10, 100, 30);
  const platform::Bounds ok = m.BuOK->GetBounds();
  w.SetClientSize(client_width, ok.top + ok.height + 15);

  // 9. The tools panel. It is created here, after the per-fade controls, so that it lies
  // above the thumbnail frames of the first row, which reach under it.
  m.PaGeheim = w.CreatePanel("PaGeheim");
  m.PaGeheim->SetVisible(false);
  m.PaGeheim->SetText("");
  m.PaGeheim->SetColour(0x80FFFF);
  m.PaGeheim->SetTabStop(false);

  const platform::Font tahoma{"Tahoma", 11, false, 0x000000};
  m.BuSpeichern = w.CreateButton("BuSpeichern", m.PaGeheim);
  m.BuSpeichern->SetFont(tahoma);
  // The short form: a long home folder would not fit the button.
  m.BuSpeichern->SetText("Bilder speichern als " + m.app.DisplayPath(m.app.SheetPath()));
  m.BuSpeichern->SetTabStop(false);
  Place(*m.BuSpeichern, 10, 10, 200, 30);
  m.BuSpeichern->on_click = [this](platform::Control&) { BuSpeichernClick(); };

  m.CheTurboModus = w.CreateCheckBox("CheTurboModus", m.PaGeheim);
  m.CheTurboModus->SetFont(w.GetFont());
  m.CheTurboModus->SetText("Vorschau im TurboModus");
  m.CheTurboModus->SetColour(0xB3FFB3);
  m.CheTurboModus->SetWordWrap(true);
  m.CheTurboModus->SetTabStop(false);
  Place(*m.CheTurboModus, 220, 10, 86, 30);

  m.LaWarten = w.CreateLabel("LaWarten", m.PaGeheim);
  m.LaWarten->SetAutoSize(false);
  m.LaWarten->SetColour(0xFFFF80);
  m.LaWarten->SetFont(tahoma);
  m.LaWarten->SetText(" die Speicherung dauert ein paar Sekunden lang ");
  Place(*m.LaWarten, 10, 45, 232, 13);

  m.ImFarben = w.CreateImage("ImFarben", m.PaGeheim);
  Place(*m.ImFarben, 320, 0, 81, 41);

  m.BuGeheim = w.CreateButton("BuGeheim", m.PaGeheim);
  m.BuGeheim->SetFont({"MS Sans Serif", 19, false, 0x000000});
  m.BuGeheim->SetText("X");
  m.BuGeheim->SetTabStop(false);
  m.BuGeheim->on_click = [this](platform::Control&) { BuGeheimClick(); };

  Place(*m.PaGeheim, 0, 0, w.ClientSize().width, 65);
  const platform::Bounds pg = m.PaGeheim->GetBounds();
  Place(*m.BuGeheim, pg.width - 45, pg.height - 45, 40, 40);
  Place(*m.ImFarben, 320, 0, 315, 60);
  m.ImFarben->SetPictureSize(315, 60);
  m.PaintColourChart();

  // 10. The settings into the check boxes.
  const store::Settings s = store::ReadSettings();
  for (int n = 1; n <= kFades; ++n) {
    const bool on = static_cast<int>(s.enabled_fades.size()) >= n && s.enabled_fades[n - 1] == '1';
    m.boxes[n]->SetChecked(on);
  }
  m.CheBildschirmAus->SetChecked(s.monitor_off);
  m.CheCountdown->SetChecked(s.count_down);
  m.CheBunt->SetChecked(s.tint);
  m.CheTurboModus->SetChecked(s.turbo_preview);

  // 11. With the run log on, the tools panel shows from the start.
  if (support::RunLogOn()) m.PaGeheim->SetVisible(true);

  // 12. Double buffering, and the animation from its clearing frame on.
  w.SetDoubleBuffered(true);
  m.frame_counter = 0;
  m.TimerAnimation->SetEnabled(true);

  // 13. Run log: the creation's level closes.
  support::LogClose("ee.Create");
}

void Tee::FormKeyDown(int key, platform::ShiftState shift) {
  Impl& m = *impl_;
  if (key == platform::key::kEscape) {
    m.app.Terminate();
    return;
  }
  // Exactly Ctrl, Alt and Shift: no other modifier, no mouse button.
  const platform::ShiftState unlock_state{true, true, true, false, false, false};
  if (shift != unlock_state) return;
  if (key == kUnlockKey2 && m.unlock && m.PaGeheim != nullptr) m.PaGeheim->SetVisible(true);
  m.unlock = key == kUnlockKey1;
}

void Tee::FormClose() {
  Impl& m = *impl_;
  m.frames.fill(nullptr);
  m.thumbnails.fill(nullptr);
  m.boxes.fill(nullptr);
}

void Tee::BuOKClick() {
  Impl& m = *impl_;
  std::string reason;
  const bool saved = m.WriteCurrentSettings(&reason);
  m.TimerAnimation->SetEnabled(false);
  // The user asked to keep the settings: a write that failed is told (the file, the system's
  // reason) before the program ends as OK ends it.
  if (!saved) {
    m.app.ErrorBox("Die Einstellungen konnten nicht gespeichert werden.\r\n\r\n" +
                   support::SettingsFile() + "\r\n" + reason);
  }
  m.app.Terminate();
}

void Tee::TimerAnimationTimer() {
  Impl& m = *impl_;
  const int f = m.frame_counter;
  support::LogLine("Einstellungen-Timer, Schritt=" + std::to_string(f) + "/" +
                   std::to_string(fades::kThumbnailFrames));
  for (int n = 1; n <= kFades; ++n) {
    platform::Image* image = m.thumbnails[n];
    if (image == nullptr) continue;
    if (f == 0) {
      fades::ThumbnailClear(image->Canvas());
    } else {
      // The colour box is read for every thumbnail, so a change shows from the next frame.
      const canvas::Colour colour =
          m.CheBunt->Checked() ? store::PickTintColour(static_cast<std::uint8_t>(n)) : 0x000000;
      fades::ThumbnailFrame(n, f, colour, image->Canvas());
    }
  }
  m.frame_counter = f + 1 > fades::kThumbnailFrames ? 0 : f + 1;
}

void Tee::PaDummiMouseDown(platform::Control& sender, platform::MouseButton button) {
  if (button != platform::MouseButton::kLeft) return;
  // Looks like a pressed button: 2 pixels down, then 2 to the right.
  platform::Bounds b = sender.GetBounds();
  b.top += 2;
  sender.SetBounds(b);
  b.left += 2;
  sender.SetBounds(b);
}

void Tee::PaDummiMouseUp(platform::Control& sender, platform::MouseButton button) {
  if (button != platform::MouseButton::kLeft) return;
  Impl& m = *impl_;
  m.TimerAnimation->SetEnabled(false);
  const int n = sender.tag;
  support::LogOpen("MouseUp, Täg=" + std::to_string(n));
  platform::Bounds b = sender.GetBounds();
  b.top -= 2;
  sender.SetBounds(b);
  b.left -= 2;
  sender.SetBounds(b);
  sender.Repaint();
  // The preview reads the options from the settings file.
  m.WriteCurrentSettings();
  const int preview_fade = m.CheTurboModus->Checked() ? -n : n;
  support::LogOpen("S-Form soll angezeigt werden");
  {
    // The preview covers the monitor the settings window is on.
    screensaver::Tss ss(m.app, preview_fade, MonitorOf(m.window->GetBounds(), m.app.Monitors()));
    ss.LastMouseX = m.preview_mouse_x;
    ss.LastMouseY = m.preview_mouse_y;
    ss.FormCreate();
    m.preview_mouse_x = ss.LastMouseX;
    m.preview_mouse_y = ss.LastMouseY;
  }
  support::LogClose("S-Form ist beendet worden");
  support::LogClose("MouseUp");
  m.TimerAnimation->SetEnabled(true);
}

void Tee::PaDummiClick() {
  Impl& m = *impl_;
  if (m.window->IsVisible() && m.window->CanFocus()) m.window->SetFocus(*m.PaDummi);
}

void Tee::BuGeheimClick() {
  impl_->PaGeheim->SetVisible(false);
}

void Tee::BuSpeichernClick() {
  Impl& m = *impl_;
  m.LaWarten->SetText(" in Arbeit ");
  canvas::Bitmap sheet = fades::NewSheet();
  int copies = 0;
  int last_frame = -4711;
  while (copies < fades::kThumbnailFrames) {
    m.app.WaitMessage(kExportWaitMs);
    m.app.ProcessMessages();
    // The animation has stopped (OK, closing, termination): no more frames will come, so
    // the export gives up without saving.
    if (m.app.Terminated() || !m.TimerAnimation->Enabled()) return;
    const int d = m.frame_counter == 0 ? fades::kThumbnailFrames : m.frame_counter - 1;
    if (d == 0 || d == last_frame) continue;
    last_frame = d;
    ++copies;
    for (int n = 1; n <= kFades; ++n) {
      if (m.thumbnails[n] == nullptr) return;
      fades::PlaceOnSheet(sheet, d, n, m.thumbnails[n]->Picture());
    }
  }
  // Replaced at once, as the settings file is: a failure leaves the old sheet, and a link at
  // the path is replaced rather than followed.
  const std::string path = m.app.SheetPath();
  const std::vector<std::uint8_t> bytes = canvas::EncodeBmp(sheet);
  std::string reason;
  if (!support::ReplaceFile(path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()},
                            &reason)) {
    m.app.ErrorBox("Die Bilder konnten nicht gespeichert werden.\r\n\r\n" +
                   (path.empty() ? std::string("(kein Heimatordner)") : path) + "\r\n" + reason);
    return;
  }
  m.LaWarten->SetText(" fertig ");
  m.LaWarten->Repaint();
  m.app.ProcessMessages();
  m.app.Beep(300, 1000);
}

void Tee::BuCopyClick() {
  Impl& m = *impl_;
  const std::string button = m.BuCopy->Text();
  const std::size_t p = button.find(" .");
  const std::string caption = p == std::string::npos ? button : button.substr(0, p);
  const std::string text = m.window->Caption() + "\r\n\r\n" + kMakerLine + "\r\n\r\n" + kWebLine;
  support::ShowInfoBox(m.app, caption, text);
}

void Tee::BuCopyMouseUp(platform::MouseButton button) {
  if (button == platform::MouseButton::kRight) impl_->window->SetCaption(kMakerLine);
}

int Tee::FrameCounter() const {
  return impl_->frame_counter;
}
platform::Shape* Tee::FadeFrame(int n) const {
  return n >= 1 && n <= kFades ? impl_->frames[n] : nullptr;
}
platform::Image* Tee::Thumbnail(int n) const {
  return n >= 1 && n <= kFades ? impl_->thumbnails[n] : nullptr;
}
platform::CheckBox* Tee::FadeCheckBox(int n) const {
  return n >= 1 && n <= kFades ? impl_->boxes[n] : nullptr;
}

}  // namespace settings
