/*
 * Simulates windows, input, timers, hosts and the screen in memory, on a clock that moves only
 * when the code advances it. The public calls and the windows work on one shared State: scheduling
 * calls put closures in its event queue, ProcessMessages runs those that are due, then ticks
 * timers, then paints visible windows. WaitMessage jumps the clock to the next event or timer
 * instead of waiting, and Run alternates the two until Terminate sets its flag. Requests to the
 * system, such as beeps and message boxes, end up in a log of calls stamped with the simulated
 * time. Windows and timers keep a plain pointer to State, so the app must outlive them.
 */
#include "platform/headless/headless.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <random>
#include <stdexcept>

#include "platform/headless/headless_controls.h"

namespace platform::headless {
namespace {

// Days from 1970-01-01 to y-m-d in the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // January and February count as months of the year before, so years start in March and a leap
  // day falls at the end of its year.
  y -= m <= 2;
  // Division truncates towards zero, so the 399 is taken off to round negative years down: year -1
  // gives era -1, not 0.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Days since 1 March: (153 * months + 2) / 5 gives the days before a month counted from March,
  // so April (1) gives 155 / 5 = 31. 17 December gives 275 + 16 = 291.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era of 400 years has 146097 days, and 719468 is the day number of 1970-01-01 counted from
  // 0000-03-01. For 1899-12-30: 4 * 146097 + 109511 - 719468 = -25569.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The fixed date keeps runs repeatable: 20804 + 25569 = 46373 days, plus 9.5 / 24 for the time of
// day.
double DefaultStartTime() {
  // 2026-12-17 09:30 as days since 1899-12-30.
  return static_cast<double>(DaysFromCivil(2026, 12, 17) - DaysFromCivil(1899, 12, 30)) +
         9.5 / 24.0;
}

canvas::Bitmap Gradient(int w, int h) {
  canvas::Bitmap b(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Red grows from 0 in the first column to 255 in the last, green likewise down the rows. A
      // picture one pixel wide or high would divide by zero without the max.
      const auto r = static_cast<std::uint32_t>(x * 255 / std::max(1, w - 1));
      const auto g = static_cast<std::uint32_t>(y * 255 / std::max(1, h - 1));
      b.SetPixel(x, y, r | (g << 8) | (0x80u << 16));
    }
  }
  return b;
}

// Stands for "nothing scheduled"; being the largest value, it gives way to a real time in
// std::min.
constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();

}  // namespace

struct HeadlessApp::State {
  struct Event {
    std::int64_t at;
    // Orders events with the same time by when they were scheduled, and lets a pass tell events
    // that were there at its start from newer ones.
    std::int64_t seq;
    std::function<void()> action;
  };

  std::vector<Bounds> monitors;  // primary first
  double start_days = DefaultStartTime();
  std::int64_t now_ms = 0;
  // Simulated milliseconds that each ProcessMessages call takes, so that a loop which never waits
  // can still see time pass.
  int pass_cost = 0;
  std::vector<Event> events;
  std::int64_t next_seq = 0;
  std::vector<HeadlessWindow*> windows;  // live, in creation order
  std::vector<HeadlessWindow*> shown;    // live, in order of their last Show
  // The first window ever created; CloseAt and DestroyHostAt terminate the app when they close
  // this one.
  HeadlessWindow* main_window = nullptr;
  // Stays true after the main window is gone, so a later window does not take over its role.
  bool had_window = false;
  std::vector<HeadlessTimer*> timers;  // live
  std::vector<Call> calls;
  // Passes that delivered no event and no timer tick, and calls of WaitMessage, including those
  // that return at once.
  std::int64_t idle_passes = 0, waits = 0;
  bool terminated = false;
  canvas::Bitmap screen;
  int screen_left = 0, screen_top = 0;
  // Set by SetScreenPicture or by the first CopyScreen that builds the gradient; from then on
  // changed monitors no longer affect the picture.
  bool screen_set = false;
  bool copy_fails = false;
  std::string program_file, user_config_folder, sheet_path, home_folder;
  // Windows of other programs that hosted windows draw into.
  struct Host {
    std::uint64_t id = 0;
    int left = 0, top = 0;
    canvas::Bitmap shows;  // what the host window shows, at its size
    // What CopyHostPicture hands out, kept apart from what hosted windows draw into shows.
    canvas::Bitmap picture;
    bool has_picture = false;
    HeadlessWindow* hosted = nullptr;  // the live hosted window inside it
  };
  // Held by pointer because hosted windows keep the address of a host's shows bitmap, which must
  // not move when the vector grows.
  std::vector<std::unique_ptr<Host>> hosts;
  std::filesystem::path own_folder;  // where the default files go; removed with the app

  void Record(std::string what, std::string detail = {}) {
    calls.push_back({std::move(what), now_ms, std::move(detail)});
  }

  // The time is absolute on the simulated clock; an event whose time has already passed is due at
  // the next pass.
  void Schedule(std::int64_t at, std::function<void()> action) {
    events.push_back({at, next_seq++, std::move(action)});
  }

  // Looks up a host, but has a side effect for id 0: the root window is created on first use, with
  // the size the monitors have at that moment. Other unknown ids give null.
  Host* FindHost(std::uint64_t id) {
    for (auto& h : hosts) {
      if (h->id == id) return h.get();
    }
    if (id != 0) return nullptr;
    // The root window: over every monitor, there from the start.
    int right = 0, bottom = 0;
    // Monitors 0,0 800 x 600 and 800,0 1024 x 768 give a root window of 1824 x 768.
    for (const Bounds& m : monitors) {
      right = std::max(right, m.left + m.width);
      bottom = std::max(bottom, m.top + m.height);
    }
    hosts.push_back(std::make_unique<Host>());
    hosts.back()->shows = canvas::Bitmap(right, bottom);
    hosts.back()->shows.Fill(0);
    return hosts.back().get();
  }

  // The visible window shown last. Hidden windows keep their place in the list and are skipped;
  // hosted windows never enter it.
  HeadlessWindow* Active() const {
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
      if ((*it)->IsVisible()) return *it;
    }
    return nullptr;
  }

  // Searches the windows in creation order, hidden ones too, so where two controls share a name
  // the older window's wins.
  Control* Find(const std::string& name) const {
    for (HeadlessWindow* w : windows) {
      if (Control* c = w->FindControl(name)) return c;
    }
    return nullptr;
  }

  HeadlessWindow* WindowNamed(const std::string& name) const {
    for (HeadlessWindow* w : windows) {
      if (w->Name() == name) return w;
    }
    return nullptr;
  }

  // The window an input event goes to: the named one, or the active one for "".
  HeadlessWindow* InputWindow(const std::string& name) const {
    if (name.empty()) return Active();
    HeadlessWindow* w = WindowNamed(name);
    // Input for a hidden window is dropped. Naming the window is the way to reach a hosted one,
    // which Active never returns.
    return w != nullptr && w->IsVisible() ? w : nullptr;
  }

  Bounds Primary() const { return monitors.empty() ? Bounds{} : monitors.front(); }

  // The control an input event aims at, only while it can receive input; with a window
  // name, only a control of that window.
  Control* InputTarget(const std::string& name, const std::string& event,
                       const std::string& window = "") {
    Control* c = nullptr;
    if (window.empty()) {
      c = Find(name);
    } else if (HeadlessWindow* w = WindowNamed(window)) {
      c = w->FindControl(name);
    }
    // A wrong name, a hidden window and a hidden control or panel all end here. The log entry,
    // such as "click" and the control's name, shows that the event came to nothing.
    if (!c || !PlaceOf(*c).window->IsVisible() || !HeadlessWindow::Showing(*c)) {
      Record("input_dropped", event + " " + name);
      return nullptr;
    }
    return c;
  }

  // Earliest time at which a pass has work: a queued event or an enabled timer. The result may lie
  // in the past, and is kNever when there is neither.
  std::int64_t NextScheduled() const {
    std::int64_t next = kNever;
    for (const Event& e : events) next = std::min(next, e.at);
    for (const HeadlessTimer* t : timers) {
      if (t->Enabled()) next = std::min(next, t->NextDue());
    }
    return next;
  }
};

// --- controls

Font ParentFont(const ControlPlace& place) {
  return place.parent != nullptr ? place.parent->GetFont() : place.window->GetFont();
}

HeadlessLabel::HeadlessLabel(std::string name, HeadlessWindow* window, Panel* parent, int order)
    : ControlRecord(window, parent, order, std::move(name), *window) {}

// Takes the changes away from the canvas, so a second call without drawing in between finds
// nothing. Regions that are not empty are logged twice: whole in presents_, and split into
// rectangles in rects_.
canvas::DirtyRegion HeadlessImage::Present() {
  const canvas::DirtyRegion d = Canvas().TakeDirty();
  if (d.IsEmpty()) return d;
  presents_.push_back(d);
  rects_.insert(rects_.end(), d.Rects().begin(), d.Rects().end());
  return d;
}

// Starts the countdown afresh, even when the interval stays the same.
void HeadlessTimer::SetInterval(int ms) {
  interval_ = ms;
  Restart();
}

void HeadlessTimer::SetEnabled(bool on) {
  const bool was = enabled_;
  enabled_ = on;
  // Enabling a timer that already runs must not push its next tick back.
  if (on && !was) Restart();
}

void HeadlessTimer::Restart() {
  // At least 1 ms ahead: a timer due at the current time would make WaitMessage return at once,
  // and Run would spin with the clock standing still.
  next_due_ = state_->now_ms + std::max(1, interval_);
}

// The next tick counts from delivery, not from when this one was due, so missed ticks are not made
// up: with 50 ms, due at 100 and delivered at 180, the next comes at 230.
void HeadlessTimer::Ticked() {
  Restart();
}

// --- windows

HeadlessWindow::HeadlessWindow(WindowKind kind, std::string name, HeadlessApp::State* state)
    : kind_(kind), name_(std::move(name)), state_(state) {
  state_->windows.push_back(this);
  if (!state_->had_window) {
    state_->had_window = true;
    state_->main_window = this;
  }
}

// Removes the plain pointers that State holds to this window and its timers. ProcessMessages
// relies on this to notice windows and timers destroyed by a handler.
HeadlessWindow::~HeadlessWindow() {
  for (auto& h : state_->hosts) {
    if (h->hosted == this) h->hosted = nullptr;
  }
  for (const auto& t : timers_) std::erase(state_->timers, t.get());
  std::erase(state_->windows, this);
  std::erase(state_->shown, this);
  if (state_->main_window == this) state_->main_window = nullptr;
}

void HeadlessWindow::SetFont(const Font& font) {
  font_ = font;
  // The list holds controls inside panels as well, so nested controls are told too.
  for (const auto& c : controls_) dynamic_cast<ControlPlace&>(*c).ParentFontChanged();
}

void HeadlessWindow::Show() {
  visible_ = true;
  // Input goes to the host's own program: a hosted window never becomes the active one.
  if (kind_ == WindowKind::kHosted) return;
  if (kind_ == WindowKind::kSettings) {
    // A settings window is centred at each Show: 300 x 200 on a primary monitor of 800 x 600 at
    // 0,0 lands at 250,200.
    const Bounds p = state_->Primary();
    bounds_.left = p.left + (p.width - bounds_.width) / 2;
    bounds_.top = p.top + (p.height - bounds_.height) / 2;
    // Owner 0 means none and must not reach FindHost, which would answer with the root window.
    // With an unknown owner the window stays centred on the monitor.
    if (const auto* owner = HostOwner() != 0 ? state_->FindHost(HostOwner()) : nullptr) {
      bounds_.left = owner->left + (owner->shows.Width() - bounds_.width) / 2;
      bounds_.top = owner->top + (owner->shows.Height() - bounds_.height) / 2;
    }
  }
  // Erasing first keeps the window in the list once and moves it to the end, where Active looks
  // first.
  std::erase(state_->shown, this);
  state_->shown.push_back(this);
}

// Creates a control, numbers it by its place in creation order from 0, and leaves ownership with
// the window; the returned pointer is only borrowed.
template <class T>
T* HeadlessWindow::Add(const std::string& name, Panel* parent) {
  auto c = std::make_unique<T>(name, this, parent, static_cast<int>(controls_.size()));
  T* raw = c.get();
  controls_.push_back(std::move(c));
  return raw;
}

Label* HeadlessWindow::NewLabel(const std::string& name, Panel* parent) {
  return Add<HeadlessLabel>(name, parent);
}
Button* HeadlessWindow::NewButton(const std::string& name, Panel* parent) {
  return Add<HeadlessButton>(name, parent);
}
CheckBox* HeadlessWindow::NewCheckBox(const std::string& name, Panel* parent) {
  return Add<HeadlessCheckBox>(name, parent);
}
Panel* HeadlessWindow::NewPanel(const std::string& name, Panel* parent) {
  return Add<HeadlessPanel>(name, parent);
}
Bevel* HeadlessWindow::NewBevel(const std::string& name, Panel* parent) {
  return Add<HeadlessBevel>(name, parent);
}
Shape* HeadlessWindow::NewShape(const std::string& name, Panel* parent) {
  return Add<HeadlessShape>(name, parent);
}
Image* HeadlessWindow::NewImage(const std::string& name, Panel* parent) {
  return Add<HeadlessImage>(name, parent);
}
Timer* HeadlessWindow::CreateTimer(const std::string& name) {
  timers_.push_back(std::make_unique<HeadlessTimer>(name, state_));
  HeadlessTimer* t = timers_.back().get();
  // The first interval counts from creation, so a new timer is not due at once.
  t->Restart();
  state_->timers.push_back(t);
  return t;
}

void HeadlessWindow::SetFocus(Control& control) {
  focused_ = &control;
}

Control* HeadlessWindow::FindControl(const std::string& name) const {
  for (const auto& c : controls_) {
    if (c->Name() == name) return c.get();
  }
  return nullptr;
}

// True when the control and every panel around it are visible. The window's own visibility is not
// looked at; callers check that separately.
bool HeadlessWindow::Showing(const Control& c) {
  for (const Control* p = &c; p; p = PlaceOf(*p).parent) {
    if (!p->IsVisible()) return false;
  }
  return true;
}

void HeadlessWindow::Paint() {
  for (const auto& c : controls_) {
    auto* img = dynamic_cast<HeadlessImage*>(c.get());
    if (img == nullptr) continue;
    // Comes before the tests below, so the image's changes are taken and logged even without a
    // host or while the image is hidden.
    const canvas::DirtyRegion region = img->Present();
    if (host_shows_ == nullptr || region.IsEmpty() || !Showing(*img)) continue;
    const Bounds at = img->GetBounds();
    const canvas::Bitmap& p = img->Picture();
    for (const canvas::Rect& d : region.Rects()) {
      for (int y = std::max(d.top, 0); y < std::min(d.bottom, p.Height()); ++y) {
        for (int x = std::max(d.left, 0); x < std::min(d.right, p.Width()); ++x) {
          const int hx = at.left + x, hy = at.top + y;
          // The picture is not stretched: what reaches past the control's bounds or the host's
          // edge is cut off.
          if (x < at.width && y < at.height && hx >= 0 && hy >= 0 && hx < host_shows_->Width() &&
              hy < host_shows_->Height())
            host_shows_->SetPixel(hx, hy, p.Pixel(x, y));
        }
      }
    }
  }
}

// --- application

HeadlessApp::HeadlessApp(int screen_width, int screen_height) : state_(std::make_unique<State>()) {
  state_->monitors = {{0, 0, screen_width, screen_height}};
  // Files go to a folder of this app's own unless a test says otherwise; nothing is created
  // until the program writes.
  std::random_device rd;
  const auto base = std::filesystem::temp_directory_path() /
                    ("tunkel-headless-" + std::to_string(rd()) + std::to_string(rd()));
  state_->own_folder = base;
  state_->program_file = (base / "missing" / "tunkel").string();
  state_->user_config_folder = (base / "config").string();
  state_->sheet_path = (base / "!_Tunkel.BMP").string();
}

HeadlessApp::~HeadlessApp() {
  std::error_code ec;
  // The error code keeps the destructor from throwing; the folder may well never have been
  // created.
  std::filesystem::remove_all(state_->own_folder, ec);
}

std::int64_t HeadlessApp::NowMs() const {
  return state_->now_ms;
}
void HeadlessApp::SetStartTime(double days) {
  state_->start_days = days;
}
void HeadlessApp::SetMessagePassCost(int ms) {
  state_->pass_cost = std::max(0, ms);
}

void HeadlessApp::KeyAt(std::int64_t ms, int key, ShiftState shift, const std::string& window) {
  // The closure lives in State's own queue, so this pointer is valid whenever it runs. The window
  // is looked up on delivery, so it may be created after the key is scheduled.
  State* s = state_.get();
  s->Schedule(ms, [s, key, shift, window] {
    HeadlessWindow* w = s->InputWindow(window);
    if (!w) {
      s->Record("input_dropped", "key " + std::to_string(key));
      return;
    }
    // The window's own handler sees the key before the built-in meaning of Space and Enter is
    // applied.
    if (w->on_key_down) w->on_key_down(key, shift);
    // Space clicks the focused button or check box, Enter the default button.
    if (key == key::kSpace) {
      Control* c = w->FocusedControl();
      const bool clickable =
          c && (c->Kind() == ControlKind::kButton || c->Kind() == ControlKind::kCheckBox);
      if (!clickable || !HeadlessWindow::Showing(*c)) return;
      // The box changes before on_click, so the handler reads the new state.
      if (auto* box = dynamic_cast<CheckBox*>(c)) box->SetChecked(!box->Checked());
      if (c->on_click) c->on_click(*c);
      return;
    }
    if (key != key::kReturn) return;
    for (const auto& c : w->Controls()) {
      auto* b = dynamic_cast<HeadlessButton*>(c.get());
      // The first default button that is showing and has a handler is clicked, whichever control
      // has the focus.
      if (b && b->IsDefault() && HeadlessWindow::Showing(*b) && b->on_click) {
        b->on_click(*b);
        break;
      }
    }
  });
}

void HeadlessApp::MouseMoveAt(std::int64_t ms, int x, int y, const std::string& target,
                              const std::string& window) {
  State* s = state_.get();
  s->Schedule(ms, [s, x, y, target, window] {
    // Without a target the move goes to the window's own handler; with one, to that control. The
    // coordinates are passed on unchanged.
    if (target.empty()) {
      HeadlessWindow* w = s->InputWindow(window);
      if (!w) {
        s->Record("input_dropped", "mouse_move");
        return;
      }
      if (w->on_mouse_move) w->on_mouse_move(ShiftState{}, x, y);
      return;
    }
    Control* c = s->InputTarget(target, "mouse_move", window);
    if (c && c->on_mouse_move) c->on_mouse_move(*c, ShiftState{}, x, y);
  });
}

namespace {
ShiftState ButtonHeld(MouseButton b) {
  ShiftState s;
  s.left = b == MouseButton::kLeft;
  s.right = b == MouseButton::kRight;
  s.middle = b == MouseButton::kMiddle;
  return s;
}
}  // namespace

void HeadlessApp::MouseDownAt(std::int64_t ms, const std::string& target, MouseButton button, int x,
                              int y) {
  State* s = state_.get();
  s->Schedule(ms, [s, target, button, x, y] {
    Control* c = s->InputTarget(target, "mouse_down");
    if (c && c->on_mouse_down) c->on_mouse_down(*c, button, ButtonHeld(button), x, y);
  });
}

void HeadlessApp::MouseUpAt(std::int64_t ms, const std::string& target, MouseButton button, int x,
                            int y) {
  State* s = state_.get();
  s->Schedule(ms, [s, target, button, x, y] {
    Control* c = s->InputTarget(target, "mouse_up");
    // The button is already up, so the shift state is empty, while a mouse down reports its button
    // as held.
    if (c && c->on_mouse_up) c->on_mouse_up(*c, button, ShiftState{}, x, y);
  });
}

// Calls on_click directly, without mouse down or up events and without moving the focus.
void HeadlessApp::ClickAt(std::int64_t ms, const std::string& target) {
  State* s = state_.get();
  s->Schedule(ms, [s, target] {
    Control* c = s->InputTarget(target, "click");
    if (!c) return;
    if (auto* box = dynamic_cast<CheckBox*>(c)) box->SetChecked(!box->Checked());
    if (c->on_click) c->on_click(*c);
  });
}

void HeadlessApp::CloseAt(std::int64_t ms) {
  State* s = state_.get();
  HeadlessApp* self = this;
  s->Schedule(ms, [s, self] {
    HeadlessWindow* w = s->Active();
    if (!w) {
      s->Record("input_dropped", "close");
      return;
    }
    // Asked before on_close, because a handler that destroys the window also clears main_window.
    const bool is_main = w == s->main_window;
    if (w->on_close) w->on_close();
    if (is_main) self->Terminate();
  });
}

// Ends the app without calling any window's on_close, unlike CloseAt.
void HeadlessApp::EndRequestAt(std::int64_t ms) {
  State* s = state_.get();
  s->Schedule(ms, [this, s] {
    s->Record("end_request");
    Terminate();
  });
}

void HeadlessApp::At(std::int64_t ms, std::function<void()> action) {
  state_->Schedule(ms, std::move(action));
}

Control* HeadlessApp::Find(const std::string& name) const {
  return state_->Find(name);
}

Window* HeadlessApp::FindWindow(const std::string& name) const {
  for (HeadlessWindow* w : state_->windows) {
    if (w->Name() == name) return w;
  }
  return nullptr;
}

Window* HeadlessApp::ActiveWindow() const {
  return state_->Active();
}
Window* HeadlessApp::Focused() const {
  return state_->Active();
}
Control* HeadlessApp::FocusedControl() const {
  HeadlessWindow* w = state_->Active();
  return w ? w->FocusedControl() : nullptr;
}

Timer* HeadlessApp::FindTimer(const std::string& name) const {
  for (HeadlessTimer* t : state_->timers) {
    if (t->Name() == name) return t;
  }
  return nullptr;
}

const std::vector<Call>& HeadlessApp::Calls() const {
  return state_->calls;
}

std::vector<Call> HeadlessApp::CallsOf(const std::string& what) const {
  std::vector<Call> out;
  for (const Call& c : state_->calls) {
    if (c.what == what) out.push_back(c);
  }
  return out;
}

std::int64_t HeadlessApp::IdlePasses() const {
  return state_->idle_passes;
}
std::int64_t HeadlessApp::Waits() const {
  return state_->waits;
}

void HeadlessApp::SetMonitors(std::vector<Bounds> monitors) {
  state_->monitors = std::move(monitors);
}
// left and top are the screen position of the picture's top left pixel; CopyScreen subtracts them.
void HeadlessApp::SetScreenPicture(const canvas::Bitmap& picture, int left, int top) {
  state_->screen = picture;
  state_->screen_left = left;
  state_->screen_top = top;
  state_->screen_set = true;
}
void HeadlessApp::SetCopyScreenFails(bool fails) {
  state_->copy_fails = fails;
}
void HeadlessApp::SetProgramFile(const std::string& path) {
  state_->program_file = path;
}
void HeadlessApp::SetUserConfigFolder(const std::string& path) {
  state_->user_config_folder = path;
}
void HeadlessApp::SetSheetPath(const std::string& path) {
  state_->sheet_path = path;
}
void HeadlessApp::SetHomeFolder(const std::string& path) {
  state_->home_folder = path;
}

TextSize HeadlessApp::Measure(const Font& font, const std::string& text) {
  int chars = 0;
  for (unsigned char ch : text) {
    if ((ch & 0xC0) != 0x80) ++chars;  // count code points, not bytes
  }
  // Every character is equally wide, 6/11 of the height rounded up, plus one pixel for bold. At
  // height 11 five characters measure 5 * 6 = 30 by 13, in bold 35 by 13.
  const int per_char = (font.height * 6 + 10) / 11 + (font.bold ? 1 : 0);
  return {chars * per_char, font.height + 2};
}

// Fills lines word by word. At height 11 and width 60, "aaaa bbbb cccc" takes two lines: nine
// characters need 54, fourteen would need 84, so the result is 2 * 13 = 26. Empty text counts as
// one line.
int HeadlessApp::MeasureWrappedHeight(const Font& font, const std::string& text, int width) {
  int lines = 1;
  std::string line;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    start = end + 1;
    // Repeated, leading and trailing spaces give empty words and add no width.
    if (word.empty()) continue;
    const std::string longer = line.empty() ? word : line + " " + word;
    // A word wider than the limit gets a line to itself and is not broken.
    if (!line.empty() && Measure(font, longer).width > width) {
      ++lines;
      line = word;
    } else {
      line = longer;
    }
  }
  return lines * Measure(font, "").height;
}

void HeadlessApp::ProcessMessages() {
  State& s = *state_;
  s.now_ms += s.pass_cost;
  bool delivered = false;
  // Messages posted while this pass runs wait for the next pass.
  const std::int64_t seq_limit = s.next_seq;
  // Searches afresh after each action, which may add events or move the clock with Sleep and so
  // make more of the older ones due. Earliest time goes first, then lowest seq.
  for (;;) {
    auto due = s.events.end();
    for (auto it = s.events.begin(); it != s.events.end(); ++it) {
      if (it->at > s.now_ms || it->seq >= seq_limit) continue;
      if (due == s.events.end() || it->at < due->at || (it->at == due->at && it->seq < due->seq))
        due = it;
    }
    if (due == s.events.end()) break;
    // Moved out and erased before the call, because the action may schedule events and so move the
    // vector's contents.
    std::function<void()> action = std::move(due->action);
    s.events.erase(due);
    delivered = true;
    action();
  }
  // Works on a copy, since handlers may create or destroy timers; the lookup skips those destroyed
  // meanwhile before they are touched.
  const std::vector<HeadlessTimer*> timers = s.timers;
  for (HeadlessTimer* t : timers) {
    if (std::find(s.timers.begin(), s.timers.end(), t) == s.timers.end()) continue;
    if (!t->Enabled() || t->NextDue() > s.now_ms) continue;
    // Restarted before the handler runs, so an interval the handler sets holds, and the timer is
    // not touched again if the handler destroys it.
    t->Ticked();
    delivered = true;
    if (t->on_timer) t->on_timer();
  }
  // Painting comes last, so what the handlers drew shows in the same pass. It does not count as a
  // delivery for idle_passes.
  const std::vector<HeadlessWindow*> windows = s.windows;
  for (HeadlessWindow* w : windows) {
    if (std::find(s.windows.begin(), s.windows.end(), w) == s.windows.end()) continue;
    if (w->IsVisible()) w->Paint();
  }
  if (!delivered) ++s.idle_passes;
}

void HeadlessApp::WaitMessage(int timeout_ms) {
  State& s = *state_;
  ++s.waits;
  if (s.terminated) return;
  const std::int64_t next = s.NextScheduled();
  // Work is already due, so the clock stays and the caller can run the next pass.
  if (next <= s.now_ms) return;
  // A negative timeout means no limit. At 100 with an event at 150, a timeout of 20 moves the
  // clock to 120 and -1 moves it to 150.
  std::int64_t target = timeout_ms >= 0 ? s.now_ms + timeout_ms : kNever;
  target = std::min(target, next);
  // Nothing could ever end such a wait, so it fails loudly instead of hanging.
  if (target == kNever) {
    throw std::logic_error("headless: waiting without limit while nothing is scheduled");
  }
  s.now_ms = target;
}

void HeadlessApp::Run() {
  while (!state_->terminated) {
    ProcessMessages();
    if (state_->terminated) break;
    WaitMessage(-1);
  }
}

// Only sets the flag; the running handler and the rest of the pass still finish. Repeated calls
// are each logged.
void HeadlessApp::Terminate() {
  state_->terminated = true;
  state_->Record("terminate");
}
bool HeadlessApp::Terminated() const {
  return state_->terminated;
}
void HeadlessApp::BringToFront() {
  state_->Record("bring_to_front");
}

double HeadlessApp::Now() {
  // A day has 86400000 ms, so six simulated hours add 0.25.
  return state_->start_days + static_cast<double>(state_->now_ms) / 86400000.0;
}

// Moves the clock without delivering anything; events and ticks that fall due meanwhile wait for
// the next pass.
void HeadlessApp::Sleep(int ms) {
  state_->Record("sleep", std::to_string(ms));
  state_->now_ms += std::max(0, ms);
}

std::unique_ptr<Window> HeadlessApp::CreateWindow(WindowKind kind, const std::string& name) {
  return std::make_unique<HeadlessWindow>(kind, name, state_.get());
}

std::unique_ptr<Window> HeadlessApp::CreateHostedWindow(std::uint64_t host,
                                                        const std::string& name) {
  State::Host* h = state_->FindHost(host);
  if (h == nullptr) return nullptr;
  auto w = std::make_unique<HeadlessWindow>(WindowKind::kHosted, name, state_.get());
  w->SetBounds({0, 0, h->shows.Width(), h->shows.Height()});
  // The window draws straight into the host's bitmap. ResizeHostAt assigns to that same object, so
  // the pointer survives a resize.
  w->HostIn(&h->shows);
  h->hosted = w.get();
  return w;
}

bool HeadlessApp::CopyHostPicture(std::uint64_t host, canvas::Bitmap& out) {
  state_->Record("copy_host_picture", std::to_string(host));
  State::Host* h = state_->FindHost(host);
  // On failure the caller's bitmap is left as it was, though the attempt is logged.
  if (h == nullptr || !h->has_picture) return false;
  // Where the sizes differ, the top-left part that both have; black elsewhere.
  out.Fill(0);
  for (int y = 0; y < std::min(out.Height(), h->picture.Height()); ++y) {
    for (int x = 0; x < std::min(out.Width(), h->picture.Width()); ++x)
      out.SetPixel(x, y, h->picture.Pixel(x, y));
  }
  return true;
}

void HeadlessApp::AddHostWindow(std::uint64_t id, int width, int height, int left, int top) {
  // A known id is left alone. That covers id 0 as well, since FindHost creates the root window.
  if (state_->FindHost(id) != nullptr) return;
  auto h = std::make_unique<State::Host>();
  h->id = id;
  h->left = left;
  h->top = top;
  h->shows = canvas::Bitmap(width, height);
  h->shows.Fill(0);
  state_->hosts.push_back(std::move(h));
}

void HeadlessApp::SetHostPicture(std::uint64_t id, const canvas::Bitmap& picture) {
  if (State::Host* h = state_->FindHost(id)) {
    h->picture = picture;
    h->has_picture = true;
  }
}

void HeadlessApp::ResizeHostAt(std::int64_t ms, std::uint64_t id, int width, int height) {
  State* s = state_.get();
  s->Schedule(ms, [s, id, width, height] {
    State::Host* h = s->FindHost(id);
    if (h == nullptr) return;
    // The old contents are dropped and the host starts black at the new size.
    h->shows = canvas::Bitmap(width, height);
    h->shows.Fill(0);
    if (HeadlessWindow* w = h->hosted) {
      // The bounds change before on_resize, so the handler already sees the new size.
      w->SetBounds({0, 0, width, height});
      if (w->on_resize) w->on_resize(width, height);
    }
  });
}

void HeadlessApp::DestroyHostAt(std::int64_t ms, std::uint64_t id) {
  State* s = state_.get();
  HeadlessApp* self = this;
  s->Schedule(ms, [s, self, id] {
    // Searches the list directly, because FindHost would create a root window just to destroy it.
    auto it =
        std::find_if(s->hosts.begin(), s->hosts.end(), [id](const auto& h) { return h->id == id; });
    if (it == s->hosts.end()) return;
    HeadlessWindow* w = (*it)->hosted;
    s->hosts.erase(it);
    if (w == nullptr) return;
    // The bitmap went with the host, so the window must let go of it before anything paints; Paint
    // skips copying when there is none.
    w->HostIn(nullptr);
    const bool is_main = w == s->main_window;
    if (w->on_close) w->on_close();
    if (is_main) self->Terminate();
  });
}

canvas::Bitmap HeadlessApp::HostShows(std::uint64_t id) const {
  State::Host* h = state_->FindHost(id);
  return h != nullptr ? h->shows : canvas::Bitmap();
}

int HeadlessApp::ScreenWidth() {
  return state_->Primary().width;
}
int HeadlessApp::ScreenHeight() {
  return state_->Primary().height;
}
std::vector<Bounds> HeadlessApp::Monitors() {
  return state_->monitors;
}

bool HeadlessApp::CopyScreen(const Bounds& area, canvas::Bitmap& out) {
  State& s = *state_;
  s.Record("copy_screen", std::to_string(area.left) + "," + std::to_string(area.top) + "," +
                              std::to_string(area.width) + "," + std::to_string(area.height));
  if (s.copy_fails) return false;
  // Without a set picture, the first copy builds a gradient over the rectangle around all
  // monitors. With monitors at -800,0 (800 x 600) and 0,0 (1024 x 768) it is 1824 x 768 with
  // screen_left -800, so screen column 0 reads picture column 800.
  if (!s.screen_set && !s.monitors.empty()) {
    int left = s.monitors[0].left, top = s.monitors[0].top;
    int right = left + s.monitors[0].width, bottom = top + s.monitors[0].height;
    for (const Bounds& m : s.monitors) {
      left = std::min(left, m.left);
      top = std::min(top, m.top);
      right = std::max(right, m.left + m.width);
      bottom = std::max(bottom, m.top + m.height);
    }
    s.screen = Gradient(right - left, bottom - top);
    s.screen_left = left;
    s.screen_top = top;
    s.screen_set = true;
  }
  const int x0 = area.left - s.screen_left, y0 = area.top - s.screen_top;
  // The area must lie wholly inside the picture and out must already have its size; otherwise the
  // copy fails and out stays unchanged.
  const bool inside = x0 >= 0 && y0 >= 0 && area.width > 0 && area.height > 0 &&
                      x0 + area.width <= s.screen.Width() && y0 + area.height <= s.screen.Height();
  if (!inside || out.Width() != area.width || out.Height() != area.height) return false;
  const canvas::Bitmap& picture = s.screen;
  for (int y = 0; y < area.height; ++y) {
    const std::uint32_t* src = picture.Row(y0 + y) + x0;
    std::copy(src, src + area.width, out.Row(y));
  }
  return true;
}

void HeadlessApp::HideFromTaskBar() {
  state_->Record("hide_from_task_bar");
}
void HeadlessApp::MonitorLowPower() {
  state_->Record("monitor_low_power");
}
void HeadlessApp::Beep(int frequency_hz, int duration_ms) {
  state_->Record("beep", std::to_string(frequency_hz) + "," + std::to_string(duration_ms));
}
void HeadlessApp::InfoBox(const std::string& caption, const std::string& text) {
  state_->Record("info_box", caption + "\n" + text);
}
void HeadlessApp::ErrorBox(const std::string& text) {
  state_->Record("error_box", text);
}
std::string HeadlessApp::ProgramFile() {
  return state_->program_file;
}
std::string HeadlessApp::UserConfigFolder() {
  return state_->user_config_folder;
}
void HeadlessApp::ResetSystemScreenSaverTimer() {
  state_->Record("reset_screen_saver");
}
std::string HeadlessApp::SheetPath() {
  return state_->sheet_path;
}
std::string HeadlessApp::DisplayPath(const std::string& path) {
  return WithHomeAsTilde(path, state_->home_folder);
}

}  // namespace platform::headless
